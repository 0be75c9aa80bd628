// OpenAL Soft output and the clock-driven voices of AudioDevice.
#include "engine/audio/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"

namespace vz::audio {
namespace {

// Plays sounds as voices whose position, delay and end are kept by the device's own clock, with
// OpenAL sources only following along. Start takes a slot and gives it an output source if there
// is one; Update then advances the voices, ends or wraps them and moves the ducking. Because the
// clock decides, voices run the same way with no device, after a lost one or when sources run out.
// Callers hold a slot and generation, which stop matching once the voice ends. Calls that reach
// OpenAL need this device's context current, so methods bind it first.
bool EnvSet(const char* name, const char* value = nullptr) {
  const char* v = std::getenv(name);
  if (!v || !*v) return false;
  // With no value to match, anything but 0 counts as set, so VZ_NO_AUDIO=0 leaves the output on.
  return value ? std::strcmp(v, value) == 0 : std::strcmp(v, "0") != 0;
}

// std::clamp lets NaN through, so values that are not finite are replaced first, here and in the
// two helpers below.
float Clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
// Pitch has no upper limit here, and 0 is allowed: it holds the voice at its place.
float SafePitch(float p) { return std::isfinite(p) ? std::max(p, 0.0f) : 1.0f; }
float SafePan(float p) { return std::isfinite(p) ? std::clamp(p, -1.0f, 1.0f) : 0.0f; }
float DbToGain(float db) { return std::pow(10.0f, db / 20.0f); }
// The floor joins up with the formula, since a gain of 1e-6 is exactly -120 dB.
float GainToDb(double g) { return g > 1e-6 ? float(20.0 * std::log10(g)) : -120.0f; }

// The key's level is read from a table of RMS per block, made once per clip.
constexpr double kEnvelopeBlock = 0.01;

std::vector<float> MakeEnvelope(const ClipData& c) {
  std::vector<float> env;
  size_t ch = size_t(std::max(c.channels, 1));
  // A block is counted in samples over all channels: 48000 Hz stereo gives 480 frames, so 960
  // samples. At least one frame is taken, or the loop below would not advance.
  size_t block = std::max<size_t>(1, size_t(c.sampleRate * kEnvelopeBlock)) * ch;
  env.reserve(c.samples.size() / block + 1);
  for (size_t start = 0; start < c.samples.size(); start += block) {
    size_t end = std::min(c.samples.size(), start + block);
    double sum = 0;
    for (size_t i = start; i < end; ++i) sum += double(c.samples[i]) * c.samples[i];
    // The last block may be shorter and is averaged over its own length. Dividing by 32768 brings
    // 16-bit samples to a level between 0 and 1.
    env.push_back(float(std::sqrt(sum / double(end - start)) / 32768.0));
  }
  return env;
}

// Makes the settings fit for StepDuck: the depth is at most 0 dB and the times are not negative,
// so a step cannot run the wrong way.
DuckSettings Sane(DuckSettings d) {
  auto fin = [](float v, float fallback) { return std::isfinite(v) ? v : fallback; };
  d.thresholdDb = fin(d.thresholdDb, -20);
  d.depthDb = std::min(0.0f, fin(d.depthDb, 0));
  d.attack = std::max(0.0f, fin(d.attack, 0));
  d.hold = std::max(0.0f, fin(d.hold, 0));
  d.release = std::max(0.0f, fin(d.release, 0));
  return d;
}

}  // namespace

const char* BusName(Bus b) {
  switch (b) {
    case Bus::Effects:
      return "Effects";
    case Bus::Ui:
      return "Ui";
    case Bus::Music:
      return "Music";
    case Bus::Ambience:
      return "Ambience";
  }
  return "?";
}

struct AudioDevice::Impl {
  struct Voice {
    uint32_t generation = 1;  // of the current or next occupant; never 0
    bool alive = false;
    bool oneShot = false;
    bool paused = false;
    // Held while the voice lives, which keeps the samples and the cached buffer of this clip in
    // use.
    Clip clip;
    VoiceSettings settings;
    double position = 0;  // seconds into the clip
    double delay = 0;     // seconds of clock before it sounds
    uint64_t serial = 0;  // start order, for stealing the oldest
    // 0 means no output: the voice still runs on the clock but is not heard.
    ALuint alSource = 0;
  };

