// AudioSource: fields to sound, and its registration for content.
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"

namespace vz {

// Keeps a component's plain public fields and the sound behind them in step. Sync compares the
// fields with the last pushed copy, resolves the clip and passes on what differs; the calls that
// start, resume or seek a sound run it first, so they act on current values. The underlying source
// is made lazily by Src, which also enlists the component with the world's audio system for
// per-frame syncing. Stop and the queries leave an unmade source unmade.
VZ_ENUM(audio::Bus, {{"Effects", audio::Bus::Effects},
                     {"Ui", audio::Bus::Ui},
                     {"Music", audio::Bus::Music},
                     {"Ambience", audio::Bus::Ambience}});

AudioSource::AudioSource() { AudioClip::RegisterLoader(); }
AudioSource::~AudioSource() = default;

// Const because the source is a lazily filled cache, hence the mutable member and the const_cast
// for Track. Enlisting happens once, at creation.
audio::Source& AudioSource::Src() const {
  if (!source_) {
    source_ = std::make_unique<audio::Source>(audio::AudioDevice::Shared());
    if (AudioSystem* sys = AudioSystem::Current()) sys->Track(const_cast<AudioSource*>(this));
    else LogOnce("audio-no-system", "No audio system in this world: sounds start but their time does not pass");
  }
  return *source_;
}

void AudioSource::Sync() {
  // A crowd's sources mostly sit unchanged: compared with what was pushed last, on this object's own
  // memory, they cost no visit to the voice.
  const AudioClip* want = codeClip_ && clip.name == codeClip_->name() ? codeClip_.get() : clip.get();
  const Pushed now{volume, pitch, loop, mute, ignoreListenerPause, bus, panStereo};
  // The source_ test lets the first Sync through to create the source. The clip is compared by
  // pointer, so a different clip object under the same name still counts as a change.
  if (source_ && want == current_.get() && now == pushed_) return;
  pushed_ = now;
  audio::Source& s = Src();
  std::shared_ptr<AudioClip> c = Resolve();
  if (c != current_) {
    current_ = c;
    s.SetClip(c ? c->data() : nullptr);
  }
  // Each setter is guarded, so a change of one field, say volume from 1 to 0.5, leaves pitch, loop
  // and the rest of the sound untouched.
  if (s.volume() != volume) s.SetVolume(volume);
  if (s.pitch() != pitch) s.SetPitch(pitch);
  if (s.loop() != loop) s.SetLoop(loop);
  if (s.mute() != mute) s.SetMute(mute);
  if (s.ignoreListenerPause() != ignoreListenerPause) s.SetIgnoreListenerPause(ignoreListenerPause);
  if (s.bus() != bus) s.SetBus(bus);
  if (s.pan() != panStereo) s.SetPan(panStereo);
}

void AudioSource::Play() {
  Sync();
  // An empty clip name means nothing was asked for and stays quiet; a name that resolves to
  // nothing is reported under a key made from that name, not on every Play.
  if (!current_) {
    if (!clip.name.empty())
      LogOnce(Str("audio-clip-", clip.name), "AudioSource on ", gameObject() ? gameObject()->name.str() : "?",
              ": no sound named ", clip.name);
    return;
  }
  Src().Play();
}

void AudioSource::PlayDelayed(float seconds) {
  Sync();
  if (current_) Src().PlayDelayed(seconds);
}

void AudioSource::PlayOneShot(const AudioClip* oneShot, float volumeScale) {
  // Brings volume, mute, bus and pan up to date before the one-shot starts. The source's own clip
  // may be missing; it is not needed here.
  Sync();
  if (!oneShot) {
    LogWarning("PlayOneShot on ", gameObject() ? gameObject()->name.str() : "?", " without a clip");
    return;
  }
  Src().PlayOneShot(oneShot->data(), volumeScale);
}

void AudioSource::PlayOneShot(const Asset<AudioClip>& oneShot, float volumeScale) { PlayOneShot(oneShot.get(), volumeScale); }
void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
  PlayOneShot(oneShot.get(), volumeScale);
}
void AudioSource::PlayOneShotNamed(const std::string& name) { PlayOneShot(Resources::Load<AudioClip>(name), 1.0f); }

void AudioSource::Pause() { Src().Pause(); }
void AudioSource::UnPause() {
  Sync();
  Src().UnPause();
}
void AudioSource::Stop() {
  // Without a source nothing can be sounding, so none is created just to stop it.
  if (source_) source_->Stop();
}

bool AudioSource::isPlaying() const { return source_ && source_->isPlaying(); }
float AudioSource::EffectiveGain() const { return source_ ? source_->EffectiveGain() : 0.0f; }
float AudioSource::time() const { return source_ ? source_->time() : 0.0f; }
void AudioSource::SetTime(float seconds) {
  Sync();
  Src().SetTime(seconds);
}

std::shared_ptr<AudioClip> AudioSource::Resolve() {
  // A clip given in code stands while the field still names it; it may not be in the store.
  if (codeClip_ && clip.name == codeClip_->name()) return codeClip_;
  // Once the field names something else the code clip is let go. Setting "Beep" in code, then the
  // field to "Hit" and back to "Beep", gets the store's "Beep".
  codeClip_.reset();
  return clip.shared();
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> c) {
  // The name must be read before c is moved from on the next line. A null clip gives an empty name
  // and clears both.
  clip = Asset<AudioClip>(c ? c->name() : std::string());
  codeClip_ = std::move(c);
  Sync();
}

void AudioSource::OnEnable() {
  Sync();
  // Tests current_ itself rather than calling Play(), so enabling a source whose clip is missing
  // logs nothing here.
  if (playOnAwake && current_) Src().Play();
}

void AudioSource::OnDisable() { Stop(); }

VZ_REFLECT(AudioSource) {
  VZ_FIELD(clip);
  VZ_FIELD(playOnAwake);
  VZ_FIELD(loop);
  VZ_FIELD(volume);
  VZ_FIELD(pitch);
  VZ_FIELD(mute);
  VZ_FIELD(ignoreListenerPause);
  VZ_FIELD(bus);
  VZ_FIELD(panStereo);
  t.Op("Play", &AudioSource::Play);
  t.Op("PlayDelayed", &AudioSource::PlayDelayed);
  // Content's PlayOneShot is bound to the by-name version, since a script passes a string and the
  // other overloads need a clip object.
  t.Op("PlayOneShot", &AudioSource::PlayOneShotNamed);
  t.Op("Pause", &AudioSource::Pause);
  t.Op("UnPause", &AudioSource::UnPause);
  t.Op("Stop", &AudioSource::Stop);
}

}  // namespace vz
