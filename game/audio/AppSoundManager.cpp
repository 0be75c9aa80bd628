// The sound manager's channels, music, pause and fade.
#include "game/audio/AppSoundManager.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"
#include "game/audio/AudioManager.h"

using vz::AudioClip;
using vz::AudioSource;

namespace {

// Plays effects, music and looping ambience over audio sources that Awake adds to the manager's
// own object. Effects share a fixed pool handed out by FreeChannel; music has one source, and
// ambience has two beds that swap roles for a cross-fade. Update moves the beds in unscaled time
// and the music's fade-out in scaled time, so the latter stands still while game time is stopped.
// PauseAll holds music and ambience in pausedChannels for ResumeAll, but stops the effects for
// good.
const char* const kSfxNames[] = {"bonus", "sfx_click", "Idle", "coins_sound"};
// Both name tables are indexed by enum value, so their order must follow Sfx::Type and
// Music::Type: sfx_coin is 3 and gives "coins_sound".
const char* const kMusicNames[] = {"Hustle", "Police Siren 2", "menu_music"};

// A fade of no length: the level jumps.
constexpr float kInstant = 1e9f;

// A value past the table gives an empty name, which the callers treat as no clip. A negative value
// becomes a huge size_t and fails the same test.
template <class E, size_t N>
const char* NameIn(const char* const (&names)[N], E t) {
  const auto i = size_t(t);
  return i < N ? names[i] : "";
}

}  // namespace

const char* Sfx::Name(Type t) { return NameIn(kSfxNames, t); }

vz::audio::DuckSettings SoundMix::Duck() {
  // Only the Effects bus triggers the duck, so a sfx_click, which PlayEffect sends to the Ui bus,
  // leaves music and ambience at their level.
  return {.enabled = true,
          .keyBuses = vz::audio::BusMask(vz::audio::Bus::Effects),
          .duckedBuses = vz::audio::BusMask(vz::audio::Bus::Music) | vz::audio::BusMask(vz::audio::Bus::Ambience),
          .thresholdDb = -13,
          .depthDb = -7,
          .attack = 0.04f,
          .hold = 0.15f,
          .release = 0.5f};
}

void SoundMix::Apply() {
  using vz::audio::Bus;
  vz::AudioListener::SetBusGain(Bus::Effects, Effects);
  vz::AudioListener::SetBusGain(Bus::Ui, Ui);
  vz::AudioListener::SetBusGain(Bus::Music, Music);
  vz::AudioListener::SetBusGain(Bus::Ambience, Ambience);
  vz::AudioListener::SetDuck(Duck());
}
const char* Music::Name(Type t) { return NameIn(kMusicNames, t); }

AppSoundManager* AppSoundManager::Get() {
  if (auto* m = instance.get()) return m;
  vz::GameObject* go = vz::GameObject::Create("SoundManager");
  go->transform()->SetPosition({100, 100, 100});
  return go->AddComponent<AppSoundManager>();
}

void AppSoundManager::Awake() {
  // A manager on a kept audio object's later copy steps aside: that copy is about to remove itself,
  // and the kept one must go on playing.
  if (auto* am = GetComponent<AudioManager>(); am && AudioManager::current && AudioManager::current.get() != am) return;
  // The newest manager wins, and the earlier one goes with its whole object, not just the
  // component.
  if (auto* other = instance.get(); other && other != this) {
    vz::LogWarning("Destroy previous create sound manager");
    vz::Destroy(other->gameObject());
  }
  instance = vz::Ref<AppSoundManager>(this);
  SoundMix::Apply();
  auto make = [this](vz::audio::Bus bus) {
    auto* s = gameObject()->AddComponent<AudioSource>();
    s->playOnAwake = false;
    s->bus = bus;
    return s;
  };
  sourceChannels.clear();
  slots_.clear();
  for (int i = 0; i < ChannelsCount; ++i) {
    AudioSource* s = make(vz::audio::Bus::Effects);
    sourceChannels.emplace_back(s);
    // The same source sits in both lists: sourceChannels is the reflected one, and slots_ adds the
    // clip and the start order that FreeChannel needs.
    slots_.push_back({vz::Ref<AudioSource>(s), nullptr, 0});
  }
  backgroudMusic = vz::Ref<AudioSource>(make(vz::audio::Bus::Music));
  ambienceChannels.clear();
  for (Bed& b : beds_) {
    AudioSource* s = make(vz::audio::Bus::Ambience);
    s->loop = true;
    s->volume = 0;
    // A fresh Bed also drops any clip, level and target left from before.
    b = Bed{vz::Ref<AudioSource>(s)};
    ambienceChannels.push_back(b.source);
  }
  bed_ = 0;
  pausedChannels.clear();
  isPaused = false;
  onFadeoutMusic = false;
}