  DeviceOptions options;
  std::vector<Voice> voices;
  uint64_t nextSerial = 1;
  double clock = 0;
  bool listenerPaused = false;
  float listenerVolume = 1;
  // Set by the first refused start, so the warning comes once until Reset.
  bool warnedFull = false;

  // Mixing.
  float busGains[kBusCount] = {1, 1, 1, 1};
  DuckSettings duck;
  float duckDb = 0;        // current attenuation of the ducked buses
  float duckHoldLeft = 0;  // seconds the depth stays after the key went quiet
  float keyDb = -120;
  // The weak reference lets a clip die while cached, and shows when a new clip has been given the
  // address of a dead one.
  struct Envelope {
    std::weak_ptr<const ClipData> clip;
    std::vector<float> rms;
  };
  std::unordered_map<const ClipData*, Envelope> envelopes;

  // Output; all zero when silent.
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  bool canDetectLoss = false;
  bool lostLogged = false;
  std::string outputName = "silent";
  struct Buffer {
    std::weak_ptr<const ClipData> clip;
    ALuint id = 0;
  };
  std::unordered_map<const ClipData*, Buffer> buffers;
  // Stopped sources without a buffer, kept for the next voice instead of being generated again.
  std::vector<ALuint> freeSources;

  // ClipOf returns a reference, so it needs an empty clip that outlives the call for dead ids.
  static inline Clip noClip;

  // ---- mixing ----
  float DuckFactor(Bus b) const {
    // A duckDb of -20 multiplies the ducked buses by 0.1; buses outside the mask stay at 1.
    return duck.enabled && (duck.duckedBuses & BusMask(b)) && duckDb < 0 ? DbToGain(duckDb) : 1.0f;
  }
  float OutGain(const Voice& v) const {
    // The listener volume is not part of this, because OpenAL applies it through the listener's
    // gain; EffectiveGain multiplies it in itself.
    return v.settings.volume * busGains[size_t(v.settings.bus)] * DuckFactor(v.settings.bus);
  }

  const std::vector<float>& EnvelopeOf(const Clip& clip) {
    auto it = envelopes.find(clip.get());
    // The address alone does not prove a match; the stored clip must also be the same living one.
    // Otherwise the entry is filled anew below.
    if (it != envelopes.end() && it->second.clip.lock() == clip) return it->second.rms;
    Envelope& e = envelopes[clip.get()];
    e.clip = clip;
    e.rms = MakeEnvelope(*clip);
    return e.rms;
  }

  // The loudest sound that does not loop on the key buses now, as voice volume × the clip's block RMS.
  float KeyLevel() {
    double loudest = 0;
    for (auto& v : voices) {
      // A paused, delayed or looping voice does not trigger ducking.
      if (!ShouldSound(v) || v.settings.loop || !(duck.keyBuses & BusMask(v.settings.bus))) continue;
      const auto& env = EnvelopeOf(v.clip);
      // At 0.256 seconds this is block 25. Bus gains are left out of the level, so turning a key
      // bus down does not weaken the ducking it causes.
      size_t i = size_t(std::max(0.0, v.position) / kEnvelopeBlock);
      if (i < env.size()) loudest = std::max(loudest, double(v.settings.volume) * env[i]);
    }
    // Erased only after the loop, since env refers into this map while the loop runs.
    std::erase_if(envelopes, [](const auto& kv) { return kv.second.clip.expired(); });
    return GainToDb(loudest);
  }

