// Back-and-forth motion: move by the speeds each frame, flip them after each `duration`.
#include "game/hud/UpDownObjectC.h"

#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"

VZ_REFLECT(UpDownObjectC) {
  t.Field("moveX", &UpDownObjectC::moveX);
  t.Field("moveY", &UpDownObjectC::moveY);
  t.Field("moveZ", &UpDownObjectC::moveZ);
  t.Field("duration", &UpDownObjectC::duration);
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
