// An object drawn on the minimap that keeps a readable size whatever the map's zoom.
#pragma once
#include "engine/core/World.h"
#include "engine/render/Camera.h"

class MinimapElement : public vz::Component {
 public:
  vz::Ref<vz::Camera> minimapCamera;  // the camera of the object tagged "MinimapCamera", from start

  void Start() override;
  void Update() override;

 private:
  int lookedFor_ = 0;
  float nextLook_ = 0;
  void Look();
};