  // Moves the attenuation in a straight line in dB. With a depth of -12, an attack of 0.1 and a dt
  // of 0.02, each step adds -2.4 dB and the full depth is reached after five. With a release of
  // 0.5 the same dt gives back 0.48 dB.
  void StepDuck(double dt) {
    if (!duck.enabled) {
      keyDb = -120;
      duckDb = 0;
      return;
    }
    float before = duckDb;
    keyDb = KeyLevel();
    float depth = duck.depthDb;
    // A blow shorter than the attack still ducks all the way: the hold goes on down.
    if (keyDb >= duck.thresholdDb || duckHoldLeft > 0) {
      // The hold is refilled for as long as the key is loud, so it counts down from the last loud
      // moment, not from the first.
      if (keyDb >= duck.thresholdDb) duckHoldLeft = duck.hold;
      else duckHoldLeft = std::max(0.0f, duckHoldLeft - float(dt));
      // Both values are negative, so max stops at the depth; an attack of 0 jumps there at once
      // and also avoids a division by zero.
      duckDb = duck.attack > 0 ? std::max(depth, duckDb + depth * float(dt / duck.attack)) : depth;
    } else {
      duckDb = duck.release > 0 ? std::min(0.0f, duckDb - depth * float(dt / duck.release)) : 0.0f;
    }
    // Gains go to OpenAL only when the attenuation moved, and only for the ducked buses.
    if (duckDb != before) ApplyGains(duck.duckedBuses);
  }

  void ApplyGains(uint32_t buses) {
    if (!device) return;
    for (auto& v : voices)
      if (v.alSource && (buses & BusMask(v.settings.bus))) alSourcef(v.alSource, AL_GAIN, OutGain(v));
  }

  // ---- output ----
  void Bind() const {
    // OpenAL source, buffer and listener calls act on the current context, which other code may
    // have changed.
    if (context && alcGetCurrentContext() != context) alcMakeContextCurrent(context);
  }

  // Each way out without sound leaves device and context null, and the rest of the class tests
  // device to see whether there is output. outputName records the reason.
  void OpenOutput() {
    if (options.silent || EnvSet("VZ_NO_AUDIO")) {
      outputName = "silent";
      return;
    }
    if (EnvSet("ALSOFT_DRIVERS", "null")) {
      outputName = "no device (null driver)";
      Log("Audio: null driver, sounds play silently");
      return;
    }
    // A null name asks OpenAL for its default device.
    device = alcOpenDevice(options.deviceName.empty() ? nullptr : options.deviceName.c_str());
    if (!device) {
      outputName = "no device";
      Log("Audio: no output device, sounds play silently");
      return;
    }
    const char* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    std::string devName = name ? name : "";
    // The null backend opens like a real device, so it is known by its name and closed again;
    // voices then need no sources.
    if (devName == "No Output") {
      alcCloseDevice(device);
      device = nullptr;
      outputName = "no device (null driver)";
      Log("Audio: null driver, sounds play silently");
      return;
    }
    context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
      LogWarning("Audio: cannot create an OpenAL context on ", devName, "; sounds play silently");
      if (context) alcDestroyContext(context);
      alcCloseDevice(device);
      context = nullptr;
      device = nullptr;
      outputName = "no device";
      return;
    }
    // Without this extension the connection state cannot be queried, so Update skips the check.
    canDetectLoss = alcIsExtensionPresent(device, "ALC_EXT_disconnect") == ALC_TRUE;
    outputName = devName;
    // A new context starts at gain 1, so the volume set earlier has to be sent again.
    alListenerf(AL_GAIN, listenerVolume);
    Log("Audio: output on ", devName);
  }

  // Order matters: OpenAL refuses to delete a buffer that a source still uses, so sources are
  // emptied and deleted first, then buffers, then context and device. Voices stay alive with no
  // source and can be attached again later.
  void CloseOutput() {
    if (!device) return;
    Bind();
    for (auto& v : voices) {
      if (v.alSource) {
        alSourceStop(v.alSource);
        alSourcei(v.alSource, AL_BUFFER, 0);
        freeSources.push_back(v.alSource);
        v.alSource = 0;
      }
    }
    if (!freeSources.empty()) alDeleteSources(ALsizei(freeSources.size()), freeSources.data());
    freeSources.clear();
    for (auto& [key, b] : buffers) alDeleteBuffers(1, &b.id);
    buffers.clear();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
    context = nullptr;
    device = nullptr;
  }

