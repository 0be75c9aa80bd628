// A place of the city heard up close (the market's crowd, the harbour's water, the park's birds): a loop
// on the ambience bus, louder as the camera comes near and panned to the side it is on.
#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"

class AmbienceEmitter : public vz::Component {
 public:
  vz::Asset<vz::AudioClip> clip;
  float volume = 0.8f;
  float minDistance = 8;   // metres within which it is heard at full volume
  float maxDistance = 45;  // metres from which it is not heard
  float panWidth = 0.8f;   // how far to the side a sound straight left or right is put (0..1)

  // The volume and pan for a listener at `ear` facing with `right` as its right: 0 volume out of range.
  void Placement(const vz::Vec3& ear, const vz::Vec3& right, float& outVolume, float& outPan) const;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  vz::AudioSource* Source();
  vz::Ref<vz::AudioSource> source_;
};