void AppSoundManager::OnDestroy() {
  // A replaced manager may be destroyed after its successor has taken over; the test keeps it from
  // clearing the new reference.
  if (instance.get() == this) instance = {};
}

void AppSoundManager::SetMute(bool m) {
  _mute = m;
  if (auto* music = backgroudMusic.get(); music && music->isPlaying()) music->volume = m ? 0.0f : MusicVolume_;
  // A step of no time rewrites the bed volumes under the new flag without moving their timed
  // fades.
  StepAmbience(0);
}

// Changes the channel's present level and leaves MusicVolume_ alone, so the next resume, unmute or
// fade step goes back to the class-wide value.
void AppSoundManager::SetMusicVolume(float v) {
  if (auto* music = backgroudMusic.get()) music->volume = v;
}

AppSoundManager::Slot* AppSoundManager::SlotOf(const AudioSource* s) {
  for (auto& slot : slots_)
    if (slot.source.get() == s) return &slot;
  return nullptr;
}

std::shared_ptr<AudioClip> AppSoundManager::channelClip(const AudioSource* s) const {
  for (const auto& slot : slots_)
    if (slot.source.get() == s) return slot.clip;
  return nullptr;
}

// The first channel neither playing nor held for a resume; with all eight busy, the one that started
// longest ago is cut short, so a burst of effects never grows the pool.
AudioSource* AppSoundManager::FreeChannel() {
  Slot* oldest = nullptr;
  for (auto& slot : slots_) {
    AudioSource* s = slot.source.get();
    if (!s) continue;
    const bool held = std::any_of(pausedChannels.begin(), pausedChannels.end(), [s](const auto& r) { return r.get() == s; });
    if (!s->isPlaying() && !held) {
      // A counter rather than a clock, so that two starts within one frame still have an order.
      slot.startedAt = ++starts_;
      return s;
    }
    if (!held && (!oldest || slot.startedAt < oldest->startedAt)) oldest = &slot;
  }
  // There is nothing to cut when the pool is empty, as on a manager that stepped aside in Awake,
  // or when each channel is held.
  if (!oldest) return nullptr;
  AudioSource* s = oldest->source.get();
  s->Stop();
  // With eight busy channels stamped 5 to 12, the one at 5 is cut and becomes 13, now the last in
  // line to give way.
  oldest->startedAt = ++starts_;
  return s;
}

AudioSource* AppSoundManager::PlayEffect(Sfx::Type type, float volume, bool loop, float pitch) {
  // A warning and no return: PlaySfxAndPauseMusic starts its effect after PauseAll has set
  // isPaused, and returning here would silence it.
  if (isPaused) vz::LogWarning("Its paused... get out");
  const std::string name = Sfx::Name(type);
  std::shared_ptr<AudioClip> clip = name.empty() ? nullptr : vz::Resources::Load<AudioClip>(name);
  if (!clip) {
    vz::LogError("Unable to load clip: ", name);
    return nullptr;
  }
  AudioSource* s = FreeChannel();
  if (!s) return nullptr;
  // The channel may come from another sound, so its volume, loop, pitch and bus are all set again
  // before the start.
  s->volume = _mute ? 0.0f : volume;
  s->loop = loop;
  s->pitch = pitch;
  s->bus = type == Sfx::Type::sfx_click ? vz::audio::Bus::Ui : vz::audio::Bus::Effects;
  s->SetClip(clip);
  // Remembered so that isClipIsPlaying and channelClip can match the channel to its clip.
  if (Slot* slot = SlotOf(s)) slot->clip = clip;
  s->Play();
  // The channel still belongs to the pool: once this sound ends or is cut short, the same pointer
  // may carry another effect.
  return s;
}

