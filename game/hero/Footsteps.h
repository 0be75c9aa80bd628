// Footsteps in step with the walk and run: each foot-down event of the clips plays one of a few steps.
//
// Put it on the animated model, beside the footprints: the walk and run clips' foot-down event
// ("drawFootprint", with "Walking" or "Running") reaches both. Steps are heard only while the
// character walks or runs on the ground under its own motor: none in the air, on the rope (the
// motor is off), in a car or flying (the hero is switched off), nor while a move holds the controls.
// A character without a motor (an enemy) steps while it is seen to move; its steps fade with the
// distance from the camera and share a cap on the voices they take.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"

namespace vz {
class CharacterMotorC;
}

class Footsteps : public vz::Component {
 public:
  std::vector<vz::Asset<vz::AudioClip>> steps{vz::Asset<vz::AudioClip>("footstep_1"), vz::Asset<vz::AudioClip>("footstep_2"),
                                              vz::Asset<vz::AudioClip>("footstep_3"), vz::Asset<vz::AudioClip>("footstep_4")};
  vz::Asset<vz::AudioClip> landing{"land"};
  float walkVolume = 0.35f;
  float runVolume = 0.45f;
  float landVolume = 0.5f;
  float pitchSpread = 0.06f;  // each step's pitch is 1 ± up to this, so repeats never sound alike
  float minInterval = 0.18f;  // seconds: a blend of walk and run fires both clips' events
  float minAirTime = 0.35f;   // seconds off the ground before a landing is heard
  float hearingDistance = 0;  // metres from the camera beyond which nothing is heard; 0 = always
  // At most this many steps of all the characters with a cap sound at once (a crowd of enemies); when
  // full, a nearer, louder step takes the place of the quietest. 0: no cap, and none counted (the hero).
  int maxVoices = 0;
  vz::Ref<vz::CharacterMotorC> motor;  // found on the object or above it when unset
  int stepsPlayed = 0;
  int landingsPlayed = 0;

  void Start() override;
  void Update() override;
  // The clips' foot-down event.
  void FootDown(std::string state);
  // Whether a step would be heard now.
  bool OnFoot() const;

 private:
  vz::AudioSource* Source();
  float Audible(float volume) const;  // volume after the camera distance; 0 = not heard
  uint32_t Next();
  vz::Ref<vz::AudioSource> source_;
  uint64_t rng_ = 0x5DEECE66Dull;
  int last_ = -1;
  float sinceStep_ = 1e9f;
  float airTime_ = 0;
  bool wasGrounded_ = true;
  vz::Vec3 lastPos_{0};
  float speed_ = 0;  // measured, for a character without a motor
};
