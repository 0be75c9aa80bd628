// A picture that hides itself 3 s (game time) after it starts.
#pragma once
#include "engine/core/World.h"

class ImageOff : public vz::Component {
 public:
  void Start() override;

 private:
  vz::Coroutine HideLater();
};