  // Gives the OpenAL buffer for a clip, uploading it on first use so that voices of one clip share
  // it. Returns 0 when the upload fails, and the voice then stays without output.
  ALuint BufferFor(const Clip& clip) {
    auto it = buffers.find(clip.get());
    if (it != buffers.end()) {
      if (it->second.clip.lock() == clip) return it->second.id;
      // A new clip at a dead one's address; its buffer is free since no voice held that clip.
      alDeleteBuffers(1, &it->second.id);
      buffers.erase(it);
    }
    ALuint id = 0;
    // Clears an older error, so the check below speaks only for this upload.
    alGetError();
    alGenBuffers(1, &id);
    ALenum fmt = clip->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    alBufferData(id, fmt, clip->samples.data(), ALsizei(clip->samples.size() * sizeof(int16_t)), clip->sampleRate);
    if (alGetError() != AL_NO_ERROR) {
      LogOnce(Str("al-buffer-", clip->name), "Audio: cannot upload clip ", clip->name, "; it plays silently");
      if (id) alDeleteBuffers(1, &id);
      return 0;
    }
    buffers[clip.get()] = Buffer{clip, id};
    return id;
  }

  // Voices own their clip, so an expired clip has no voice left, and DetachOutput has already
  // taken its buffer off the source.
  void PruneBuffers() {
    for (auto it = buffers.begin(); it != buffers.end();) {
      if (it->second.clip.expired()) {
        alDeleteBuffers(1, &it->second.id);
        it = buffers.erase(it);
      } else {
        ++it;
      }
    }
  }

  bool ShouldSound(const Voice& v) const {
    // The one test for whether a voice is heard now, shared by output, ducking and gain queries. A
    // voice with pitch 0 is alive but silent, and ignoreListenerPause exempts it only from the
    // listener's pause, not from its own.
    return v.alive && !v.paused && v.delay <= 0 && v.settings.pitch > 0 && !(listenerPaused && !v.settings.ignoreListenerPause);
  }

  // Gives a voice an output source positioned where its clock is.
  void AttachOutput(Voice& v) {
    // Does nothing without a device or when a source is already there, so it can be called again
    // for any living voice.
    if (!device || v.alSource) return;
    ALuint buf = BufferFor(v.clip);
    if (!buf) return;
    ALuint s = 0;
    if (!freeSources.empty()) {
      s = freeSources.back();
      freeSources.pop_back();
    } else {
      alGetError();
      alGenSources(1, &s);
      if (alGetError() != AL_NO_ERROR) {
        LogOnce("al-sources", "Audio: out of output sources; some sounds play silently");
        return;
      }
    }
    v.alSource = s;
    // Positions are taken relative to the listener, which the pan in ApplyParams relies on.
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcei(s, AL_BUFFER, ALint(buf));
    // Gain, pitch and loop are set before playing, so the first samples already have the right
    // values.
    ApplyParams(v);
    alSourcef(s, AL_SEC_OFFSET, float(v.position));
    // A delayed voice gets its source now but does not start it; Update does that when the delay
    // runs out.
    if (ShouldSound(v)) alSourcePlay(s);
  }

  void DetachOutput(Voice& v) {
    if (!v.alSource) return;
    alSourceStop(v.alSource);
    // Taking the buffer off lets it be deleted later while the source waits in the free list.
    alSourcei(v.alSource, AL_BUFFER, 0);
    freeSources.push_back(v.alSource);
    v.alSource = 0;
  }

  void ApplyParams(const Voice& v) {
    if (!v.alSource) return;
    alSourcef(v.alSource, AL_GAIN, OutGain(v));
    // AL_PITCH must be above 0, so a pitch of 0 is sent as 0.01; ShouldSound is false then, and
    // SyncPlayState keeps the source quiet.
    alSourcef(v.alSource, AL_PITCH, std::clamp(v.settings.pitch, 0.01f, 8.0f));
    alSourcei(v.alSource, AL_LOOPING, v.settings.loop ? AL_TRUE : AL_FALSE);
    // A pan is a place on the unit circle in front of the listener; none is the listener's own place.
    float p = v.settings.pan;
    if (p == 0) alSource3f(v.alSource, AL_POSITION, 0, 0, 0);
    else alSource3f(v.alSource, AL_POSITION, p, 0, -std::sqrt(1 - p * p));
  }

