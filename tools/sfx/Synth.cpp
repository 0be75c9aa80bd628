// Oscillators, filters, envelopes, mixing and the sequencer of the sound synthesiser.
#include "tools/sfx/Synth.h"

#include <algorithm>

namespace vz::sfx {
namespace {

// Residual that rounds off a step at phase 0 (PolyBLEP).
float Blep(double t, double dt) {
  // Just after the step, t is rescaled to 0..1 and the residual climbs from -1 back to 0 within
  // one sample.
  if (t < dt) {
    t /= dt;
    return float(t + t - t * t - 1.0);
  }
  // In the last sample before the wrap, t becomes -1..0 and the residual grows from 0 to 1, so it
  // jumps from 1 to -1 across the step itself.
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return float(t * t + t + t + 1.0);
  }
  return 0;
}

}  // namespace

float Osc::Next(float freq, float duty) {
  // At most half a cycle per sample, so the single subtraction below is enough to keep the phase
  // under 1.
  double dt = std::clamp(double(freq) / kRate, 0.0, 0.5);
  double p = phase_;
  float out = 0;
  switch (wave_) {
    case Wave::Sine:
      out = float(std::sin(2.0 * double(kPi) * p));
      break;
    case Wave::Saw:
      // The saw drops by 2 at the wrap, hence the minus: just before it 1 - 1 = 0, just after it
      // -1 + 1 = 0, and the edge passes through the middle.
      out = float(2.0 * p - 1.0) - Blep(p, dt);
      break;
    case Wave::Triangle:
      out = float(1.0 - 4.0 * std::abs(p - 0.5));
      break;  // soft enough not to alias
    case Wave::Square: {
      double d = std::clamp(double(duty), 0.05, 0.95);
      // The wave rises at phase 0 and falls at d. The fmod shifts the phase so that the falling
      // edge also lands on 0, where Blep expects it: with d = 0.25, p = 0.25 gives 0.
      out = (p < d ? 1.0f : -1.0f) + Blep(p, dt) - Blep(std::fmod(p + 1.0 - d, 1.0), dt);
      break;
    }
  }
  phase_ += dt;
  if (phase_ >= 1.0) phase_ -= 1.0;
  return out;
}

float Svf::Process(float x, float cutoff, float q) {
  // Staying at or below 0.45 of the sample rate keeps the tangent's argument short of pi/2, where
  // it would blow up.
  float fc = std::clamp(cutoff, 10.0f, kRate * 0.45f);
  float g = std::tan(kPi * fc / kRate);
  float k = 1.0f / std::max(q, 0.05f);
  float a1 = 1.0f / (1.0f + g * (g + k));
  float a2 = g * a1;
  float a3 = g * a2;
  float v3 = x - ic2_;
  float v1 = a1 * ic1_ + a2 * v3;
  float v2 = ic2_ + a2 * ic1_ + a3 * v3;
  // Both integrator states advance only after v1 and v2 have been worked out from the old ones;
  // updating ic1_ earlier would corrupt v2.
  ic1_ = 2 * v1 - ic1_;
  ic2_ = 2 * v2 - ic2_;
  switch (mode_) {
    case Low:
      return v2;
    case Band:
      // Not scaled by k, so the gain at the cutoff is about q and a sharper band also comes out
      // louder.
      return v1;
    case High:
      return x - k * v1 - v2;
    case Notch:
      return x - k * v1;
  }
  return v2;
}

float OnePole::Low(float x, float cutoff) {
  // The share of the remaining distance covered in one sample. It never exceeds 1, so the output
  // cannot overshoot its input however high the cutoff.
  float a = 1.0f - std::exp(-2.0f * kPi * std::max(cutoff, 1.0f) / kRate);
  z_ += a * (x - z_);
  return z_;
}

// Points must be given in ascending time. Before the first point its value holds, and an envelope
// without points is silent.
float Env::At(float t) const {
  if (pts_.empty()) return 0;
  if (t <= pts_.front().first) return pts_.front().second;
  for (size_t i = 1; i < pts_.size(); ++i) {
    // Strictly less, so where two points share a time the later one wins from that moment on,
    // which allows instant jumps.
    if (t < pts_[i].first) {
      auto [t0, v0] = pts_[i - 1];
      auto [t1, v1] = pts_[i];
      float u = t1 > t0 ? (t - t0) / (t1 - t0) : 1.0f;
      return v0 + (v1 - v0) * u;
    }
  }
  return pts_.back().second;
}

