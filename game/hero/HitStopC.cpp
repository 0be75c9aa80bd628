// The hit-stop and the combo count of the hero's landed blows.
#include "game/hero/HitStopC.h"

#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"

using vz::Time;

namespace {
const bool kReset = (vz::TypeRegistry::AddStaticReset([] {
                       HitStopC::combo = 0;
                       HitStopC::lastLanded = -1000;
                       HitStopC::comboWindow = 1.6f;
                       HitStopC::instance = {};
                     }),
                     true);
}  // namespace

void HitStopC::Landed(bool freeze) {
  combo = (Time::time - lastLanded <= comboWindow) ? combo + 1 : 1;
  lastLanded = Time::time;
  if (!freeze) return;
  // Paused, on the failure panel or already slowed this far: a freeze adds nothing.
  if (Time::timeScale < 0.05f) return;
  HitStopC* h = instance.get();
  if (!h || !h->gameObject()->activeInHierarchy()) {
    h = vz::GameObject::Create("HitStop")->AddComponent<HitStopC>();
    instance = h;
  }
  h->Begin();
}

int HitStopC::Combo() { return Time::time - lastLanded <= comboWindow ? combo : 0; }

void HitStopC::Begin() {
  if (remaining > 0 && Time::timeScale == applied) {
    remaining = duration;  // a second blow within the first freeze lengthens it, never deepens it
    return;
  }
  before = Time::timeScale;
  applied = before * scale;
  Time::timeScale = applied;
  remaining = duration;
}

void HitStopC::Finish() {
  if (remaining <= 0) return;
  remaining = 0;
  if (Time::timeScale == applied) Time::timeScale = before;
}

void HitStopC::Update() {
  if (remaining <= 0) return;
  // Someone else changed the time scale: theirs stands, this freeze is over.
  if (Time::timeScale != applied) {
    remaining = 0;
    return;
  }
  remaining -= Time::unscaledDeltaTime;
  if (remaining <= 0) {
    remaining = 1;  // Finish restores only a running freeze
    Finish();
  }
}

void HitStopC::OnDisable() { Finish(); }

VZ_REFLECT(HitStopC) {
  VZ_FIELD(duration);
  VZ_FIELD(scale);
  VZ_FIELD(remaining);
  VZ_FIELD(before);
  VZ_FIELD(applied);
}