  // Makes the output follow whether the clock says the voice sounds now.
  void SyncPlayState(Voice& v) {
    if (!v.alSource) return;
    ALint state = 0;
    alGetSourcei(v.alSource, AL_SOURCE_STATE, &state);
    if (ShouldSound(v)) {
      // A source that ran out ahead of the clock stays quiet rather than starting over.
      if (state == AL_PAUSED || state == AL_INITIAL) alSourcePlay(v.alSource);
    } else if (state == AL_PLAYING) {
      // Pausing rather than stopping keeps the source's place for going on later.
      alSourcePause(v.alSource);
    }
  }

  // Frees the slot: the source goes back to the pool, the clip is released and the new generation
  // makes older ids fail in Find. The settings stay behind until Start overwrites them.
  void End(Voice& v) {
    DetachOutput(v);
    v.alive = false;
    v.clip.reset();
    // The counter skips 0 when it wraps, as 0 is not a valid generation.
    if (++v.generation == 0) v.generation = 1;
  }

  Voice* Find(VoiceId id) {
    // The slot test covers ids handed out before Resize made the list shorter.
    if (!id || id.slot >= voices.size()) return nullptr;
    Voice& v = voices[id.slot];
    return v.alive && v.generation == id.generation ? &v : nullptr;
  }
  const Voice* Find(VoiceId id) const { return const_cast<Impl*>(this)->Find(id); }

  // Takes a free slot first, then ends the oldest one-shot, then the oldest voice that does not
  // loop. If the rest are all looping voices not started as one-shots, it returns -1 and nothing
  // is ended.
  int TakeSlot() {
    for (size_t i = 0; i < voices.size(); ++i)
      if (!voices[i].alive) return int(i);
    auto oldest = [&](auto pred) {
      int best = -1;
      for (size_t i = 0; i < voices.size(); ++i)
        if (pred(voices[i]) && (best < 0 || voices[i].serial < voices[size_t(best)].serial)) best = int(i);
      return best;
    };
    int victim = oldest([](const Voice& v) { return v.oneShot; });
    if (victim < 0) victim = oldest([](const Voice& v) { return !v.settings.loop; });
    if (victim >= 0) End(voices[size_t(victim)]);
    return victim;
  }

  void Resize(int count) {
    count = std::max(count, 1);
    Bind();
    // Voices past the new end must be ended before the vector shrinks, or their sources would be
    // lost to the pool.
    for (size_t i = size_t(count); i < voices.size(); ++i)
      if (voices[i].alive) End(voices[i]);
    voices.resize(size_t(count));
  }
};

AudioDevice::AudioDevice(DeviceOptions options) : impl_(std::make_unique<Impl>()) {
  // The voice list is made before the output opens, with at least one slot even for a maxVoices of
  // 0.
  impl_->options = std::move(options);
  impl_->Resize(impl_->options.maxVoices);
  impl_->OpenOutput();
}

AudioDevice::~AudioDevice() {
  impl_->Bind();
  // Ending the voices returns their sources to the free list, which CloseOutput then deletes.
  for (auto& v : impl_->voices)
    if (v.alive) impl_->End(v);
  impl_->CloseOutput();
}

namespace {
// Kept apart from the device, so ConfigureShared can set options before the first call to Shared
// creates it.
DeviceOptions& SharedOptions() {
  static DeviceOptions o;
  return o;
}
AudioDevice*& SharedDevice() {
  // Never destroyed: sources in static state may outlive any destruction order.
  static AudioDevice* d = nullptr;
  return d;
}
}  // namespace

AudioDevice& AudioDevice::Shared() {
  auto& d = SharedDevice();
  if (!d) {
    d = new AudioDevice(SharedOptions());
    // The object stays (late static sources may still call it), but what it opened is closed at exit.
    std::atexit([] {
      if (AudioDevice* shared = SharedDevice()) shared->Close();
    });
  }
  return *d;
}

void AudioDevice::Close() {
  // Without an open device the name stays as it is, so a reason such as "lost" is not replaced.
  if (!impl_->device) return;
  impl_->CloseOutput();
  impl_->outputName = "closed";
}

void AudioDevice::ConfigureShared(DeviceOptions options) {
  // Copied here first, because the next line moves the options into the device.
  SharedOptions() = options;
  if (auto* d = SharedDevice()) d->Reconfigure(std::move(options));
}