void AppSoundManager::PlaySfx(Sfx::Type type) {
  if (MuteSfx) return;
  PlayEffect(type, SfxVolume, false, 1.0f);
}

void AppSoundManager::PlaySfxCar(Sfx::Type type) {
  if (MuteSfx) return;
  // A failed start leaves car on the channel it had.
  if (AudioSource* s = PlayEffect(type, startVolume, true, startPitch)) car = vz::Ref<AudioSource>(s);
}

void AppSoundManager::PlaySfxForDynamic(Sfx::Type type) {
  if (MuteSfx) return;
  // A request is dropped while the remembered channel still plays, so these effects don't pile up.
  if (auto* d = dynChannel.get(); d && d->isPlaying()) return;
  if (AudioSource* s = PlayEffect(type, SfxVolume, false, 1.0f)) dynChannel = vz::Ref<AudioSource>(s);
}

void AppSoundManager::StopSfxForDynamic() {
  if (auto* d = dynChannel.get()) d->Stop();
}

AudioSource* AppSoundManager::PlaySfxClip(const std::shared_ptr<AudioClip>& clip, bool isLoop) {
  if (MuteSfx || !clip) return nullptr;
  AudioSource* s = FreeChannel();
  if (!s) return nullptr;
  s->volume = _mute ? 0.0f : SfxVolume;
  s->loop = isLoop;
  s->pitch = 1.0f;
  s->bus = vz::audio::Bus::Effects;
  Slot* slot = SlotOf(s);
  // Only the looping branch records the clip in the slot, so isClipIsPlaying does not see a
  // one-shot.
  if (isLoop) {
    s->SetClip(clip);
    if (slot) slot->clip = clip;
    s->Play();
  } else {
    // Played over the channel: the channel keeps its own clip.
    s->PlayOneShot(clip, 1.0f);
  }
  return s;
}

bool AppSoundManager::isClipIsPlaying(const std::shared_ptr<AudioClip>& clip) const {
  if (!clip) return false;
  for (const auto& slot : slots_)
    if (auto* s = slot.source.get(); s && s->isPlaying() && slot.clip == clip) return true;
  return false;
}

AudioSource* AppSoundManager::PlaySfxUinque(const std::shared_ptr<AudioClip>& clip) {
  if (!clip || isClipIsPlaying(clip)) return nullptr;
  AudioSource* s = FreeChannel();
  if (!s) return nullptr;
  s->volume = _mute ? 0.0f : SfxVolume;
  s->bus = vz::audio::Bus::Effects;
  s->SetClip(clip);
  if (Slot* slot = SlotOf(s)) slot->clip = clip;
  s->Play();
  return s;
}

vz::Coroutine AppSoundManager::PlaySfxAndPauseMusic(Sfx::Type t) {
  PauseAll();
  PlaySfx(t);
  AudioSource* s = nullptr;
  // FreeChannel stamped the channel it handed out with the newest count, so the match is the
  // effect just started. If none started, PauseAll has already stopped the pool, the match is
  // silent and the wait ends at once.
  for (auto& slot : slots_)
    if (slot.startedAt == starts_) s = slot.source.get();
  // A Ref, not the bare pointer, so the wait also ends if the source is destroyed between frames.
  // The music stays paused afterwards; calling ResumeAll is left to others.
  vz::Ref<AudioSource> playing(s);
  while (playing && playing->isPlaying()) co_await vz::NextFrame{};
}

