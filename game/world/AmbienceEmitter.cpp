// A place of the city heard up close: distance to volume, side to pan, every frame after the camera moved.
#include "game/world/AmbienceEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"

vz::AudioSource* AmbienceEmitter::Source() {
  if (!source_) {
    vz::AudioSource* s = GetComponent<vz::AudioSource>();
    if (!s) {
      s = gameObject()->AddComponent<vz::AudioSource>();
      s->playOnAwake = false;
    }
    s->bus = vz::audio::Bus::Ambience;
    s->loop = true;
    s->volume = 0;
    source_ = vz::Ref<vz::AudioSource>(s);
  }
  return source_.get();
}

void AmbienceEmitter::Placement(const vz::Vec3& ear, const vz::Vec3& right, float& outVolume, float& outPan) const {
  vz::Vec3 to = transform()->position() - ear;
  float d = glm::length(to);
  float near = std::max(minDistance, 0.0f), far = std::max(maxDistance, near + 0.01f);
  // Linear in distance: it fades in smoothly as the camera walks up, and is silent past the edge.
  float g = d <= near ? 1.0f : d >= far ? 0.0f : 1.0f - (d - near) / (far - near);
  outVolume = std::clamp(volume, 0.0f, 1.0f) * g * g;
  vz::Vec3 flat{to.x, 0, to.z};
  float len = glm::length(flat);
  // Close by, the sound is all around rather than to one side.
  float side = len > 1e-3f ? glm::dot(flat / len, right) : 0.0f;
  outPan = std::clamp(side * panWidth * std::min(1.0f, d / std::max(near, 1.0f)), -1.0f, 1.0f);
}

void AmbienceEmitter::OnEnable() {
  vz::AudioSource* s = Source();
  if (!clip) {
    vz::LogOnce(vz::Str("AmbienceEmitter.noClip.", gameObject()->name.str()), "AmbienceEmitter on ", gameObject()->name.str(),
                ": no sound named ", clip.name);
    return;
  }
  s->SetClip(clip.shared());
  LateUpdate();
  s->Play();
}

void AmbienceEmitter::OnDisable() {
  if (auto* s = source_.get()) s->Stop();
}

void AmbienceEmitter::LateUpdate() {
  vz::AudioSource* s = source_.get();
  if (!s) return;
  // The ear is the listener in use (on the camera the player sees through), else the main camera.
  vz::Component* ear = vz::AudioListener::current();
  if (!ear) ear = vz::Camera::main();
  if (!ear) {
    s->volume = 0;
    return;
  }
  float v = 0, pan = 0;
  Placement(ear->transform()->position(), ear->transform()->right(), v, pan);
  s->volume = v;
  s->panStereo = pan;
}

VZ_REFLECT(AmbienceEmitter) {
  VZ_FIELD(clip);
  VZ_FIELD(volume);
  VZ_FIELD(minDistance);
  VZ_FIELD(maxDistance);
  VZ_FIELD(panWidth);
}
