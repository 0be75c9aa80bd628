// The sound manager: pooled effect channels and one music channel over the engine's audio sources.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"

// The effects the manager plays by index; the text is the clip's name in the resource store.
struct Sfx {
  enum class Type { sfx_click_character, sfx_click, sfx_idle, sfx_coin };
  static const char* Name(Type t);
};

// The music the manager plays by index. MenuMusic is the menus' loop beside the two scene tunes.
struct Music {
  enum class Type { GameOverMusic, PoliceSiren, MenuMusic };
  static const char* Name(Type t);
};

// The game's mix: a level per bus and the duck of music and ambience under loud effects. The rule and
// its measurements are in game/audio/README.md; a new world starts from the engine's plain mix, and
// every sound manager puts this one back when it wakes.
struct SoundMix {
  static constexpr float Effects = 1.0f;
  static constexpr float Ui = 0.8f;
  static constexpr float Music = 0.4f;
  static constexpr float Ambience = 0.5f;
  static vz::audio::DuckSettings Duck();
  static void Apply();
};

class AppSoundManager : public vz::Component {
 public:
  static constexpr int ChannelsCount = 8;
  static constexpr float FadeoutMusicDelay = 1.0f;
  static constexpr float AmbienceFade = 1.5f;  // seconds of a bed's fade in, out or across
  static inline float AmbienceVolume = 1.0f;   // the class-wide level of the ambience beds
  static inline float SfxVolume = 1.0f;
  static inline float MusicVolume_ = 1.0f;  // the class-wide music volume (the property below writes the channel only)
  static inline bool MuteSfx = false;
  static inline bool MuteMusic = false;
  static inline vz::Ref<AppSoundManager> instance;
  static inline vz::Ref<vz::AudioSource> car;
  static inline float startPitch = 0.3f;
  static inline float endPitch = 1.0f;
  static inline float startVolume = 0.3f;
  static inline float endVolume = 1.0f;

  std::vector<vz::Ref<vz::AudioSource>> sourceChannels;
  vz::Ref<vz::AudioSource> backgroudMusic;
  bool isPaused = false;
  std::vector<vz::Ref<vz::AudioSource>> pausedChannels;
  bool onFadeoutMusic = false;
  float fadeoutMusicTimer = 0;
  float fadeoutMusicRealDelay = 0;
  vz::Ref<vz::AudioSource> dynChannel;
  // Two, so a new bed (night after day) fades in as the old one fades out.
  std::vector<vz::Ref<vz::AudioSource>> ambienceChannels;

  // The current manager, made on an object "SoundManager" at (100, 100, 100) when there is none.
  static AppSoundManager* Get();

  bool Mute() const { return _mute; }
  void SetMute(bool m);
  float MusicVolume() const { return MusicVolume_; }
  void SetMusicVolume(float v);

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

  void PlaySfx(Sfx::Type type);
  void PlaySfxCar(Sfx::Type type);
  void PlaySfxForDynamic(Sfx::Type type);
  void StopSfxForDynamic();
  vz::AudioSource* PlaySfxClip(const std::shared_ptr<vz::AudioClip>& clip, bool isLoop);
  vz::AudioSource* PlaySfxUinque(const std::shared_ptr<vz::AudioClip>& clip);
  bool isClipIsPlaying(const std::shared_ptr<vz::AudioClip>& clip) const;
  vz::Coroutine PlaySfxAndPauseMusic(Sfx::Type t);
  void PauseAll();
  void ResumeAll();
  void StopSfx();
  void PlayMusic(Music::Type t);
  void PlayMusicNotLoop(Music::Type t);
  void StartMusic();
  void StopMusic();
  void StopMusicWithFade(float delayTime);
  bool isMusicPlaying() const;

  // ---- the ambience bed: a looping clip on the ambience bus, faded in unscaled seconds ----
  // Fades `clipName` in over `fade` seconds (whatever bed played fades out meanwhile); the same bed
  // already playing goes on. A missing clip is logged and the old bed stays.
  void PlayAmbience(const std::string& clipName, float fade = AmbienceFade);
  void StopAmbience(float fade = AmbienceFade);
  // The bed playing or fading in (null when none, or while the last one only fades out).
  std::shared_ptr<vz::AudioClip> ambienceClip() const;
  bool isAmbiencePlaying() const;
  // By name with the default fade, for scripts.
  void PlayAmbienceNamed(std::string clipName) { PlayAmbience(clipName); }

  // By index, for buttons and scripts (content binds operations with one int argument).
  void PlaySfxIndex(int type);
  void PlayMusicIndex(int type);
  // The clip the music channel holds (null when none).
  const std::shared_ptr<vz::AudioClip>& musicClip() const { return musicClip_; }
  // The clip an effect channel was last given (null when none).
  std::shared_ptr<vz::AudioClip> channelClip(const vz::AudioSource* s) const;

 private:
  struct Slot {
    vz::Ref<vz::AudioSource> source;
    std::shared_ptr<vz::AudioClip> clip;
    uint64_t startedAt = 0;  // order of the last start: the smallest gives way first
  };
  vz::AudioSource* FreeChannel();
  Slot* SlotOf(const vz::AudioSource* s);
  vz::AudioSource* PlayEffect(Sfx::Type type, float volume, bool loop, float pitch);
  void StartMusicClip(Music::Type t, bool loop);
  struct Bed {
    vz::Ref<vz::AudioSource> source;
    std::shared_ptr<vz::AudioClip> clip;
    float level = 0;   // 0..1 of AmbienceVolume
    float target = 0;  // where the fade goes
    float rate = 1;    // level per second
  };
  void StepAmbience(float dt);
  bool IsAmbienceChannel(const vz::AudioSource* s) const;
  Bed beds_[2];
  int bed_ = 0;  // the bed fading in or playing

  std::vector<Slot> slots_;
  std::shared_ptr<vz::AudioClip> musicClip_;
  uint64_t starts_ = 0;
  bool _mute = false;
  bool musicHeldByApp_ = false;
};