void AppSoundManager::PauseAll() {
  pausedChannels.clear();
  if (auto* music = backgroudMusic.get()) {
    if (music->isPlaying()) music->Pause();
    // Listed even when the music was not playing, unlike the beds below; ResumeAll then chooses
    // between UnPause and Play by its time.
    pausedChannels.push_back(backgroudMusic);
  }
  for (Bed& b : beds_)
    if (auto* a = b.source.get(); a && a->isPlaying()) {
      a->Pause();
      pausedChannels.push_back(b.source);
    }
  StopSfx();
  isPaused = true;
}

void AppSoundManager::ResumeAll() {
  isPaused = false;
  for (auto& r : pausedChannels) {
    AudioSource* s = r.get();
    if (!s) continue;
    if (IsAmbienceChannel(s)) {
      s->UnPause();  // its level is the fade's
      continue;
    }
    s->volume = (r.get() == backgroudMusic.get()) ? MusicVolume_ : SfxVolume;
    // A paused channel goes on where it stopped; one that never played starts its clip.
    if (s->time() > 0) s->UnPause();
    else s->Play();
  }
  pausedChannels.clear();
}

void AppSoundManager::StopSfx() {
  for (auto& slot : slots_)
    if (auto* s = slot.source.get(); s && s->isPlaying()) s->Stop();
}

void AppSoundManager::StartMusicClip(Music::Type t, bool loop) {
  if (MuteMusic) return;
  AudioSource* music = backgroudMusic.get();
  if (!music) return;
  // Stopped before the new clip is looked up, so a clip that cannot be loaded leaves silence, not
  // the old tune.
  music->Stop();
  const std::string name = Music::Name(t);
  std::shared_ptr<AudioClip> clip = name.empty() ? nullptr : vz::Resources::Load<AudioClip>(name);
  if (!clip) {
    vz::LogError("Unable to load: ", name, " clip as bg music");
    return;
  }
  // A fade still running would pull the new tune's volume down and then stop it.
  onFadeoutMusic = false;
  music->volume = _mute ? 0.0f : MusicVolume_;
  music->loop = loop;
  music->SetClip(clip);
  musicClip_ = clip;
  music->Play();
}

void AppSoundManager::PlayMusic(Music::Type t) { StartMusicClip(t, true); }
void AppSoundManager::PlayMusicNotLoop(Music::Type t) { StartMusicClip(t, false); }

void AppSoundManager::StartMusic() {
  if (auto* music = backgroudMusic.get()) music->Play();
}

void AppSoundManager::StopMusic() {
  if (auto* music = backgroudMusic.get()) music->Stop();
}

void AppSoundManager::StopMusicWithFade(float delayTime) {
  // Zero or less becomes a short fade, which also keeps the divisor in Update above zero.
  if (delayTime <= 0) delayTime = 0.2f;
  fadeoutMusicTimer = delayTime;
  fadeoutMusicRealDelay = delayTime;
  onFadeoutMusic = true;
}

bool AppSoundManager::isMusicPlaying() const {
  auto* music = backgroudMusic.get();
  return music && music->isPlaying();
}

void AppSoundManager::Update() {
  StepAmbience(vz::Time::unscaledDeltaTime);
  if (!onFadeoutMusic) return;
  fadeoutMusicTimer -= vz::Time::deltaTime;
  AudioSource* music = backgroudMusic.get();
  if (fadeoutMusicTimer > 0) {
    // Linear in the time left: with a delay of 2 seconds and 0.5 left, the volume is a quarter of
    // MusicVolume_.
    if (music) music->volume = fadeoutMusicTimer / fadeoutMusicRealDelay * MusicVolume_;
    return;
  }
  if (music) music->Stop();
  onFadeoutMusic = false;
}