// Swaps the output under running voices. Old sources and buffers go with the old context, voices
// beyond the new limit are ended, and the rest get new sources at the place their clock has
// reached.
void AudioDevice::Reconfigure(DeviceOptions options) {
  Impl& m = *impl_;
  m.CloseOutput();
  m.options = std::move(options);
  m.Resize(m.options.maxVoices);
  // Lets the loss of the new output be logged once more.
  m.lostLogged = false;
  m.OpenOutput();
  m.Bind();
  for (auto& v : m.voices)
    if (v.alive) m.AttachOutput(v);
}

bool AudioDevice::hasOutput() const { return impl_->device != nullptr; }
const std::string& AudioDevice::outputName() const { return impl_->outputName; }
double AudioDevice::clock() const { return impl_->clock; }

// Order matters: a lost device is dropped before voices are touched, the key level is read after
// they moved, and buffers are pruned once ended voices have let go of their clips.
void AudioDevice::Update(float unscaledDt) {
  Impl& m = *impl_;
  // A negative or non-finite step counts as 0, so the clock does not run backwards.
  double dt = std::isfinite(unscaledDt) ? std::max(0.0f, unscaledDt) : 0.0;
  m.clock += dt;
  m.Bind();
  if (m.device && m.canDetectLoss) {
    // Starts as connected, so a query that writes nothing is not taken for a loss.
    ALCint connected = 1;
    alcGetIntegerv(m.device, ALC_CONNECTED, 1, &connected);
    if (!connected) DropOutput("the device was disconnected");
  }
  for (auto& v : m.voices) {
    // A paused voice also keeps its remaining delay.
    if (!v.alive || v.paused || (m.listenerPaused && !v.settings.ignoreListenerPause)) continue;
    double run = dt;
    if (v.delay > 0) {
      v.delay -= run;
      if (v.delay > 0) continue;
      // Only the time past the delay plays: a delay of 0.03 and a step of 0.05 leave 0.02 seconds
      // of running time.
      run = -v.delay;
      v.delay = 0;
      // Called after delay is set to 0, since ShouldSound is false before that and the source
      // would not start.
      m.SyncPlayState(v);
    }
    double len = v.clip->length();
    v.position += run * v.settings.pitch;
    if (v.position >= len) {
      if (v.settings.loop && len > 0) {
        // Keeps the overshoot: in a 2 second loop, 2.3 becomes 0.3, even when a long step passes
        // several rounds.
        v.position = std::fmod(v.position, len);
      } else {
        // End leaves the slot in the vector, so the loop over the voices can go on.
        m.End(v);
      }
    }
  }
  m.StepDuck(dt);
  if (m.device) m.PruneBuffers();
}

void AudioDevice::SetBusGain(Bus bus, float gain) {
  // The value is used as an array index, so one outside the enum is ignored.
  if (size_t(bus) >= size_t(kBusCount)) return;
  impl_->busGains[size_t(bus)] = Clamp01(gain);
  impl_->Bind();
  impl_->ApplyGains(BusMask(bus));
}
float AudioDevice::busGain(Bus bus) const { return size_t(bus) < size_t(kBusCount) ? impl_->busGains[size_t(bus)] : 0.0f; }

void AudioDevice::SetDuck(const DuckSettings& duck) {
  Impl& m = *impl_;
  // Buses ducked only by the old settings need their gain back too, so the union is refreshed:
  // with Music before and Ambience now, both are updated.
  uint32_t touched = m.duck.duckedBuses | duck.duckedBuses;
  m.duck = Sane(duck);
  // StepDuck returns early when ducking is off and sends no gains, so the reset has to be done and
  // applied here.
  if (!m.duck.enabled) {
    m.duckDb = 0;
    m.duckHoldLeft = 0;
  }
  // A shallower depth takes effect at once: from -12 dB with a new depth of -6, the attenuation
  // goes to -6.
  m.duckDb = std::max(m.duckDb, m.duck.depthDb);
  m.Bind();
  m.ApplyGains(touched);
}
const DuckSettings& AudioDevice::duck() const { return impl_->duck; }
float AudioDevice::duckDb() const { return impl_->duckDb; }
float AudioDevice::DuckGain(Bus bus) const { return impl_->DuckFactor(bus); }
float AudioDevice::keyLevelDb() const { return impl_->keyDb; }

