// The floating damage number of a hit: rises above the target and fades, then removes itself.
#pragma once
#include <string>

#include "engine/core/World.h"

class DamagePopupC : public vz::Component {
 public:
  std::string text;
  vz::Color color{1.0f, 0.92f, 0.3f, 1};
  vz::Color evadedColor{0.7f, 0.9f, 1.0f, 1};
  float lifetime = 0.9f;  // seconds
  float rise = 1.4f;      // metres over the lifetime
  int fontSize = 44;      // on the 1920x1080 reference

  void SetText(const std::string& t) { text = t; }
  void Update() override;
  void OnGUI() override;

 private:
  float age_ = 0;
  bool ended_ = false;
};
