// The game's side of a drivable car: ramming enemies and dummies above speed 30 sends them flinching,
// a "SuccessDestination" zone reports the car to the car-mission hooks, a "Parking" zone counts the
// car as reached and makes the hero leave it.
#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/World.h"

class MissionEvents;

class CarControl : public vz::Component {
 public:
  vz::Ref<vz::GameObject> gameManager;
  vz::Ref<vz::Component> gm;            // the mission flow on it (its audio source plays the parking sound)
  vz::Asset<vz::AudioClip> crashSound;  // played on the car's audio source when it rams someone
  // Car speed (the car kit's km/h) above which a rammed enemy flinches.
  static constexpr float kRamSpeed = 30;

  void Start() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const vz::Collision& c) override;
  void OnTriggerEnter(vz::Collider& other) override;

  // Sends "Flinch" to `other` when the car is faster than kRamSpeed and `other` is an enemy or a
  // dummy; true when it did.
  bool Ram(vz::GameObject* other, float carSpeed);
  // The car's speed as it hit: the fastest of the last few physics steps. A contact is reported once
  // the bodies have met, when the blow has already slowed the car.
  float speedAtImpact() const;

 private:
  static constexpr int kRecentSteps = 5;  // 0.1 s
  float recent_[kRecentSteps] = {};
  int next_ = 0;
  vz::Coroutine ParkNextFrame();
  void LockBody();
};