void AudioDevice::SetListenerPaused(bool paused) {
  Impl& m = *impl_;
  if (m.listenerPaused == paused) return;
  m.listenerPaused = paused;
  m.Bind();
  // Voices that ignore the listener's pause keep playing, as ShouldSound does not change for them.
  for (auto& v : m.voices) m.SyncPlayState(v);
}
bool AudioDevice::listenerPaused() const { return impl_->listenerPaused; }

void AudioDevice::SetListenerVolume(float volume) {
  impl_->listenerVolume = Clamp01(volume);
  if (impl_->device) {
    impl_->Bind();
    alListenerf(AL_GAIN, impl_->listenerVolume);
  }
}
float AudioDevice::listenerVolume() const { return impl_->listenerVolume; }

// Cleans the settings, places the voice and attaches output. A null clip or a full list gives an
// empty id. When the list is full, this call may end an older voice.
VoiceId AudioDevice::Start(const Clip& clip, const VoiceSettings& settings, bool oneShot, float startTime, float delay) {
  Impl& m = *impl_;
  if (!clip) return {};
  m.Bind();
  int slot = m.TakeSlot();
  if (slot < 0) {
    if (!m.warnedFull) {
      LogWarning("Audio: all ", m.voices.size(), " voices are looping; ", clip->name, " is not played");
      m.warnedFull = true;
    }
    return {};
  }
  Impl::Voice& v = m.voices[size_t(slot)];
  v.alive = true;
  v.oneShot = oneShot;
  v.paused = false;
  v.clip = clip;
  v.settings = settings;
  v.settings.volume = Clamp01(settings.volume);
  v.settings.pitch = SafePitch(settings.pitch);
  // An unknown bus would index past busGains, so it falls back to Effects.
  if (size_t(v.settings.bus) >= size_t(kBusCount)) v.settings.bus = Bus::Effects;
  v.settings.pan = SafePan(settings.pan);
  double len = clip->length();
  double t = std::isfinite(startTime) ? std::clamp(double(startTime), 0.0, len) : 0.0;
  v.position = t;
  v.delay = std::isfinite(delay) ? std::max(0.0, double(delay)) : 0.0;
  v.serial = m.nextSerial++;
  // Taken before a possible End below, which moves the generation on; the caller then gets an id
  // that already reads as not alive.
  VoiceId id{uint32_t(slot), v.generation};
  if (len <= 0 || (t >= len && !v.settings.loop)) {
    m.End(v);  // nothing to hear: ended at once, like a clip played past its end
    return id;
  }
  // A looping voice started at its very end begins a new round instead of ending.
  if (v.settings.loop && t >= len) v.position = 0;
  m.AttachOutput(v);
  return id;
}

bool AudioDevice::IsAlive(VoiceId id) const { return impl_->Find(id) != nullptr; }

bool AudioDevice::IsPaused(VoiceId id) const {
  const auto* v = impl_->Find(id);
  return v && v->paused;
}

void AudioDevice::Stop(VoiceId id) {
  if (auto* v = impl_->Find(id)) {
    impl_->Bind();
    impl_->End(*v);
  }
}

void AudioDevice::SetPaused(VoiceId id, bool paused) {
  if (auto* v = impl_->Find(id)) {
    v->paused = paused;
    impl_->Bind();
    impl_->SyncPlayState(*v);
  }
}

float AudioDevice::Time(VoiceId id) const {
  const auto* v = impl_->Find(id);
  return v ? float(v->position) : 0.0f;
}

void AudioDevice::SetTime(VoiceId id, float seconds) {
  auto* v = impl_->Find(id);
  if (!v || !std::isfinite(seconds)) return;
  double len = v->clip->length();
  v->position = std::clamp(double(seconds), 0.0, len);
  impl_->Bind();
  // Seeking a voice that does not loop to its end ends it, just as playing there would; a looping
  // one goes back to 0.
  if (v->position >= len && !v->settings.loop) {
    impl_->End(*v);
    return;
  }
  if (v->position >= len) v->position = 0;
  if (v->alSource) {
    // Restart from the new place even if the output had already run out.
    alSourceStop(v->alSource);
    alSourcef(v->alSource, AL_SEC_OFFSET, float(v->position));
    if (impl_->ShouldSound(*v)) alSourcePlay(v->alSource);
  }
}

