// Footsteps: foot-down events to step sounds, a landing after a fall, none off the ground.
#include "game/hero/Footsteps.h"

#include <cmath>
#include <functional>

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/kits/CharacterMotorC.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "game/audio/VoiceBudget.h"

namespace {
// A character measured moving slower than this stands (m/s); the motor's own test is alike.
constexpr float kStandingSpeed = 0.3f;
}  // namespace

void Footsteps::Start() {
  if (!motor) motor = GetComponentInParent<vz::CharacterMotorC>();
  // Seeded by the object's place in the scene, not the game's random numbers: steps must not shift
  // what the rest of the game draws.
  lastPos_ = transform()->position();
  rng_ ^= uint64_t(std::hash<std::string>{}(gameObject()->name.str())) | 1u;
  if (auto* m = motor.get()) wasGrounded_ = m->grounded;
}

uint32_t Footsteps::Next() {
  rng_ ^= rng_ >> 12;
  rng_ ^= rng_ << 25;
  rng_ ^= rng_ >> 27;
  return uint32_t((rng_ * 0x2545F4914F6CDD1Dull) >> 32);
}

vz::AudioSource* Footsteps::Source() {
  if (!source_) {
    vz::AudioSource* s = GetComponent<vz::AudioSource>();
    if (!s) {
      s = gameObject()->AddComponent<vz::AudioSource>();
      s->playOnAwake = false;
    }
    source_ = vz::Ref<vz::AudioSource>(s);
  }
  return source_.get();
}

bool Footsteps::OnFoot() const {
  if (vz::CharacterMotorC* m = motor.get()) {
    return m->isActiveAndEnabled() && m->canControl && m->grounded && !m->jumping && m->moving();
  }
  return speed_ > kStandingSpeed;
}

float Footsteps::Audible(float volume) const {
  if (hearingDistance <= 0) return volume;
  vz::Component* ear = vz::AudioListener::current();
  if (!ear) ear = vz::Camera::main();
  if (!ear) return volume;
  float d = glm::length(ear->transform()->position() - transform()->position());
  return d >= hearingDistance ? 0.0f : volume * (1 - d / hearingDistance);
}

void Footsteps::Update() {
  float dt = vz::Time::deltaTime;
  sinceStep_ += dt;
  vz::Vec3 at = transform()->position();
  if (dt > 0) {
    vz::Vec3 moved = at - lastPos_;
    moved.y = 0;
    speed_ = glm::length(moved) / dt;
  }
  lastPos_ = at;

  vz::CharacterMotorC* m = motor.get();
  if (!m || !m->isActiveAndEnabled()) {
    // Pulled along the rope or placed by a move: no fall to land from.
    airTime_ = 0;
    wasGrounded_ = true;
    return;
  }
  if (!m->grounded) {
    airTime_ += dt;
  } else if (!wasGrounded_) {
    if (airTime_ >= minAirTime && landing) {
      if (float v = Audible(landVolume); v > 0) {
        vz::AudioSource* s = Source();
        s->pitch = 1.0f;
        s->PlayOneShot(landing, v);
        ++landingsPlayed;
        sinceStep_ = 0;  // the landing is the step of this foot-down
      }
    }
    airTime_ = 0;
  }
  wasGrounded_ = m->grounded;
}

void Footsteps::FootDown(std::string state) {
  if (!OnFoot() || sinceStep_ < minInterval || steps.empty()) return;
  float v = Audible(state == "Running" ? runVolume : walkVolume);
  if (v <= 0) return;
  // Never the same step twice in a row.
  int n = int(steps.size());
  int pick = n > 1 ? int(Next() % uint32_t(n - 1)) : 0;
  if (n > 1 && pick >= last_ && last_ >= 0) ++pick;
  const auto& clip = steps[size_t(pick)];
  if (!clip) {
    vz::LogOnce(vz::Str("Footsteps.noClip.", clip.name), "Footsteps: no sound named ", clip.name);
    return;
  }
  last_ = pick;
  float spread = (float(Next() % 2001) / 1000.0f - 1.0f) * pitchSpread;
  vz::AudioSource* s = Source();
  if (maxVoices > 0) {
    std::shared_ptr<vz::AudioClip> data = clip.shared();
    if (!data || !VoiceBudget::Take("steps", maxVoices, s, v, data->length() / (1.0f + spread))) return;
  }
  s->pitch = 1.0f + spread;
  s->PlayOneShot(clip, v);
  ++stepsPlayed;
  sinceStep_ = 0;
}

VZ_REFLECT(Footsteps) {
  VZ_FIELD(steps);
  VZ_FIELD(landing);
  VZ_FIELD(walkVolume);
  VZ_FIELD(runVolume);
  VZ_FIELD(landVolume);
  VZ_FIELD(pitchSpread);
  VZ_FIELD(minInterval);
  VZ_FIELD(minAirTime);
  VZ_FIELD(hearingDistance);
  VZ_FIELD(maxVoices);
  VZ_FIELD(motor);
  VZ_FIELD(stepsPlayed);
  VZ_FIELD(landingsPlayed);
  // The foot-down event is named after the footprints that share it.
  t.Op("drawFootprint", &Footsteps::FootDown);
}
