// The display stand's spin and bob.
#include "game/powers/ItemRotator.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"

namespace {
// Runs from 0 up to length and back down, linearly.
float PingPong(float t, float length) {
  if (length <= 0) return 0;
  float m = std::fmod(t, 2 * length);
  return m <= length ? m : 2 * length - m;
}
}  // namespace

void ItemRotator::OnEnable() {
  if (recorded_) return;
  recorded_ = true;
  startPositions.clear();
  for (int i = 0; i < transform()->childCount(); ++i) startPositions.push_back(transform()->GetChild(i)->position());
}

void ItemRotator::Update() {
  if (!rotate) return;
  // Wrapped so a long stay on the screen keeps float precision.
  elapsed_ += vz::Time::deltaTime;
  if (float period = speed > 0 ? 2 * offset.y / speed : 0; period > 0) elapsed_ = std::fmod(elapsed_, period);
  float bob = PingPong(speed * elapsed_, offset.y);
  int n = std::min(transform()->childCount(), int(startPositions.size()));
  for (int i = 0; i < n; ++i) {
    vz::Transform* c = transform()->GetChild(i);
    c->Rotate({0, -kDegreesPerSecond * vz::Time::deltaTime, 0}, vz::Space::World);
    c->SetPosition(startPositions[size_t(i)] + vz::Vec3(offset.x, bob, offset.z));
  }
}

VZ_REFLECT(ItemRotator) {
  VZ_FIELD(rotate);
  VZ_FIELD(offset);
  VZ_FIELD(speed);
  VZ_FIELD(startPositions);
}