void AudioDevice::SetVolume(VoiceId id, float volume) {
  if (auto* v = impl_->Find(id)) {
    v->settings.volume = Clamp01(volume);
    impl_->Bind();
    impl_->ApplyParams(*v);
  }
}

void AudioDevice::SetPitch(VoiceId id, float pitch) {
  if (auto* v = impl_->Find(id)) {
    v->settings.pitch = SafePitch(pitch);
    impl_->Bind();
    impl_->ApplyParams(*v);
    // The pitch decides ShouldSound, so unlike volume or pan this setter may have to pause or
    // start the source.
    impl_->SyncPlayState(*v);
  }
}

void AudioDevice::SetLoop(VoiceId id, bool loop) {
  if (auto* v = impl_->Find(id)) {
    v->settings.loop = loop;
    impl_->Bind();
    impl_->ApplyParams(*v);
  }
}

void AudioDevice::SetBus(VoiceId id, Bus bus) {
  if (size_t(bus) >= size_t(kBusCount)) return;
  if (auto* v = impl_->Find(id)) {
    v->settings.bus = bus;
    impl_->Bind();
    // The bus takes part in OutGain through its gain and ducking, so the source's gain is sent
    // again.
    impl_->ApplyParams(*v);
  }
}

void AudioDevice::SetPan(VoiceId id, float pan) {
  if (auto* v = impl_->Find(id)) {
    v->settings.pan = SafePan(pan);
    impl_->Bind();
    impl_->ApplyParams(*v);
  }
}

float AudioDevice::PanOf(VoiceId id) const {
  const auto* v = impl_->Find(id);
  return v ? v->settings.pan : 0.0f;
}

Bus AudioDevice::BusOf(VoiceId id) const {
  const auto* v = impl_->Find(id);
  return v ? v->settings.bus : Bus::Effects;
}

// Worked out from the clock's state alone, so it reports the same gain with or without an output
// device; a voice that is not sounding now gives 0.
float AudioDevice::EffectiveGain(VoiceId id) const {
  const auto* v = impl_->Find(id);
  if (!v || !impl_->ShouldSound(*v)) return 0.0f;
  return impl_->OutGain(*v) * impl_->listenerVolume;
}

int AudioDevice::audibleCount() const {
  int n = 0;
  for (const auto& v : impl_->voices)
    if (impl_->ShouldSound(v) && impl_->OutGain(v) * impl_->listenerVolume > 0) ++n;
  return n;
}

const Clip& AudioDevice::ClipOf(VoiceId id) const {
  const auto* v = impl_->Find(id);
  // The reference points into the voice slot, so it turns empty when the voice ends and may name
  // another clip once the slot is reused.
  return v ? v->clip : Impl::noClip;
}

// Ends all voices and puts mixing and listener state back; the clock, options and open output
// stay.
void AudioDevice::Reset() {
  Impl& m = *impl_;
  m.Bind();
  for (auto& v : m.voices)
    if (v.alive) m.End(v);
  m.warnedFull = false;
  SetListenerPaused(false);
  SetListenerVolume(1);
  // Written directly because no voice is left whose source would need the new gain.
  for (int b = 0; b < kBusCount; ++b) m.busGains[b] = 1;
  SetDuck({});
  m.keyDb = -120;
}

int AudioDevice::voiceCount() const {
  int n = 0;
  for (const auto& v : impl_->voices) n += v.alive ? 1 : 0;
  return n;
}

// Counts slots, not living voices.
int AudioDevice::maxVoices() const { return int(impl_->voices.size()); }

// Closes the output but leaves the voices running on the clock. The warning comes once until
// Reconfigure clears the flag, and Reconfigure is also what opens an output again.
void AudioDevice::DropOutput(std::string_view reason) {
  Impl& m = *impl_;
  if (!m.device) return;
  if (!m.lostLogged) {
    LogWarning("Audio: output lost (", reason, "); play goes on silently");
    m.lostLogged = true;
  }
  m.CloseOutput();
  m.outputName = "lost";
}

}  // namespace vz::audio