Signal Render(float seconds, const std::function<float(float t)>& fn) {
  Signal s(Samples(seconds));
  // Time comes from the index rather than a running sum, so rounding does not build up. fn runs
  // once per sample in order, so it may keep oscillator or filter state between calls.
  for (size_t i = 0; i < s.size(); ++i) s[i] = fn(float(i) / kRate);
  return s;
}

void MixInto(Signal& dst, const Signal& src, float at, float gain) {
  size_t off = Samples(std::max(at, 0.0f));
  if (dst.size() < off + src.size()) dst.resize(off + src.size(), 0.0f);
  for (size_t i = 0; i < src.size(); ++i) dst[off + i] += src[i] * gain;
}

float Peak(const Signal& s) {
  float p = 0;
  for (float v : s) p = std::max(p, std::abs(v));
  return p;
}

void Normalize(Signal& s, float peak) {
  float p = Peak(s);
  // Silence stays as it is, since there is no gain that could raise it to the peak.
  if (p <= 0) return;
  float g = peak / p;
  for (float& v : s) v *= g;
}

void Declick(Signal& s, float fadeIn, float fadeOut) {
  size_t in = std::min(Samples(fadeIn), s.size());
  size_t out = std::min(Samples(fadeOut), s.size());
  // The outermost sample at each faded end is multiplied by 0. A fade of zero length skips its
  // loop and leaves that end untouched.
  for (size_t i = 0; i < in; ++i) s[i] *= float(i) / float(in);
  for (size_t i = 0; i < out; ++i) s[s.size() - 1 - i] *= float(i) / float(out);
}

void MakeLoop(Signal& s, float loopSeconds, float crossfade) {
  size_t n = Samples(loopSeconds);
  size_t x = std::min(Samples(crossfade), n);
  // Input without enough overhang is padded with silence, so the start then merely fades in.
  if (s.size() < n + x) s.resize(n + x, 0.0f);
  // Equal-power: the start fades in as the overhang past the end fades out.
  for (size_t i = 0; i < x; ++i) {
    float u = (float(i) + 0.5f) / float(x);
    float in = std::sin(0.5f * kPi * u), out = std::cos(0.5f * kPi * u);
    // At i = 0 nearly all of the sound comes from s[n], the natural successor of s[n - 1], which
    // is why the jump from end to start is not heard.
    s[i] = s[i] * in + s[n + i] * out;
  }
  s.resize(n);
}

void Echo(Signal& s, float delay, float feedback, float mix) {
  size_t d = std::max<size_t>(1, Samples(delay));
  Signal wet(s.size(), 0.0f);
  // Reading wet as well as s feeds each repeat into the next: with feedback 0.5 the repeats have
  // gains 0.5, 0.25, 0.125, before mix. The signal is not lengthened, so repeats past its end are
  // lost.
  for (size_t i = d; i < s.size(); ++i) wet[i] = (s[i - d] + wet[i - d]) * feedback;
  for (size_t i = 0; i < s.size(); ++i) s[i] += wet[i] * mix;
}

float SoftClip(float x) { return std::tanh(x); }

Stereo Sequence(const std::vector<Track>& tracks, float bpm, float beats, uint64_t seed) {
  float spb = 60.0f / bpm;
  size_t n = Samples(beats * spb);
  Stereo out{Signal(n, 0.0f), Signal(n, 0.0f)};
  // One generator serves all tracks in order, so adding or moving a note can change the noise of
  // the notes rendered after it.
  Rng rng(seed);
  for (const Track& tr : tracks) {
    // Maps pan -1..1 to 0..pi/2. The centre gives cos = sin = 0.707, so the total power stays the
    // same across the pan range.
    float angle = (std::clamp(tr.pan, -1.0f, 1.0f) + 1.0f) * 0.25f * kPi;
    float gl = std::cos(angle) * tr.gain, gr = std::sin(angle) * tr.gain;
    for (const Note& note : tr.notes) {
      Signal v = tr.instrument(MidiHz(note.midi), note.beats * spb, note.velocity, rng);
      Declick(v, 0, 0.005f);  // a note cut off while ringing would click on every beat
      size_t off = Samples(note.beat * spb);
      for (size_t i = 0; i < v.size(); ++i) {
        // Wraps as often as needed: with n = 88200 and off = 88000, sample 300 of the note lands
        // on 100.
        size_t j = (off + i) % n;
        out.l[j] += v[i] * gl;
        out.r[j] += v[i] * gr;
      }
    }
  }
  return out;
}

}  // namespace vz::sfx