// In the background the music holds its place and goes on when the app comes back.
void AppSoundManager::OnApplicationPause(bool paused) {
  for (Bed& b : beds_)
    if (auto* a = b.source.get(); a && b.clip) {
      if (paused) a->Pause();
      else a->UnPause();
    }
  AudioSource* music = backgroudMusic.get();
  if (!music) return;
  if (paused && music->isPlaying()) {
    music->Pause();
    // Marks the pause as made here, so music that was already paused or stopped is not set going
    // when the app returns.
    musicHeldByApp_ = true;
  } else if (!paused && musicHeldByApp_) {
    musicHeldByApp_ = false;
    music->UnPause();
  }
}

// ---------------------------------------------------------------- ambience

bool AppSoundManager::IsAmbienceChannel(const AudioSource* s) const {
  for (const Bed& b : beds_)
    if (b.source.get() == s) return true;
  return false;
}

void AppSoundManager::PlayAmbience(const std::string& clipName, float fade) {
  Bed& cur = beds_[bed_];
  // A bed fading out has target 0 and does not count as playing, so asking for it again goes on to
  // a new fade in.
  if (cur.clip && cur.clip->name() == clipName && cur.target > 0) return;
  std::shared_ptr<AudioClip> clip = clipName.empty() ? nullptr : vz::Resources::Load<AudioClip>(clipName);
  if (!clip) {
    vz::LogError("Unable to load: ", clipName, " clip as ambience");
    return;
  }
  // NaN, infinite and negative times take the default; zero is kept and means a jump.
  if (!std::isfinite(fade) || fade < 0) fade = AmbienceFade;
  // Sends both beds towards 0, so it has to come before the new bed's target is set.
  StopAmbience(fade);
  // The beds swap roles at each change. Going from A to B and back before A has died out lands on
  // A's own source, which rises again from, say, 0.4 instead of 0.
  bed_ = 1 - bed_;
  Bed& next = beds_[bed_];
  AudioSource* s = next.source.get();
  if (!s) return;
  next.target = 1;
  // The rate is for a full rise from 0 to 1, so a bed turned round arrives sooner: from 0.4 with a
  // fade of 2 seconds it takes 1.2.
  next.rate = fade > 0 ? 1 / fade : kInstant;
  // Back to a bed still fading out: it turns round where it is rather than starting over.
  if (next.clip != clip || !s->isPlaying()) {
    next.clip = clip;
    next.level = 0;
    s->loop = true;
    s->SetClip(clip);
    s->volume = 0;
    s->Play();
  }
  // Makes a jump take effect now; a timed fade only gets its volume set from the present level.
  StepAmbience(0);
}

void AppSoundManager::StopAmbience(float fade) {
  if (!std::isfinite(fade) || fade < 0) fade = AmbienceFade;
  for (Bed& b : beds_) {
    if (!b.clip) continue;
    // A bed at 0.6 with a fade of 3 seconds falls by 0.2 a second; a level under 0.01 is reckoned
    // as 0.01.
    b.target = 0;
    // From wherever the level stands, down in `fade` seconds.
    b.rate = fade > 0 ? std::max(b.level, 0.01f) / fade : kInstant;
  }
  StepAmbience(0);
}

void AppSoundManager::StepAmbience(float dt) {
  for (Bed& b : beds_) {
    AudioSource* s = b.source.get();
    if (!s || !b.clip) continue;
    // Handled apart from the multiplication below, because the callers that pass a dt of 0 need a
    // jump to happen at once.
    if (b.rate >= kInstant) {
      b.level = b.target;
    } else {
      float step = b.rate * dt;
      // Clamped at the target in both directions: at 0.95 with a step of 0.1 the level stops at 1.
      b.level = b.level < b.target ? std::min(b.target, b.level + step) : std::max(b.target, b.level - step);
    }
    // Both must be down: a bed just started is also at level 0, but its target is 1.
    if (b.level <= 0 && b.target <= 0) {
      s->Stop();
      // Without a clip the bed counts as free, and later steps and app pauses pass it by.
      b.clip.reset();
      continue;
    }
    s->volume = _mute ? 0.0f : b.level * AmbienceVolume;
  }
}

