// The audio output (OpenAL Soft) and its voices, whose state follows the game's clock.
//
// Every voice keeps its position by the clock the game advances with Update(unscaled dt), with or
// without a real output: a 1.5 s clip at pitch 1 reports playing for exactly 1.5 s of game clock,
// at pitch 2 for 0.75 s. So logic that waits for a sound behaves the same headless, in CI and with
// speakers, and a headless run is repeatable. With an output, the sound is heard alongside; a voice
// the clock ends is stopped on the output too.
//
// No output when: the options or VZ_NO_AUDIO=1 ask for silence, OpenAL finds no device, or the
// device is OpenAL Soft's null backend (ALSOFT_DRIVERS=null). A device lost during play
// (unplugged, server gone) is logged once and play goes on silent.
//
// Not positioned in space: a mono voice may be panned left or right (its component places it from the
// listener's view); distance is the component's to turn into volume.
//
// Mixing: each voice belongs to a bus (effects, interface, music, ambience) whose gain scales it, and
// an optional side-chain duck lowers some buses while the effects of others are loud.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/ClipData.h"

namespace vz::audio {

// A generational handle: a voice that ended makes its handle stale rather than reused.
struct VoiceId {
  uint32_t slot = 0;
  uint32_t generation = 0;  // 0 = no voice
  explicit operator bool() const { return generation != 0; }
  bool operator==(const VoiceId&) const = default;
};

// The mix group of a voice. Effects is the default; music and ambience are the beds the effects sit on.
enum class Bus : uint8_t { Effects, Ui, Music, Ambience };
inline constexpr int kBusCount = 4;
constexpr uint32_t BusMask(Bus b) { return 1u << uint32_t(b); }
const char* BusName(Bus b);

// A side-chain duck. While the loudest sound that does not loop on a key bus (its volume × the
// clip's RMS in the 10 ms block it is at) is at or above the threshold, the ducked buses go down
// towards depthDb at a rate that reaches it in `attack` seconds (a blow shorter than that still takes
// them all the way, as long as the hold is no shorter than the attack); once the key has stayed below
// for `hold` seconds they come back up at a rate that takes `release` seconds for the whole depth. Loops
// never key the duck: an engine hum is a bed, not a blow.
struct DuckSettings {
  bool enabled = false;
  uint32_t keyBuses = BusMask(Bus::Effects);
  uint32_t duckedBuses = BusMask(Bus::Music) | BusMask(Bus::Ambience);
  float thresholdDb = -20;  // dBFS RMS of the key
  float depthDb = -8;       // how far the ducked buses go down (negative)
  float attack = 0.05f;     // seconds to the full depth
  float hold = 0.2f;        // seconds the depth stays after the key goes quiet
  float release = 0.6f;     // seconds from the full depth back to 0 dB
};

struct DeviceOptions {
  bool silent = false;     // never open an output
  int maxVoices = 64;      // voices at once; see Start for who gives way
  std::string deviceName;  // OpenAL device name; "" = the default one
};

struct VoiceSettings {
  float volume = 1;  // gain 0..1 (the source's volume × mute × one-shot scale)
  float pitch = 1;   // playback speed; 0 holds the voice where it is
  bool loop = false;
  bool ignoreListenerPause = false;
  Bus bus = Bus::Effects;
  float pan = 0;  // -1 left .. 1 right, mono clips only (a stereo clip keeps its own image)
};

class AudioDevice {
 public:
  explicit AudioDevice(DeviceOptions options = {});
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // The process-wide device the game's sources use, opened on first use with the options last
  // given to ConfigureShared (or the defaults).
  static AudioDevice& Shared();
  // Sets the shared device's options; if it is open already, its output is reopened with them
  // and its voices go on.
  static void ConfigureShared(DeviceOptions options);
  void Reconfigure(DeviceOptions options);

  // Whether sound is actually heard (a real device is open and connected).
  bool hasOutput() const;
  // The output's name, or why there is none ("silent", "no device", "lost").
  const std::string& outputName() const;

  // Advances every voice by unscaled seconds; ends finished ones; notices a lost device.
  void Update(float unscaledDt);
  // Seconds of clock since the device was made.
  double clock() const;

  // ---- the listener: global pause and volume ----
  void SetListenerPaused(bool paused);
  bool listenerPaused() const;
  void SetListenerVolume(float volume);  // 0..1
  float listenerVolume() const;

  // ---- mixing: bus gains and the side-chain duck (a new world restores 1 and no duck) ----
  void SetBusGain(Bus bus, float gain);  // 0..1
  float busGain(Bus bus) const;
  void SetDuck(const DuckSettings& duck);
  const DuckSettings& duck() const;
  // The duck's current attenuation in dB (0 = none, down to depthDb).
  float duckDb() const;
  // The gain the duck applies to a bus now (1 for buses it does not touch).
  float DuckGain(Bus bus) const;
  // The key's level at the last Update, dBFS RMS (-120 when no key voice sounds).
  float keyLevelDb() const;

  // ---- voices ----
  // Starts `clip` at `startTime` seconds into it, sounding after `delay` seconds of clock. A
  // one-shot is a fire-and-forget voice; when all voices are taken the oldest one-shot gives way,
  // then the oldest voice that does not loop; if every voice loops, the request is refused (an
  // empty id, and a warning once). An empty clip gives an empty id.
  VoiceId Start(const Clip& clip, const VoiceSettings& settings, bool oneShot = false, float startTime = 0, float delay = 0);
  // Started and not yet ended or stopped (paused voices are alive).
  bool IsAlive(VoiceId id) const;
  bool IsPaused(VoiceId id) const;
  void Stop(VoiceId id);
  void SetPaused(VoiceId id, bool paused);
  // Seconds into the clip (clip time, not affected by pitch); 0 for a dead voice.
  float Time(VoiceId id) const;
  void SetTime(VoiceId id, float seconds);
  void SetVolume(VoiceId id, float volume);
  void SetPitch(VoiceId id, float pitch);
  void SetLoop(VoiceId id, bool loop);
  void SetBus(VoiceId id, Bus bus);
  void SetPan(VoiceId id, float pan);
  float PanOf(VoiceId id) const;
  Bus BusOf(VoiceId id) const;
  const Clip& ClipOf(VoiceId id) const;
  // What the voice sends to the output now: volume × bus gain × duck × listener volume, and 0 while
  // it does not sound (ended, paused, delayed, held by the listener pause, pitch 0). The same with or
  // without an output, so tests can ask what a player would hear.
  float EffectiveGain(VoiceId id) const;
  // Voices whose effective gain is above zero.
  int audibleCount() const;

  // Ends every voice and restores the listener (a fresh world).
  void Reset();
  int voiceCount() const;
  int maxVoices() const;

  // Drops the output as if the device were lost: logged once, voices go on silent by the clock.
  void DropOutput(std::string_view reason);
  // Closes the output (its sources, buffers, context and device) for good; voices go on silent by the
  // clock. The shared device does this itself at exit, before OpenAL's own clean-up runs.
  void Close();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vz::audio
