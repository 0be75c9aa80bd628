// Keeps its own angle and adds the rate each frame, so x and y turns set in content stay as they are.
#include "game/hud/ImageRotator.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"

VZ_REFLECT(ImageRotator) { VZ_FIELD(MoveDirectionSpeed); }

void ImageRotator::Start() { angle_ = transform()->localEulerAngles().z; }

void ImageRotator::Update() {
  // Wrapped so a long session keeps float precision.
  angle_ = std::fmod(angle_ + MoveDirectionSpeed * vz::Time::deltaTime, 360.0f);
  vz::Vec3 e = transform()->localEulerAngles();
  transform()->SetLocalEulerAngles({e.x, e.y, angle_});
}