std::shared_ptr<AudioClip> AppSoundManager::ambienceClip() const {
  const Bed& b = beds_[bed_];
  return b.target > 0 ? b.clip : nullptr;
}

bool AppSoundManager::isAmbiencePlaying() const {
  const Bed& b = beds_[bed_];
  return b.target > 0 && b.source && b.source->isPlaying();
}

void AppSoundManager::PlaySfxIndex(int type) {
  // The check relies on sfx_coin being the last value of Sfx::Type; an effect added after it would
  // be refused. MenuMusic has the same part in PlayMusicIndex.
  if (type < 0 || type > int(Sfx::Type::sfx_coin)) {
    vz::LogError("Unable to load clip: effect ", type, " is not in the effect table");
    return;
  }
  PlaySfx(Sfx::Type(type));
}

void AppSoundManager::PlayMusicIndex(int type) {
  if (type < 0 || type > int(Music::Type::MenuMusic)) {
    vz::LogError("Unable to load: music ", type, " is not in the music table");
    return;
  }
  PlayMusic(Music::Type(type));
}

VZ_ENUM(Sfx::Type, {{"sfx_click_character", Sfx::Type::sfx_click_character},
                    {"sfx_click", Sfx::Type::sfx_click},
                    {"sfx_idle", Sfx::Type::sfx_idle},
                    {"sfx_coin", Sfx::Type::sfx_coin}});
VZ_ENUM(Music::Type, {{"GameOverMusic", Music::Type::GameOverMusic},
                      {"PoliceSiren", Music::Type::PoliceSiren},
                      {"MenuMusic", Music::Type::MenuMusic}});

VZ_REFLECT(AppSoundManager) {
  t.Static("SfxVolume", &AppSoundManager::SfxVolume);
  t.Static("MusicVolume", &AppSoundManager::MusicVolume_);
  t.Static("MuteSfx", &AppSoundManager::MuteSfx);
  t.Static("MuteMusic", &AppSoundManager::MuteMusic);
  t.Static("startPitch", &AppSoundManager::startPitch);
  t.Static("startVolume", &AppSoundManager::startVolume);
  t.Static("AmbienceVolume", &AppSoundManager::AmbienceVolume);
  // These two static references are not registered above, so this callback clears them.
  vz::TypeRegistry::AddStaticReset([] {
    AppSoundManager::instance = {};
    AppSoundManager::car = {};
  });
  VZ_FIELD(isPaused);
  VZ_FIELD(onFadeoutMusic);
  VZ_FIELD(fadeoutMusicTimer);
  VZ_FIELD(sourceChannels);
  VZ_FIELD(backgroudMusic);
  VZ_FIELD(ambienceChannels);
  t.Op("PlaySfx", &AppSoundManager::PlaySfxIndex);
  t.Op("PlayMusic", &AppSoundManager::PlayMusicIndex);
  t.Op("StopSfxForDynamic", &AppSoundManager::StopSfxForDynamic);
  t.Op("PauseAll", &AppSoundManager::PauseAll);
  t.Op("ResumeAll", &AppSoundManager::ResumeAll);
  t.Op("StopSfx", &AppSoundManager::StopSfx);
  t.Op("StartMusic", &AppSoundManager::StartMusic);
  t.Op("StopMusic", &AppSoundManager::StopMusic);
  t.Op("StopMusicWithFade", &AppSoundManager::StopMusicWithFade);
  // Bound to the form with a single argument, since PlayAmbience itself also takes a fade time.
  t.Op("PlayAmbience", &AppSoundManager::PlayAmbienceNamed);
  t.Op("StopAmbience", &AppSoundManager::StopAmbience);
}
