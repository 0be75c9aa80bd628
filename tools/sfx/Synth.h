// The sound synthesiser's building blocks: oscillators, noise, envelopes, filters, mixing, and a
// small sequencer for music loops. Everything is deterministic: noise comes from seeded generators.
#pragma once
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vz::sfx {

inline constexpr int kRate = 44100;
inline constexpr float kPi = 3.14159265358979f;

using Signal = std::vector<float>;

inline size_t Samples(float seconds) { return size_t(std::lround(double(seconds) * kRate)); }

// xorshift64*: the same numbers on every machine, unlike the standard distributions.
class Rng {
 public:
  explicit Rng(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  uint64_t Next() {
    s_ ^= s_ >> 12;
    s_ ^= s_ << 25;
    s_ ^= s_ >> 27;
    return s_ * 0x2545F4914F6CDD1Dull;
  }
  float Uniform() { return float(Next() >> 40) / float(1u << 24); }  // [0, 1)
  float Bipolar() { return Uniform() * 2.0f - 1.0f; }                // [-1, 1)
  float Range(float a, float b) { return a + (b - a) * Uniform(); }

 private:
  uint64_t s_;
};

enum class Wave { Sine, Triangle, Saw, Square };

// A band-limited oscillator (PolyBLEP edges), so bright waves do not alias into hiss.
class Osc {
 public:
  explicit Osc(Wave w = Wave::Sine, float phase = 0) : wave_(w), phase_(phase) {}
  float Next(float freq, float duty = 0.5f);

 private:
  Wave wave_;
  double phase_;
};

// Topology-preserving state-variable filter; cutoff and resonance may change every sample.
class Svf {
 public:
  enum Mode { Low, Band, High, Notch };
  explicit Svf(Mode m = Low) : mode_(m) {}
  float Process(float x, float cutoff, float q = 0.707f);

 private:
  Mode mode_;
  float ic1_ = 0, ic2_ = 0;
};

// One-pole smoothing, for gentle tone shaping and parameter glides.
class OnePole {
 public:
  float Low(float x, float cutoff);
  float High(float x, float cutoff) { return x - Low(x, cutoff); }

 private:
  float z_ = 0;
};

// Piecewise-linear envelope through (time, value) points; holds the last value after the end.
class Env {
 public:
  Env(std::initializer_list<std::pair<float, float>> points) : pts_(points) {}
  float At(float t) const;

 private:
  std::vector<std::pair<float, float>> pts_;
};

// Attack, then exponential decay with time constant tau: the shape of most struck sounds.
inline float Strike(float t, float attack, float tau) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / tau);
}

inline float MidiHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

// Renders `seconds` of fn(t, i).
Signal Render(float seconds, const std::function<float(float t)>& fn);
// Adds src × gain into dst starting at `at` seconds, growing dst as needed.
void MixInto(Signal& dst, const Signal& src, float at = 0, float gain = 1);
// Scales so the loudest sample is `peak` (full scale 1).
void Normalize(Signal& s, float peak);
float Peak(const Signal& s);
// Short fades at both ends so a sound never starts or stops with a click.
void Declick(Signal& s, float fadeIn = 0.002f, float fadeOut = 0.005f);
// Turns a signal longer than `loopSeconds` into a seamless loop of exactly that length: the part
// past the end is cross-faded into the start.
void MakeLoop(Signal& s, float loopSeconds, float crossfade);
// Feedback echo.
void Echo(Signal& s, float delay, float feedback, float mix);
float SoftClip(float x);

struct Stereo {
  Signal l, r;
};

// ---- sequencer ----
struct Note {
  float beat;   // start, in beats from the loop start
  float beats;  // length
  float midi;   // pitch (MIDI note number; drums ignore it)
  float velocity = 1;
};

// Renders one note of `seconds` at `hz`; the instrument may ring past its length.
using Instrument = std::function<Signal(float hz, float seconds, float velocity, Rng& rng)>;

struct Track {
  Instrument instrument;
  std::vector<Note> notes;
  float gain = 1;
  float pan = 0;  // -1 left .. 1 right
};

// Mixes tracks into a loop of `beats` at `bpm`; sound ringing past the loop's end wraps to its
// start, so the loop plays on seamlessly.
Stereo Sequence(const std::vector<Track>& tracks, float bpm, float beats, uint64_t seed);

}  // namespace vz::sfx
