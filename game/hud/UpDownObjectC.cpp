// Back-and-forth motion: move by the speeds each frame, flip them after each `duration`.
#include "game/hud/UpDownObjectC.h"

#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"

VZ_REFLECT(UpDownObjectC) {
  VZ_FIELD(moveX);
  VZ_FIELD(moveY);
  VZ_FIELD(moveZ);
  VZ_FIELD(duration);
}

void UpDownObjectC::Update() {
  const float dt = vz::Time::deltaTime;
  transform()->Translate(vz::Vec3(moveX, moveY, moveZ) * dt, vz::Space::Self);
  elapsed_ += dt;
  if (elapsed_ >= duration) {
    moveX = -moveX;
    moveY = -moveY;
    moveZ = -moveZ;
    elapsed_ = 0;
  }
}
