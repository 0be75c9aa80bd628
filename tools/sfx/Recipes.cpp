// The recipe of every game sound: effects, voices, loops; the music lives in Music.cpp.
//
// Sections: helpers, interface, combat, powers, hero and enemy voices, movement, vehicles, world,
// city ambience, jingles, the table, rendering.
#include "tools/sfx/Recipes.h"

#include <algorithm>

namespace vz::sfx {

// Synthesises the game's sounds from oscillators, noise and filters and turns them into 16-bit
// clips. A table ties each sound's name to its length, loop flag, channel layout, peak level and
// the function that makes it; FindRecipe looks a name up, and RenderClip calls the function, fits
// the result to the table's length, sets its level and packs the samples. The makers layer short
// Signals at offsets in seconds, with noise drawn from generators seeded by fixed numbers. A mono
// sound leaves its right channel empty, and RenderClip relies on that. Looped sounds are rendered
// longer than needed and folded by MakeLoop, so the length given there must match the table.
Stereo MakeHustle();
Stereo MakeMenuMusic();

namespace {

// ---------------------------------------------------------------- helpers

Stereo Mono(Signal s) { return {std::move(s), {}}; }

// Fades the last 15 ms: a part cut off while still ringing would click.
Signal Tail(Signal s) {
  Declick(s, 0, 0.015f);
  return s;
}

// A descending sine "body" thump, the weight of every hit.
Signal Thump(float seconds, float fromHz, float toHz, float sweepTau, float tau, float drive = 1) {
  Osc o(Wave::Sine);
  return Tail(Render(seconds, [&](float t) {
    // The pitch falls exponentially from fromHz to toHz. With Punch's 170, 45 and 0.03 it has
    // reached about 91 Hz after 30 ms.
    float f = toHz + (fromHz - toHz) * std::exp(-t / sweepTau);
    // The envelope goes into the soft clip with the tone, so a drive above 1 squashes the loud
    // start most and the thump grows cleaner as it fades.
    return SoftClip(o.Next(f) * Strike(t, 0.002f, tau) * drive);
  }));
}

// Filtered noise under an envelope; cutoff(t) and amp(t) shape it.
Signal Noise(float seconds, uint64_t seed, Svf::Mode mode, const std::function<float(float)>& cutoff, float q,
             const std::function<float(float)>& amp) {
  Rng rng(seed);
  Svf f(mode);
  // Both functions are called once for each sample with the time in seconds, so they can sweep
  // freely; the filter keeps its state between calls.
  return Tail(Render(seconds, [&](float t) { return f.Process(rng.Bipolar(), cutoff(t), q) * amp(t); }));
}

// Struck metal: inharmonic partials, the higher ones dying first.
Signal Metal(float seconds, std::initializer_list<float> partials, float tau, float vibrato = 0) {
  // One oscillator for each partial, because each has to keep its own phase.
  std::vector<Osc> osc(partials.size());
  std::vector<float> fr(partials);
  return Tail(Render(seconds, [&](float t) {
    float s = 0;
    for (size_t k = 0; k < fr.size(); ++k) {
      float f = fr[k] * (1 + vibrato * std::sin(2 * kPi * 7 * t));
      // Partial k decays in tau / (1 + k/2) and has the level 1 / (k + 1): the third one, k = 2,
      // lasts half as long as the first and is a third as loud.
      s += osc[k].Next(f) * Strike(t, 0.001f, tau / (1 + 0.5f * float(k))) / float(k + 1);
    }
    return s;
  }));
}

// A bell-like chime: fundamental plus the bright partial of a small bell.
Signal Chime(float hz, float seconds, float tau) {
  Osc a, b, c;
  return Tail(Render(seconds, [&](float t) {
    float e = Strike(t, 0.002f, tau);
    // The upper partials are shaped twice, by their own short strikes and by the common envelope
    // e, so the ring soon narrows to the fundamental.
    return (a.Next(hz) + 0.35f * b.Next(hz * 2.76f) * Strike(t, 0.001f, tau * 0.4f) +
            0.2f * c.Next(hz * 5.4f) * Strike(t, 0.001f, tau * 0.2f)) *
           e;
  }));
}

// A simple beep with soft edges.
Signal Beep(float hz, float seconds, Wave w = Wave::Sine, float brightness = 0.2f) {
  Osc o(w), h(Wave::Sine);
  return Render(seconds, [&](float t) {
    // The smallest of three ramps wins: 4 ms up, full level, 20 ms down. The max below keeps a
    // last sample that rounds past the end from going negative.
    float e = std::min({1.0f, t / 0.004f, (seconds - t) / 0.02f});
    return (o.Next(hz) + brightness * h.Next(hz * 2)) * std::max(e, 0.0f);
  });
}

// The three resonance frequencies in Hz that make a buzz sound like a particular vowel.
struct Formants {
  float f1, f2, f3;
};
constexpr Formants kA{800, 1250, 2600}, kE{530, 1850, 2500}, kU{380, 850, 2300}, kUh{620, 1100, 2450};

// Blends two vowels; u = 0 gives a and u = 1 gives b. Vocal moves u from start to end, so the
// mouth seems to change shape during the sound.
Formants Lerp(Formants a, Formants b, float u) {
  return {a.f1 + (b.f1 - a.f1) * u, a.f2 + (b.f2 - a.f2) * u, a.f3 + (b.f3 - a.f3) * u};
}

// A voiced exclamation: a buzzing glottal source through three vowel formants, with breath ("h")
// at the onset and a little roughness, the way grunts and shouts sound.
Signal Vocal(float seconds, uint64_t seed, const Env& pitch, Formants from, Formants to, const Env& amp, float breath = 0.15f,
             float rough = 0.2f) {
  // A single generator feeds both the pitch jitter and the breath, with two draws for each sample.
  // Adding or moving a draw changes the character of each voice made here.
  Rng rng(seed);
  Osc glottis(Wave::Saw);
  Svf b1(Svf::Band), b2(Svf::Band), b3(Svf::Band), hiss(Svf::Band);
  OnePole jitter, tilt, dark;
  return Render(seconds, [&](float t) {
    float u = std::clamp(t / seconds, 0.0f, 1.0f);
    Formants f = Lerp(from, to, u);
    float jit = jitter.Low(rng.Bipolar(), 30) * 6 * rough;
    // The jitter is slow noise scaled by `rough`, so at rough = 0 the pitch follows the envelope
    // exactly.
    float src = tilt.Low(glottis.Next(pitch.At(t) * (1 + jit * 0.05f)), 3000);
    float breathAmt = breath + 0.5f * std::exp(-t / 0.025f);
    float n = rng.Bipolar();
    // The voice starts at half strength while the breath starts 0.5 above its resting level, and
    // both settle within a few hundredths of a second. That order is what makes the onset sound
    // like an h.
    float voiced = src * (1 - 0.5f * std::exp(-t / 0.03f));
    float x = voiced + n * breathAmt * 0.3f;
    // The filters run side by side on the same input. Higher formants are narrower and weaker, so
    // the first two decide which vowel is heard.
    float y = b1.Process(x, f.f1, 5) + 0.6f * b2.Process(x, f.f2, 7) + 0.3f * b3.Process(x, f.f3, 9);
    y += hiss.Process(n, 2500, 1.2f) * breathAmt * 0.25f;
    float growl = 1 + rough * std::sin(2 * kPi * 38 * t);
    // The amplitude envelope comes last, after the distortion, and no fade is added here. Callers
    // therefore pass envelopes that reach 0 at the sound's length.
    return dark.Low(SoftClip(y * 2.5f * growl), 4500) * amp.At(t);
  });
}

// ---------------------------------------------------------------- interface

Stereo Click() {
  Rng rng(11);
  Osc o;
  Svf hp(Svf::High);
  return Mono(Render(0.08f, [&](float t) {
    // The tone slides from 1500 to 1100 Hz over the 80 ms, though its short decay makes most of it
    // inaudible by then.
    float tone = o.Next(1500 - 400 * t / 0.08f) * Strike(t, 0.0005f, 0.012f);
    float tick = hp.Process(rng.Bipolar(), 3000) * Strike(t, 0.0002f, 0.003f);
    return tone * 0.8f + tick * 0.6f;
  }));
}

Stereo Bonus() {
  // The signal starts empty and is lengthened by what is mixed in. The second note is a fifth
  // above the first and ends at 0.08 + 0.42 = 0.5 s, inside the 0.55 s of the table.
  Signal s;
  MixInto(s, Chime(MidiHz(88), 0.45f, 0.12f), 0.0f, 0.8f);   // E6
  MixInto(s, Chime(MidiHz(95), 0.42f, 0.15f), 0.08f, 0.7f);  // B6
  return Mono(std::move(s));
}

// The order of the pitches carries the meaning: the table passes 660 then 990 for opening, and the
// reverse for closing.
Stereo UiBlips(float first, float second) {
  Signal s;
  Osc a, b;
  MixInto(s, Render(0.1f, [&](float t) { return a.Next(first) * Strike(t, 0.003f, 0.035f); }), 0.0f, 0.7f);
  MixInto(s, Render(0.15f, [&](float t) { return b.Next(second) * Strike(t, 0.003f, 0.05f); }), 0.07f, 0.7f);
  return Mono(std::move(s));
}

Stereo CountdownBeep() { return Mono(Beep(880, 0.2f, Wave::Sine, 0.25f)); }

Stereo CountdownGo() {
  // An octave above CountdownBeep and longer, so the last signal stands out from the count.
  Signal s = Beep(1760, 0.55f, Wave::Sine, 0.3f);
  for (size_t i = 0; i < s.size(); ++i) s[i] *= std::exp(-float(i) / kRate / 0.3f);
  return Mono(std::move(s));
}

// ---------------------------------------------------------------- combat

Stereo Punch() {
  Signal s = Thump(0.3f, 170, 45, 0.03f, 0.07f, 1.5f);
  MixInto(s,
          Noise(
              0.06f, 21, Svf::Low, [](float) { return 2500.0f; }, 0.7f, [](float t) { return Strike(t, 0.001f, 0.015f); }),
          0, 0.8f);
  return Mono(std::move(s));
}

Stereo Whoosh() {
  Env cut{{0, 500}, {0.2f, 2200}, {0.45f, 700}};
  Env amp{{0, 0}, {0.18f, 1}, {0.45f, 0}};
  return Mono(Noise(
      0.45f, 22, Svf::Band, [&](float t) { return cut.At(t); }, 1.5f,
      [&](float t) {
        float a = amp.At(t);
        // Squaring the envelope softens both ends: half way up, 0.5 becomes 0.25, and the swell
        // seems to rush past.
        return a * a;
      }));
}

// Built like Punch, but the thump is higher and shorter and the noise is high-passed, so it snaps
// where Punch thuds.
Stereo Hit() {
  Signal s = Thump(0.25f, 240, 90, 0.02f, 0.05f, 1.2f);
  MixInto(s,
          Noise(
              0.08f, 23, Svf::High, [](float) { return 800.0f; }, 0.7f, [](float t) { return Strike(t, 0.0005f, 0.02f); }),
          0, 0.9f);
  return Mono(std::move(s));
}

Stereo Impact() {
  Signal s = Thump(0.6f, 100, 35, 0.05f, 0.18f, 2.0f);
  MixInto(s,
          Noise(
              0.3f, 24, Svf::Low, [](float t) { return 300 + 2700 * std::exp(-t / 0.05f); }, 0.8f,
              [](float t) { return Strike(t, 0.001f, 0.08f); }),
          0, 0.9f);
  Rng rng(25);
  // Seven bits of debris, each with its own noise seed so that they don't sound like one click
  // repeated. The latest can start at 0.4 s and last 0.03 s, well within the 0.6 s.
  for (int i = 0; i < 7; ++i) {
    float at = rng.Range(0.05f, 0.4f);
    MixInto(s,
            Noise(
                0.03f, 100 + uint64_t(i), Svf::Band, [](float) { return 2500.0f; }, 2.0f,
                [](float t) { return Strike(t, 0.0005f, 0.006f); }),
            at, rng.Range(0.1f, 0.3f));
  }
  return Mono(std::move(s));
}

// A separate function from the drum of the same name in Music.cpp; both are in unnamed namespaces,
// so they don't clash. The leg's swish lasts 0.12 s and the blow lands at 0.09 s, before the swish
// is over.
Stereo Kick() {
  Signal s = Noise(
      0.12f, 26, Svf::Band, [](float t) { return 900 + 6000 * t; }, 1.3f,
      [](float t) { return std::sin(kPi * std::min(t / 0.12f, 1.0f)) * 0.6f; });
  MixInto(s, Thump(0.26f, 140, 50, 0.02f, 0.06f, 1.5f), 0.09f);
  MixInto(s,
          Noise(
              0.05f, 27, Svf::Low, [](float) { return 1800.0f; }, 0.7f, [](float t) { return Strike(t, 0.001f, 0.02f); }),
          0.09f, 0.7f);
  return Mono(std::move(s));
}

Stereo SwordSlash() {
  Env cut{{0, 3000}, {0.08f, 7000}, {0.3f, 2000}};
  Signal s = Noise(
      0.3f, 31, Svf::Band, [&](float t) { return cut.At(t); }, 1.8f, [](float t) { return Strike(t, 0.04f, 0.06f); });
  // The ring of the blade enters at 0.05 s and runs 0.45 s, ending exactly at the table's 0.5 s. A
  // longer ring would be cut there.
  MixInto(s, Metal(0.45f, {2380, 3710, 5230, 6890}, 0.22f), 0.05f, 0.35f);
  return Mono(std::move(s));
}

Stereo HammerSmash() {
  // The strongest drive used here flattens the blow; the last layer, noise under 200 Hz with a
  // slow decay, leaves the ground shaking after it.
  Signal s = Thump(1.0f, 80, 30, 0.06f, 0.25f, 3.0f);
  MixInto(s, Metal(0.9f, {440, 1190, 2230, 3100}, 0.4f), 0.0f, 0.45f);
  MixInto(s,
          Noise(
              0.4f, 32, Svf::Low, [](float t) { return 400 + 3600 * std::exp(-t / 0.06f); }, 0.9f,
              [](float t) { return Strike(t, 0.001f, 0.12f); }),
          0, 0.9f);
  MixInto(s,
          Noise(
              1.0f, 33, Svf::Low, [](float) { return 200.0f; }, 0.7f, [](float t) { return Strike(t, 0.01f, 0.3f); }),
          0, 1.2f);
  return Mono(std::move(s));
}

// ---------------------------------------------------------------- powers

Stereo ShieldThrow() {
  // The noise is also pulsed 14 times a second, between a tenth and the whole of its level, which
  // gives the whirr of something spinning.
  Env cut{{0, 900}, {0.35f, 1600}, {0.8f, 700}};
  Env amp{{0, 0}, {0.1f, 1}, {0.55f, 0.7f}, {0.8f, 0}};
  Signal s = Noise(
      0.8f, 41, Svf::Band, [&](float t) { return cut.At(t); }, 2.0f,
      [&](float t) { return amp.At(t) * (0.55f + 0.45f * std::sin(2 * kPi * 14 * t)); });
  MixInto(s, Metal(0.6f, {900, 1500, 2600}, 0.3f, 0.004f), 0, 0.5f);
  return Mono(std::move(s));
}

Stereo WebShot() {
  Osc o;
  Signal s = Render(0.35f, [&](float t) {
    // The pitch falls from 2400 Hz towards 250 Hz within a few hundredths of a second, the twang
    // of the line leaving; the dull slap at 0.12 s is it landing.
    float f = 250 + 2150 * std::exp(-t / 0.04f);
    return o.Next(f) * Strike(t, 0.001f, 0.06f);
  });
  MixInto(
      s,
      Noise(
          0.2f, 42, Svf::Band, [](float t) { return 4000 - 8000 * t; }, 1.2f, [](float t) { return Strike(t, 0.001f, 0.05f); }),
      0, 0.7f);
  MixInto(s,
          Noise(
              0.1f, 43, Svf::Low, [](float) { return 1200.0f; }, 0.7f, [](float t) { return Strike(t, 0.002f, 0.025f); }),
          0.12f, 0.4f);
  return Mono(std::move(s));
}

Stereo Fire() {
  // The crackles have a generator of their own, so changing their number or placing leaves the
  // roar as it was.
  Rng rng(44), crackles(45);
  Svf roarF(Svf::Low);
  OnePole flicker;
  Signal s = Render(1.5f, [&](float t) {
    // The cutoff opens from 200 to 1500 Hz in 0.15 s, then after 0.3 s sinks by 500 Hz a second,
    // to 900 Hz at the end. The floor of 300 used below therefore matters only in the first
    // hundredth of a second.
    float cut = 200 + 1300 * std::min(t / 0.15f, 1.0f) - 500 * std::max(0.0f, t - 0.3f);
    float flick = 0.7f + 0.6f * flicker.Low(rng.Bipolar(), 8) * 4;
    float env = std::min(t / 0.05f, 1.0f) * std::clamp((1.5f - t) / 0.5f, 0.0f, 1.0f);
    return roarF.Process(rng.Bipolar(), std::max(cut, 300.0f), 0.8f) * flick * env * 1.4f;
  });
  for (int i = 0; i < 35; ++i) {
    float at = crackles.Range(0.03f, 1.3f);
    MixInto(s,
            Noise(
                0.02f, 200 + uint64_t(i), Svf::High, [](float) { return 2500.0f; }, 0.8f,
                [](float t) { return Strike(t, 0.0003f, 0.003f); }),
            at, crackles.Range(0.15f, 0.5f));
  }
  return Mono(std::move(s));
}

Stereo Thunder() {
  // The crack is brief; the roll is what is heard, a low rumble swelling and fading unevenly.
  Signal s = Noise(
      0.5f, 51, Svf::High, [](float) { return 1500.0f; }, 0.7f, [](float t) { return Strike(t, 0.001f, 0.04f) * 0.5f; });
  MixInto(s,
          Noise(
              1.2f, 52, Svf::Band, [](float) { return 900.0f; }, 0.8f, [](float t) { return Strike(t, 0.002f, 0.25f); }),
          0, 0.5f);
  Rng rng(53);
  OnePole slow, slow2, dark;
  Svf rumble(Svf::Low), body(Svf::Band);
  Signal roll = Tail(Render(2.95f, [&](float t) {
    // Noise filtered down to a few hertz is very faint, hence the large factor; the clamp keeps
    // the swell between 0.1 and 1.8, so the roll never stops or jumps out.
    float mod = std::clamp(0.6f + slow.Low(rng.Bipolar(), 4) * 7, 0.1f, 1.8f);
    float mod2 = std::clamp(0.5f + slow2.Low(rng.Bipolar(), 3) * 7, 0.0f, 1.5f);
    float n = rng.Bipolar();
    // Both filters get the same noise sample, so the upper band colours the rumble and doesn't
    // sound like a second source.
    float rolled = rumble.Process(n, 260, 0.9f) * 4.0f * mod + body.Process(n, 450, 1.0f) * 1.2f * mod2;
    return dark.Low(rolled, 1200) * Strike(t, 0.08f, 0.8f);  // distance takes the highs off the roll
  }));
  MixInto(s, roll, 0.03f);
  return Mono(std::move(s));
}

Stereo Explosion() {
  Signal s = Thump(2.2f, 60, 28, 0.1f, 0.4f, 2.5f);
  MixInto(s,
          Noise(
              2.2f, 61, Svf::Low, [](float t) { return 200 + 4800 * std::exp(-t / 0.25f); }, 0.9f,
              [](float t) { return Strike(t, 0.002f, 0.45f); }),
          0, 1.4f);
  Rng rng(62);
  for (int i = 0; i < 20; ++i) {
    // The product of two random numbers leans towards zero, so debris gathers early: the average
    // start is about 0.48 s, although the latest possible is 1.6 s.
    float at = 0.1f + rng.Uniform() * rng.Uniform() * 1.5f;
    MixInto(s,
            Noise(
                0.03f, 300 + uint64_t(i), Svf::Band, [](float) { return 1800.0f; }, 1.5f,
                [](float t) { return Strike(t, 0.0005f, 0.008f); }),
            at, rng.Range(0.1f, 0.3f));
  }
  // Clipping the whole mix, and not each layer, makes the blast press down the debris that falls
  // under it.
  for (float& v : s) v = SoftClip(v * 1.3f);
  return Mono(std::move(s));
}

Stereo MagicCast() {
  Signal s = Noise(
      0.8f, 71, Svf::Band, [](float t) { return 800 + 4000 * t; }, 3.0f,
      [](float t) { return std::sin(kPi * std::min(t / 0.8f, 1.0f)) * 0.5f; });
  Rng rng(72);
  for (int i = 0; i < 9; ++i) {
    float f0 = rng.Range(800, 2000), at = rng.Range(0, 0.45f);
    // A new oscillator for each sparkle, used up within this pass. Its pitch climbs to about one
    // and a half times f0 over the 0.35 s.
    Osc o;
    MixInto(s, Render(0.35f, [&](float t) { return o.Next(f0 * (1 + 1.5f * t)) * Strike(t, 0.02f, 0.1f); }), at, 0.25f);
  }
  MixInto(s, Chime(MidiHz(96), 0.4f, 0.12f), 0.45f, 0.35f);
  return Mono(std::move(s));
}

Stereo RobotTransform() {
  Osc servo(Wave::Saw);
  Svf bp(Svf::Band);
  Signal s = Render(1.3f, [&](float t) {
    float f = 180 + 720 * (t / 1.3f) + 40 * std::sin(2 * kPi * 3 * t);
    float env = std::min(t / 0.1f, 1.0f) * std::clamp((1.3f - t) / 0.15f, 0.0f, 1.0f);
    // The band filter follows the motor at three times its pitch, so the whine stays equally
    // bright while it climbs; the 22 Hz flutter adds the gears.
    return bp.Process(servo.Next(f), f * 3, 2.0f) * env * (0.7f + 0.3f * std::sin(2 * kPi * 22 * t));
  });
  // Four parts locking into place. The last, at 1.25 s, comes just ahead of the chord at 1.3 s and
  // leads into it.
  for (float at : {0.25f, 0.6f, 0.95f, 1.25f}) {
    MixInto(s, Metal(0.3f, {620, 1480, 2710}, 0.08f), at, 0.6f);
    MixInto(s, Thump(0.15f, 200, 80, 0.01f, 0.03f), at, 0.6f);
  }
  Osc a(Wave::Square), b(Wave::Square), c(Wave::Saw);
  Svf lp(Svf::Low);
  MixInto(s,
          Render(0.5f,
                 [&](float t) {
                   // The three notes, a root, its fifth and its octave, glide up together by a
                   // quarter over the half second, so the chord stays in tune with itself.
                   float rise = 1 + 0.5f * t;
                   float x = a.Next(MidiHz(57) * rise, 0.3f) + b.Next(MidiHz(64) * rise, 0.3f) + c.Next(MidiHz(69) * rise);
                   return lp.Process(x, 800 + 5000 * t, 1.0f) * Strike(t, 0.04f, 0.25f) * 0.5f;
                 }),
          1.3f);
  return Mono(std::move(s));
}

Stereo RobotJet() {
  Rng rng(81);
  Svf roar(Svf::Low), hiss(Svf::High), hum(Svf::Low);
  Osc tone(Wave::Saw);
  Signal s = Render(2.2f, [&](float t) {
    float n = rng.Bipolar();
    // One sway a second makes two whole cycles in the 2 s loop, and the 90 Hz tone makes 180, so
    // both meet themselves at the seam. Only the noise needs the cross-fade.
    float sway = 0.85f + 0.15f * std::sin(2 * kPi * 1.0f * t);
    return roar.Process(n, 700, 0.8f) * 1.2f * sway + hiss.Process(n, 4000, 0.7f) * 0.25f +
           hum.Process(tone.Next(90), 300, 0.8f) * 0.2f;
  });
  // The 2.2 s rendered are the 2 s loop and the 0.2 s that are blended over the seam.
  MakeLoop(s, 2.0f, 0.2f);
  return Mono(std::move(s));
}

// ---------------------------------------------------------------- voices

Stereo HeroAttack(int step) {
  // For steps 0, 1 and 2 the shout starts at 210, 230 and 250 Hz and lasts 0.28, 0.33 and 0.38 s.
  // Those lengths are repeated in the table and have to change together.
  float p0 = 210 + 20 * float(step), p1 = 175 + 10 * float(step), len = 0.28f + 0.05f * float(step);
  Formants start = step == 1 ? kE : kA;
  return Mono(Vocal(len, 90 + uint64_t(step), Env{{0, p0}, {len, p1}}, start, kA,
                    Env{{0, 0}, {0.02f, 1}, {len * 0.6f, 0.8f}, {len, 0}}, 0.2f, 0.15f));
}

Stereo HeroHurt() {
  return Mono(
      Vocal(0.4f, 95, Env{{0, 200}, {0.4f, 145}}, kU, kUh, Env{{0, 0}, {0.02f, 1}, {0.25f, 0.7f}, {0.4f, 0}}, 0.2f, 0.35f));
}

// Enemies are voiced from about 130 Hz downwards with more roughness, against some 200 Hz for the
// hero, so the two can be told apart in a fight.
Stereo EnemyGrunt() {
  return Mono(
      Vocal(0.45f, 96, Env{{0, 125}, {0.45f, 95}}, kUh, kA, Env{{0, 0}, {0.03f, 1}, {0.3f, 0.7f}, {0.45f, 0}}, 0.2f, 0.45f));
}

Stereo EnemyHurt() {
  return Mono(
      Vocal(0.4f, 97, Env{{0, 135}, {0.4f, 92}}, kUh, kU, Env{{0, 0}, {0.02f, 1}, {0.22f, 0.6f}, {0.4f, 0}}, 0.25f, 0.5f));
}

Stereo Death() {
  Signal s = Vocal(0.95f, 98, Env{{0, 165}, {0.95f, 80}}, kA, kU, Env{{0, 0}, {0.04f, 1}, {0.6f, 0.6f}, {0.95f, 0}}, 0.25f, 0.4f);
  // The body hits the ground at 1 s, just after the voice has run out at 0.95 s, and the thump's
  // 0.4 s bring the total to the table's 1.4 s.
  MixInto(s, Thump(0.4f, 110, 45, 0.03f, 0.09f, 2.0f), 1.0f);
  MixInto(s,
          Noise(
              0.2f, 99, Svf::Low, [](float) { return 900.0f; }, 0.7f, [](float t) { return Strike(t, 0.002f, 0.04f); }),
          1.0f, 0.6f);
  return Mono(std::move(s));
}

// ---------------------------------------------------------------- movement

Stereo Footstep() {
  Signal s = Thump(0.18f, 95, 60, 0.02f, 0.03f, 1.0f);
  MixInto(s,
          Noise(
              0.08f, 101, Svf::Low, [](float) { return 900.0f; }, 0.7f, [](float t) { return Strike(t, 0.001f, 0.02f); }),
          0, 0.7f);
  MixInto(s,
          Noise(
              0.03f, 102, Svf::High, [](float) { return 3000.0f; }, 0.7f, [](float t) { return Strike(t, 0.001f, 0.008f); }),
          0.005f, 0.25f);
  return Mono(std::move(s));
}

// A shoe on pavement: the heel's dull thump, the sole's scuff, the toe's tick. Each variant has its
// own noise, pitch and heel-to-toe gap, so a walk never repeats one sample.
Stereo Step(int variant) {
  Rng rng(1000 + uint64_t(variant));
  // The draws happen in this order, and the later ones follow on from them, so inserting one here
  // alters all the variants.
  float heel = rng.Range(78, 105), gap = rng.Range(0.028f, 0.05f), grit = rng.Range(1800, 2900);
  Signal s = Thump(0.2f, heel * 1.5f, heel * 0.7f, 0.012f, rng.Range(0.022f, 0.032f), 1.2f);
  MixInto(s,
          Noise(
              0.07f, 1100 + uint64_t(variant), Svf::Low, [](float) { return 1100.0f; }, 0.7f,
              [](float t) { return Strike(t, 0.001f, 0.015f); }),
          0, 0.6f);
  MixInto(s,
          Noise(
              0.09f, 1200 + uint64_t(variant), Svf::Band, [=](float t) { return grit - 3000 * t; }, 1.2f,
              [](float t) { return Strike(t, 0.004f, 0.025f); }),
          0.004f, rng.Range(0.25f, 0.4f));
  // The toe is a smaller, higher thump that starts `gap` seconds after the heel, between 28 and 50
  // ms, together with the tick mixed in below.
  MixInto(s, Thump(0.08f, heel * 2.2f, heel * 1.2f, 0.006f, 0.012f), gap, rng.Range(0.3f, 0.45f));
  MixInto(s,
          Noise(
              0.02f, 1300 + uint64_t(variant), Svf::High, [](float) { return 4000.0f; }, 0.7f,
              [](float t) { return Strike(t, 0.0005f, 0.004f); }),
          gap, 0.2f);
  return Mono(std::move(s));
}

// Both feet back on the ground after a jump: a heavier thump with grit and a little cloth.
Stereo Land() {
  Signal s = Thump(0.35f, 150, 50, 0.02f, 0.06f, 1.6f);
  MixInto(s,
          Noise(
              0.2f, 1401, Svf::Low, [](float t) { return 600 + 2400 * std::exp(-t / 0.03f); }, 0.8f,
              [](float t) { return Strike(t, 0.001f, 0.04f); }),
          0, 0.8f);
  // Reuses a footstep, taking its left channel because that is where a mono sound lives. Variant 7
  // is not one of the four in the table, so a landing doesn't repeat a step heard in the walk.
  MixInto(s, Step(7).l, 0.018f, 0.5f);
  MixInto(s,
          Noise(
              0.15f, 1402, Svf::Band, [](float) { return 1400.0f; }, 1.0f, [](float t) { return Strike(t, 0.01f, 0.05f); }),
          0.01f, 0.25f);
  return Mono(std::move(s));
}

Stereo Jump() {
  Env amp{{0, 0}, {0.05f, 1}, {0.32f, 0}};
  Signal s = Noise(
      0.35f, 111, Svf::Band, [](float t) { return 800 + 3000 * t; }, 1.4f, [&](float t) { return amp.At(t) * 0.8f; });
  Osc o;
  // A quiet tone rising from 180 to 320 Hz under the noise gives the jump its sense of going up.
  MixInto(s, Render(0.2f, [&](float t) { return o.Next(180 + 700 * t) * Strike(t, 0.01f, 0.06f); }), 0, 0.35f);
  MixInto(s, Thump(0.1f, 120, 60, 0.01f, 0.02f), 0, 0.4f);
  return Mono(std::move(s));
}

Stereo Roll() {
  Signal s = Noise(
      0.6f, 121, Svf::Band, [](float) { return 1200.0f; }, 1.0f,
      [](float t) { return std::sin(kPi * t / 0.6f) * (0.6f + 0.4f * std::sin(2 * kPi * 18 * t)) * 0.6f; });
  // Two contacts with the ground, the second later, lower and softer, so the body is heard turning
  // over.
  MixInto(s, Thump(0.2f, 110, 55, 0.02f, 0.05f, 1.4f), 0.05f);
  MixInto(s, Thump(0.2f, 100, 50, 0.02f, 0.05f, 1.2f), 0.3f, 0.8f);
  return Mono(std::move(s));
}

Stereo RopeThrow() {
  // The level is already falling at 0.4 s, which is when the sharp snap of the rope catching is
  // mixed in.
  Env amp{{0, 0}, {0.25f, 1}, {0.4f, 0.3f}, {0.5f, 0}};
  Signal s = Noise(
      0.5f, 131, Svf::Band, [](float t) { return 600 + 5000 * t; }, 2.0f,
      [&](float t) { return amp.At(t) * (0.6f + 0.4f * std::sin(2 * kPi * 30 * t)); });
  MixInto(s,
          Noise(
              0.04f, 132, Svf::High, [](float) { return 2000.0f; }, 0.8f, [](float t) { return Strike(t, 0.0003f, 0.006f); }),
          0.4f, 0.9f);
  return Mono(std::move(s));
}

Stereo RopeZip() {
  Env amp{{0, 0}, {0.15f, 1}, {0.8f, 0.8f}, {1.0f, 0}};
  Signal s = Noise(
      1.0f, 141, Svf::Band, [](float t) { return 800 + 2700 * t; }, 3.0f,
      [&](float t) { return amp.At(t) * (0.7f + 0.3f * std::sin(2 * kPi * 40 * t)); });
  Osc o;
  // The tone uses the same envelope as the noise, so the two swell and fade as one; it climbs from
  // 600 to 1400 Hz.
  MixInto(s, Render(1.0f, [&](float t) { return o.Next(600 + 800 * t) * amp.At(t) * 0.15f; }), 0);
  return Mono(std::move(s));
}

// ---------------------------------------------------------------- vehicles

// An engine turning over: firing pulses at `hz` with the lope of a four-stroke, in a loop of
// whole seconds so the tone is periodic and the noise cross-faded.
Signal Engine(float hz, float growl, uint64_t seed) {
  Rng rng(seed);
  Osc saw(Wave::Saw), sub(Wave::Square);
  Svf body(Svf::Low), rumble(Svf::Low);
  Signal s = Render(1.1f, [&](float t) {
    // Taking the absolute value doubles the rate of the sine: at 100 Hz the 25 Hz wave gives 50
    // pulses a second, the same rate as the sub oscillator an octave below the saw.
    float firing = 0.6f + 0.4f * std::abs(std::sin(kPi * hz * 0.5f * t));
    float x = saw.Next(hz) + growl * sub.Next(hz * 0.5f, 0.3f);
    float tone = body.Process(x, 900, 1.2f) * firing;
    float noise = rumble.Process(rng.Bipolar(), 400, 0.7f) * 0.3f * firing;
    return SoftClip((tone + noise) * 1.5f);
  });
  MakeLoop(s, 1.0f, 0.1f);
  return s;
}

Stereo IdleEngine() { return Mono(Engine(100, 0.4f, 151)); }  // made for pitch 0.3: a low idle
Stereo CarEngine() { return Mono(Engine(55, 0.6f, 152)); }

Stereo CarHorn() {
  Osc a(Wave::Square), b(Wave::Square);
  Svf bp(Svf::Band), lp(Svf::Low);
  return Mono(Render(0.7f, [&](float t) {
    float env = std::min(t / 0.01f, 1.0f) * std::clamp((0.7f - t) / 0.05f, 0.0f, 1.0f);
    float x = a.Next(415) + b.Next(523);
    // The on and off ramps are applied after the clipping, so they stay smooth whatever the drive.
    return SoftClip(lp.Process(bp.Process(x, 1200, 1.0f), 3000) * 2.0f) * env;
  }));
}

Stereo PoliceSiren() {
  // A wail rising and falling every 2 s; its mean pitch makes whole cycles over the loop.
  Osc f1, f2, f3;
  Svf bp(Svf::Band);
  Signal s = Render(4.1f, [&](float t) {
    // The pitch moves between 700 and 1400 Hz and averages 1050, so the 4 s loop holds two whole
    // wails and 4200 cycles and starts again in phase. A new range or period has to keep both
    // numbers whole.
    float hz = 700 + 700 * (0.5f - 0.5f * std::cos(2 * kPi * t / 2.0f));
    float x = f1.Next(hz) + 0.4f * f2.Next(hz * 2) + 0.2f * f3.Next(hz * 3);
    return bp.Process(x, hz * 1.3f, 0.8f) * 1.3f;
  });
  MakeLoop(s, 4.0f, 0.1f);
  return Mono(std::move(s));
}

// ---------------------------------------------------------------- world and pick-ups

Stereo Coins() {
  Signal s;
  // The oscillator and filter are local to the lambda, and the rendering that refers to them is
  // finished when it returns, so each ping starts fresh and nothing outlives the call.
  auto ping = [](float hz, float len) {
    Osc o(Wave::Square);
    Svf lp(Svf::Low);
    return Render(len, [&, hz](float t) { return lp.Process(o.Next(hz), 5000) * Strike(t, 0.001f, 0.15f); });
  };
  MixInto(s, ping(MidiHz(83), 0.08f), 0, 0.6f);     // B5
  MixInto(s, ping(MidiHz(88), 0.5f), 0.07f, 0.6f);  // E6
  MixInto(s, Metal(0.4f, {3950, 5600, 7100}, 0.12f), 0.07f, 0.2f);
  return Mono(std::move(s));
}

Stereo Eat() {
  Signal s;
  for (int i = 0; i < 3; ++i) {
    // Bites start at 0, 0.17 and 0.34 s, and the last is over at 0.46 s, inside the 0.55 s of the
    // table.
    float at = 0.17f * float(i);
    MixInto(s,
            Noise(
                0.12f, 161 + uint64_t(i), Svf::Band, [](float) { return 1800.0f; }, 2.0f,
                [](float t) { return Strike(t, 0.002f, 0.04f); }),
            at, 0.9f);
    MixInto(s, Thump(0.1f, 200, 120, 0.02f, 0.03f), at, 0.4f);
  }
  return Mono(std::move(s));
}

Stereo Potion() {
  Signal s;
  Rng rng(171);
  float at = 0;
  for (int i = 0; i < 8; ++i) {
    float f0 = rng.Range(400, 900);
    Osc o;
    // Each bubble's pitch rises to four times its start within 60 ms, for instance from 500 to
    // 2000 Hz, which is what makes it sound like a bubble and not a beep.
    MixInto(s, Render(0.06f, [&](float t) { return o.Next(f0 * (1 + 3 * t / 0.06f)) * Strike(t, 0.003f, 0.02f); }), at, 0.6f);
    // The gaps are often shorter than the 60 ms of a bubble, so neighbours overlap in an uneven
    // gurgle. Even with the longest gaps the last one starts at 0.56 s.
    at += rng.Range(0.04f, 0.08f);
  }
  Osc a(Wave::Triangle), b(Wave::Triangle), c(Wave::Triangle);
  MixInto(s,
          Render(0.6f,
                 [&](float t) {
                   float env = std::sin(kPi * t / 0.6f) * (0.7f + 0.3f * std::sin(2 * kPi * 8 * t));
                   return (a.Next(MidiHz(84)) + b.Next(MidiHz(88)) + c.Next(MidiHz(91))) * env * 0.2f;
                 }),
          0.35f);
  return Mono(std::move(s));
}

// ---------------------------------------------------------------- city ambience
//
// Beds of 30 s that loop: a bed of the city heard from its streets, with a few events in it, each
// placed well inside the loop so the seam's cross-fade only ever blends the steady parts.

constexpr float kBedSeconds = 30, kBedTail = 1.0f;

// Only ever lengthens, filling with silence. Code that adds to samples by index must call it
// first, because that code does no bounds check of its own.
void Grow(Stereo& s, size_t n) {
  if (s.l.size() < n) s.l.resize(n, 0.0f);
  if (s.r.size() < n) s.r.resize(n, 0.0f);
}

// Adds a mono signal at `at` seconds, panned (-1 left .. 1 right) at constant power.
void Place(Stereo& out, const Signal& src, float at, float gain, float pan) {
  // The pan becomes an angle from 0 to a quarter turn. In the centre both sides get 0.707, and
  // since the squares of cosine and sine add up to 1, a sound keeps its loudness wherever it is
  // put.
  float a = (std::clamp(pan, -1.0f, 1.0f) + 1) * kPi / 4;
  MixInto(out.l, src, at, gain * std::cos(a));
  MixInto(out.r, src, at, gain * std::sin(a));
  // Brings both channels to one length again, so code that walks them with a single index can go
  // on doing so.
  Grow(out, std::max(out.l.size(), out.r.size()));
}

// The city's steady roar: low traffic noise, each side its own, swelling slowly.
void Hum(Stereo& out, float seconds, float cutoff, float level, uint64_t seed) {
  Rng rng(seed);
  Svf lpL(Svf::Low), lpR(Svf::Low), bodyL(Svf::Band), bodyR(Svf::Band);
  OnePole swellL, swellR;
  size_t n = Samples(seconds);
  Grow(out, n);
  for (size_t i = 0; i < n; ++i) {
    // Noise filtered at a quarter of a hertz is minute, so it is multiplied by 40 to move the
    // level at all; the clamp then holds the swell between 0.4 and 1.3. The two sides have
    // separate filters and draws, which makes the roar wide.
    float gl = std::clamp(0.8f + swellL.Low(rng.Bipolar(), 0.25f) * 40, 0.4f, 1.3f);
    float gr = std::clamp(0.8f + swellR.Low(rng.Bipolar(), 0.25f) * 40, 0.4f, 1.3f);
    float nl = rng.Bipolar(), nr = rng.Bipolar();
    // The body band carries the roar on small speakers, which lose what lies under it.
    out.l[i] += (lpL.Process(nl, cutoff, 0.7f) * 1.2f + bodyL.Process(nl, cutoff * 3.5f, 0.9f) * 1.0f) * gl * level;
    out.r[i] += (lpR.Process(nr, cutoff, 0.7f) * 1.2f + bodyR.Process(nr, cutoff * 3.5f, 0.9f) * 1.0f) * gr * level;
  }
}

// Wind between the buildings: a band of noise whose pitch and strength wander.
void Wind(Stereo& out, float seconds, float level, uint64_t seed) {
  Rng rng(seed);
  Svf bpL(Svf::Band), bpR(Svf::Band);
  OnePole gust, pitch;
  size_t n = Samples(seconds);
  Grow(out, n);
  for (size_t i = 0; i < n; ++i) {
    float g = std::clamp(0.5f + gust.Low(rng.Bipolar(), 0.15f) * 60, 0.05f, 1.2f);
    // The centre of the band wanders between 250 and 850 Hz. The right side is set 7% higher
    // below, with noise of its own, so the wind doesn't collapse into the middle.
    float f = 450 + std::clamp(pitch.Low(rng.Bipolar(), 0.1f) * 20000, -200.0f, 400.0f);
    out.l[i] += bpL.Process(rng.Bipolar(), f, 1.5f) * g * level;
    out.r[i] += bpR.Process(rng.Bipolar(), f * 1.07f, 1.5f) * g * level;
  }
}

// A car going by at a distance, from one side to the other: tyre roar and engine, loudest and
// brightest as it comes closest, the engine's pitch falling as it passes.
void CarPass(Stereo& out, float at, float seconds, float dir, float level, uint64_t seed) {
  Rng rng(seed);
  Svf roar(Svf::Low), body(Svf::Low);
  Osc engine(Wave::Saw);
  float f0 = rng.Range(60, 110);
  size_t n = Samples(seconds), start = Samples(at);
  // The car may run past what has been mixed so far, and the loop writes by index, so both
  // channels are lengthened first.
  Grow(out, start + n);
  for (size_t i = 0; i < n; ++i) {
    // u runs from -1 through 0, the closest point, to 1. Loudness, brightness, engine pitch and
    // position are all taken from it, so they stay in step.
    float t = float(i) / kRate, u = t / seconds * 2 - 1;
    // Full at the closest point and 1/11 at either end. The roar's cutoff follows it, from about
    // 580 Hz far away to 2400 Hz close by.
    float near = 1 / (1 + 10 * u * u);
    // Even at 1/11 the car would start with a step, so 0.3 s ramps bring it in from silence and
    // out again.
    float edge = std::min({1.0f, t / 0.3f, (seconds - t) / 0.3f});
    float x = roar.Process(rng.Bipolar(), 400 + 2000 * near, 0.7f) * 1.5f +
              body.Process(engine.Next(f0 * (1 - 0.05f * u)), 500, 0.9f) * 0.35f;
    // A dir of 1 drives from left to right and -1 from right to left, with the same constant-power
    // curve as Place.
    float a = (std::clamp(dir * u, -1.0f, 1.0f) + 1) * kPi / 4;
    float v = x * near * edge * level;
    out.l[start + i] += v * std::cos(a);
    out.r[start + i] += v * std::sin(a);
  }
}

// A horn a few streets away: short, dulled by distance, with the echo of the buildings.
Signal DistantHorn(float hzA, float hzB, float seconds) {
  Osc a(Wave::Square), b(Wave::Square);
  Svf lp(Svf::Low);
  Signal s = Render(seconds + 0.6f, [&](float t) {
    // The horn is silent after `seconds`; the 0.6 s rendered beyond that are there for the echoes
    // to ring in.
    float env = t < seconds ? std::min(t / 0.015f, 1.0f) * std::clamp((seconds - t) / 0.04f, 0.0f, 1.0f) : 0.0f;
    return lp.Process(a.Next(hzA) + b.Next(hzB), 1300, 0.8f) * env;
  });
  Echo(s, 0.11f, 0.35f, 0.5f);
  return Tail(std::move(s));
}

// People talking further down the street: short voiced phrases, dulled, overlapping.
Signal Chatter(float seconds, uint64_t seed) {
  Rng rng(seed);
  Signal s;
  const Formants vowels[] = {kA, kE, kU, kUh};
  // The step is at the end of the body and is at least 0.6 times the shortest word, 0.07 s, so the
  // loop ends. Words start no later than 0.6 s before the end and last at most 0.35 s, so none is
  // cut off.
  for (float at = 0; at < seconds - 0.6f;) {
    float len = rng.Range(0.12f, 0.35f), p = rng.Range(140, 250);
    Formants from = vowels[rng.Next() % 4], to = vowels[rng.Next() % 4];
    MixInto(s,
            Vocal(len, rng.Next(), Env{{0, p}, {len, p * rng.Range(0.8f, 1.15f)}}, from, to,
                  Env{{0, 0}, {0.03f, 1}, {len * 0.7f, 0.7f}, {len, 0}}, 0.3f, 0.2f),
            at, rng.Range(0.4f, 1.0f));
    // A factor under 1 starts the next word before this one is finished, as with several people
    // talking. About one word in five is followed by a pause as well.
    at += len * rng.Range(0.6f, 1.4f) + (rng.Uniform() < 0.2f ? rng.Range(0.2f, 0.6f) : 0.0f);
  }
  Svf lp(Svf::Low);
  // Filtering the finished phrase with one filter dulls the words alike, as distance would.
  for (float& v : s) v = lp.Process(v, 1800, 0.7f);
  return Tail(std::move(s));
}

// A bird's phrase: a few quick rising or falling whistles.
Signal Birdsong(uint64_t seed) {
  Rng rng(seed);
  Signal s;
  // Three to seven notes, since the remainder runs from 0 to 4.
  int notes = 3 + int(rng.Next() % 5);
  float base = rng.Range(2600, 4200), at = 0;
  for (int k = 0; k < notes; ++k) {
    float len = rng.Range(0.04f, 0.11f), from = base * rng.Range(0.85f, 1.2f), to = base * rng.Range(0.8f, 1.4f);
    Osc o;
    MixInto(s,
            Render(len,
                   [&](float t) {
                     float u = t / len;
                     // The half sine is zero at both ends of a note, so the notes need no fades of
                     // their own.
                     return o.Next(from + (to - from) * u) * std::sin(kPi * u);
                   }),
            at, rng.Range(0.6f, 1.0f));
    at += len + rng.Range(0.02f, 0.08f);
  }
  return Tail(std::move(s));
}

// A field cricket: chirps of three or four pulses of a high tone, all through the bed.
void Cricket(Stereo& out, float seconds, float hz, float period, float pan, float level, uint64_t seed) {
  Rng rng(seed);
  Osc o;
  Signal s(Samples(seconds), 0.0f);
  // Drawn once for the whole bed: one insect keeps to three or to four pulses a chirp.
  int pulses = 3 + int(rng.Next() % 2);
  for (float at = rng.Range(0, period); at < seconds - 0.2f; at += period * rng.Range(0.9f, 1.1f)) {
    for (int k = 0; k < pulses; ++k) {
      size_t start = Samples(at + 0.03f * float(k)), len = Samples(0.016f);
      // At first only the loudness is written, as 16 ms humps 30 ms apart; the second condition
      // stops a pulse at the end of the buffer.
      for (size_t i = 0; i < len && start + i < s.size(); ++i) s[start + i] += std::sin(kPi * float(i) / float(len));
    }
  }
  // The tone runs unbroken under the humps and is heard only where they are above zero, since
  // silence times the tone remains silence.
  for (size_t i = 0; i < s.size(); ++i) s[i] *= o.Next(hz);
  Place(out, s, 0, level, pan);
}

// The channels are folded in the same way, from the 31 s that the beds render to the 30 s of the
// loop, so they remain aligned.
Stereo Finish(Stereo s) {
  MakeLoop(s.l, kBedSeconds, kBedTail);
  MakeLoop(s.r, kBedSeconds, kBedTail);
  return s;
}

Stereo CityDay() {
  Stereo s;
  const float len = kBedSeconds + kBedTail;
  Hum(s, len, 180, 0.45f, 2001);
  Wind(s, len, 0.12f, 2002);
  Rng rng(2003);
  // Cars start about 3 s apart and last up to 4.5 s, so they overlap, and they alternate in
  // direction. The latest can start at 26.2 s and is gone by 30.7 s, within the 31 s rendered.
  for (int i = 0; i < 9; ++i)
    CarPass(s, 1.2f + 3.0f * float(i) + rng.Range(0, 1.0f), rng.Range(3.0f, 4.5f), i % 2 ? 1.0f : -1.0f, rng.Range(0.12f, 0.25f),
            2100 + uint64_t(i));
  Place(s, DistantHorn(415, 523, 0.35f), 6.2f, 0.09f, -0.6f);
  Place(s, DistantHorn(370, 466, 0.2f), 17.4f, 0.07f, 0.5f);
  // The same horn in the same place, 0.15 s after its first hoot has ended: one driver pressing
  // twice.
  Place(s, DistantHorn(370, 466, 0.25f), 17.75f, 0.07f, 0.5f);
  Place(s, DistantHorn(440, 554, 0.5f), 25.1f, 0.06f, 0.1f);
  Place(s, Chatter(6, 2201), 2.0f, 0.06f, 0.4f);
  Place(s, Chatter(5, 2202), 13.0f, 0.05f, -0.5f);
  Place(s, Chatter(4, 2203), 21.5f, 0.06f, 0.2f);
  for (int i = 0; i < 7; ++i)
    Place(s, Birdsong(2300 + uint64_t(i)), 1.5f + 4.0f * float(i) + rng.Range(0, 1.5f), 0.035f, rng.Range(-0.9f, 0.9f));
  return Finish(std::move(s));
}

Stereo CityNight() {
  Stereo s;
  const float len = kBedSeconds + kBedTail;
  Hum(s, len, 130, 0.3f, 3001);
  Wind(s, len, 0.09f, 3002);
  // Three insects with different pitches, periods and places, so their chirps drift against each
  // other and form no common beat.
  Cricket(s, len, 4300, 0.55f, -0.6f, 0.05f, 3101);
  Cricket(s, len, 4750, 0.7f, 0.5f, 0.04f, 3102);
  Cricket(s, len, 3950, 0.9f, 0.1f, 0.03f, 3103);
  CarPass(s, 4.0f, 5.0f, 1.0f, 0.15f, 3201);
  CarPass(s, 19.0f, 6.0f, -1.0f, 0.12f, 3202);
  Place(s, DistantHorn(392, 494, 0.3f), 12.5f, 0.04f, 0.7f);
  return Finish(std::move(s));
}

// Places of the city heard up close: mono loops of 12 s that emitters there play, panned and faded by
// the distance to the camera.
constexpr float kSpotSeconds = 12, kSpotTail = 0.5f;

Signal Spot(Signal s) {
  // Brings the mix to exactly 12.5 s before the fold: a layer that ran on is cut and a short mix
  // gets silence.
  s.resize(Samples(kSpotSeconds + kSpotTail), 0.0f);
  MakeLoop(s, kSpotSeconds, kSpotTail);
  return s;
}

// A noise bed that swells slowly: water, leaves, a fountain.
Signal Wash(float seconds, uint64_t seed, Svf::Mode mode, float cutoff, float q, float swellHz, float depth) {
  Rng rng(seed);
  Svf f(mode);
  OnePole swell;
  return Render(seconds, [&](float t) {
    // An irregular drift and a regular sine both move the level, scaled by the same depth; the
    // clamp keeps it between 0.1 and 2, so the water never stops.
    float g = std::clamp(1 + swell.Low(rng.Bipolar(), 2) * 30 * depth + depth * std::sin(2 * kPi * swellHz * t), 0.1f, 2.0f);
    return f.Process(rng.Bipolar(), cutoff, q) * g;
  });
}

// The market square: people talking and calling among the stalls, the fountain's splash.
Stereo MarketCrowd() {
  const float len = kSpotSeconds + kSpotTail;
  Signal s = Wash(len, 4001, Svf::Band, 2400, 0.6f, 0.3f, 0.15f);
  for (float& v : s) v *= 0.12f;
  // Five conversations with different seeds, each starting 0.1 s after the one before, so the
  // crowd doesn't begin on a single syllable.
  for (int i = 0; i < 5; ++i) MixInto(s, Chatter(len - 0.3f, 4100 + uint64_t(i)), 0.1f * float(i), 0.35f);
  // Two stall keepers calling out, a little louder.
  MixInto(s, Vocal(0.6f, 4201, Env{{0, 220}, {0.3f, 260}, {0.6f, 200}}, kA, kE, Env{{0, 0}, {0.05f, 1}, {0.5f, 0.8f}, {0.6f, 0}}),
          3.0f, 0.25f);
  MixInto(s, Vocal(0.5f, 4202, Env{{0, 180}, {0.5f, 150}}, kE, kA, Env{{0, 0}, {0.04f, 1}, {0.4f, 0.7f}, {0.5f, 0}}), 8.2f,
          0.22f);
  return Mono(Spot(std::move(s)));
}

// The harbour: water lapping at the quay, a creaking mooring, gulls.
Stereo Harbour() {
  const float len = kSpotSeconds + kSpotTail;
  Signal s = Wash(len, 5001, Svf::Low, 500, 0.8f, 0.35f, 0.6f);
  MixInto(s, Wash(len, 5002, Svf::Band, 1600, 1.0f, 0.5f, 0.5f), 0, 0.25f);
  auto gull = [](uint64_t seed) {
    Rng rng(seed);
    Osc o, h;
    float top = rng.Range(1500, 1900);
    return Tail(Render(0.45f, [&, top](float t) {
      // The cry falls by 35% over its length, with a 3% flutter 28 times a second that gives it
      // the rasp.
      float f = top * (1 - 0.35f * t / 0.45f) * (1 + 0.03f * std::sin(2 * kPi * 28 * t));
      float env = std::sin(kPi * std::min(t / 0.45f, 1.0f));
      return (o.Next(f) + 0.4f * h.Next(f * 2)) * env * env;
    }));
  };
  MixInto(s, gull(5101), 2.0f, 0.35f);
  MixInto(s, gull(5102), 2.5f, 0.3f);
  MixInto(s, gull(5103), 7.8f, 0.3f);
  // A slow saw through a narrow band at 700 Hz: single teeth of the wave are picked out, like wood
  // catching and slipping.
  Osc creak(Wave::Saw);
  Svf bp(Svf::Band);
  MixInto(s,
          Tail(Render(0.7f,
                      [&](float t) { return bp.Process(creak.Next(90 + 40 * t), 700, 4.0f) * std::sin(kPi * t / 0.7f) * 0.6f; })),
          5.0f, 0.5f);
  return Mono(Spot(std::move(s)));
}

// The park: birds in the trees and leaves stirring.
Stereo ParkBirds() {
  const float len = kSpotSeconds + kSpotTail;
  Signal s = Wash(len, 6001, Svf::High, 3500, 0.7f, 0.2f, 0.5f);
  for (float& v : s) v *= 0.1f;
  Rng rng(6002);
  // One song in each stretch of 0.8 s, moved by up to 0.4 s, covers the loop evenly without a
  // pattern. The last starts by 11.2 s.
  for (int i = 0; i < 14; ++i)
    MixInto(s, Birdsong(6100 + uint64_t(i)), 0.4f + 0.8f * float(i) + rng.Range(0, 0.4f), rng.Range(0.3f, 0.7f));
  return Mono(Spot(std::move(s)));
}

// ---------------------------------------------------------------- jingles

// A brass-like note: two detuned saws through a filter that opens on the attack.
Signal Brass(float hz, float seconds, float level) {
  Osc a(Wave::Saw), b(Wave::Saw, 0.3f);
  Svf lp(Svf::Low);
  return Render(seconds + 0.15f, [&](float t) {
    // The level sinks from 1 to 0.8 while the note is held, and the release starts from that same
    // 0.8, so there is no step between them. The max guards the division for a note of no length.
    float env = std::min(t / 0.02f, 1.0f) *
                (t < seconds ? 1.0f - 0.2f * t / std::max(seconds, 0.01f) : std::max(0.0f, 1 - (t - seconds) / 0.15f) * 0.8f);
    float cut = 1800 + 1800 * std::exp(-t / 0.08f);
    return lp.Process(a.Next(hz) + b.Next(hz * 1.004f), cut, 0.9f) * env * level;
  });
}

Stereo Success() {
  Signal s;
  // 60 / 140 / 2 is about 0.214 s. Three such notes put the chord at 0.643 s, and with its 1.5 s
  // and 0.15 s of release it ends at 2.29 s, just inside the table's 2.3 s.
  float step = 60.0f / 140 / 2;  // eighths at 140 BPM
  MixInto(s, Brass(MidiHz(72), step * 0.9f, 0.6f), 0);
  MixInto(s, Brass(MidiHz(76), step * 0.9f, 0.6f), step);
  MixInto(s, Brass(MidiHz(79), step * 0.9f, 0.6f), step * 2);
  float chordAt = step * 3;
  for (float n : {72.0f, 76.0f, 79.0f, 84.0f}) MixInto(s, Brass(MidiHz(n), 1.5f, 0.45f), chordAt);
  MixInto(s, Thump(0.8f, 140, 65, 0.05f, 0.25f, 1.2f), chordAt, 0.7f);
  MixInto(s, Chime(MidiHz(96), 0.6f, 0.2f), chordAt + 0.1f, 0.25f);
  return Mono(std::move(s));
}

Stereo Failure() {
  Signal s;
  float at = 0;
  // Less the octave taken off below, the notes are 55, 54 and 53, and the long last one is 52, so
  // the line sinks by a semitone each time.
  for (float n : {67.0f, 66.0f, 65.0f}) {
    MixInto(s, Brass(MidiHz(n - 12), 0.33f, 0.7f), at);
    at += 0.4f;
  }
  Osc a(Wave::Saw), b(Wave::Saw, 0.5f);
  Svf lp(Svf::Low);
  MixInto(s,
          Render(0.8f,
                 [&](float t) {
                   // The wobble grows over the first 0.3 s, so the note lands in tune and then
                   // droops.
                   float vib = 1 + 0.012f * std::min(t / 0.3f, 1.0f) * std::sin(2 * kPi * 5 * t);
                   float hz = MidiHz(52) * vib;
                   float env = std::min(t / 0.02f, 1.0f) * std::clamp((0.8f - t) / 0.3f, 0.0f, 1.0f);
                   return lp.Process(a.Next(hz) + b.Next(hz * 1.004f), 1400 - 600 * t, 0.9f) * env * 0.7f;
                 }),
          at);
  return Mono(std::move(s));
}

Stereo LevelUp() {
  Signal s;
  float at = 0;
  for (float n : {72.0f, 76.0f, 79.0f, 84.0f, 88.0f, 91.0f}) {
    Osc o(Wave::Square);
    Svf lp(Svf::Low);
    float hz = MidiHz(n);
    // The six notes start 0.07 s apart but ring for up to 0.3 s, so they run together into a
    // chord. The closing one enters at 0.42 s, where the seventh note would be.
    MixInto(s, Render(0.3f, [&](float t) { return lp.Process(o.Next(hz, 0.25f), 4000) * Strike(t, 0.002f, 0.09f); }), at, 0.45f);
    at += 0.07f;
  }
  Osc a(Wave::Triangle), b(Wave::Triangle), c(Wave::Triangle);
  MixInto(s,
          Render(0.8f,
                 [&](float t) {
                   float env = Strike(t, 0.02f, 0.3f) * (0.8f + 0.2f * std::sin(2 * kPi * 10 * t));
                   return (a.Next(MidiHz(84)) + b.Next(MidiHz(88)) + c.Next(MidiHz(91))) * env * 0.3f;
                 }),
          at);
  // Applied to the finished mix, so the run and the chord share one echo. RenderClip then cuts or
  // fills the result to 1.4 s.
  Echo(s, 0.09f, 0.3f, 0.4f);
  return Mono(std::move(s));
}

Stereo Parking() {
  Signal s;
  MixInto(s, Chime(MidiHz(79), 0.5f, 0.2f), 0, 0.7f);
  // A fourth above the first chime, and over at 0.88 s, within the 0.9 s of the table.
  MixInto(s, Chime(MidiHz(84), 0.7f, 0.25f), 0.18f, 0.7f);
  return Mono(std::move(s));
}

}  // namespace

// ---------------------------------------------------------------- the table

const std::vector<Recipe>& Recipes() {
  // name, seconds, loop, stereo, peak, make
  static const std::vector<Recipe> table = {
      // The sound manager's effect and music tables name these.
      {"sfx_click", 0.08f, false, false, 0.7f, Click},
      {"bonus", 0.55f, false, false, 0.75f, Bonus},
      {"Idle", 1.0f, true, false, 0.8f, IdleEngine},
      {"coins_sound", 0.6f, false, false, 0.75f, Coins},
      {"Hustle", 24.0f, true, true, 0.8f, MakeHustle},
      {"Police Siren 2", 4.0f, true, false, 0.75f, PoliceSiren},
      // Interface.
      {"menu_music", 20.0f, true, true, 0.75f, MakeMenuMusic},
      {"ui_open", 0.25f, false, false, 0.6f, [] { return UiBlips(660, 990); }},
      {"ui_close", 0.25f, false, false, 0.6f, [] { return UiBlips(990, 660); }},
      {"countdown_beep", 0.2f, false, false, 0.7f, CountdownBeep},
      {"countdown_go", 0.55f, false, false, 0.75f, CountdownGo},
      {"success", 2.3f, false, false, 0.85f, Success},
      {"failure", 2.0f, false, false, 0.8f, Failure},
      {"level_up", 1.4f, false, false, 0.8f, LevelUp},
      {"parking", 0.9f, false, false, 0.75f, Parking},
      // Combat.
      {"punch", 0.3f, false, false, 0.9f, Punch},
      {"whoosh", 0.45f, false, false, 0.75f, Whoosh},
      {"hit", 0.25f, false, false, 0.9f, Hit},
      {"impact", 0.6f, false, false, 0.9f, Impact},
      {"kick", 0.35f, false, false, 0.9f, Kick},
      {"sword_slash", 0.5f, false, false, 0.85f, SwordSlash},
      {"hammer_smash", 1.0f, false, false, 0.95f, HammerSmash},
      // Powers.
      {"shield_throw", 0.8f, false, false, 0.85f, ShieldThrow},
      {"web_shot", 0.4f, false, false, 0.85f, WebShot},
      {"fire", 1.5f, false, false, 0.85f, Fire},
      {"thunder", 3.0f, false, false, 0.95f, Thunder},
      {"explosion", 2.2f, false, false, 0.95f, Explosion},
      {"magic_cast", 0.9f, false, false, 0.75f, MagicCast},
      {"robot_transform", 1.8f, false, false, 0.85f, RobotTransform},
      {"robot_jet", 2.0f, true, false, 0.7f, RobotJet},
      // Voices.
      {"hero_attack_1", 0.28f, false, false, 0.85f, [] { return HeroAttack(0); }},
      {"hero_attack_2", 0.33f, false, false, 0.85f, [] { return HeroAttack(1); }},
      {"hero_attack_3", 0.38f, false, false, 0.85f, [] { return HeroAttack(2); }},
      {"hero_hurt", 0.4f, false, false, 0.85f, HeroHurt},
      {"enemy_grunt", 0.45f, false, false, 0.85f, EnemyGrunt},
      {"enemy_hurt", 0.4f, false, false, 0.85f, EnemyHurt},
      {"death", 1.4f, false, false, 0.85f, Death},
      // Movement.
      {"footstep", 0.18f, false, false, 0.7f, Footstep},
      {"footstep_1", 0.2f, false, false, 0.7f, [] { return Step(1); }},
      {"footstep_2", 0.2f, false, false, 0.7f, [] { return Step(2); }},
      {"footstep_3", 0.2f, false, false, 0.7f, [] { return Step(3); }},
      {"footstep_4", 0.2f, false, false, 0.7f, [] { return Step(4); }},
      {"land", 0.35f, false, false, 0.8f, Land},
      {"jump", 0.35f, false, false, 0.75f, Jump},
      {"roll", 0.6f, false, false, 0.75f, Roll},
      {"rope_throw", 0.5f, false, false, 0.8f, RopeThrow},
      {"rope_zip", 1.0f, false, false, 0.75f, RopeZip},
      // Vehicles and pick-ups.
      {"car_engine", 1.0f, true, false, 0.8f, CarEngine},
      {"car_horn", 0.7f, false, false, 0.8f, CarHorn},
      {"eat", 0.55f, false, false, 0.8f, Eat},
      {"potion", 1.0f, false, false, 0.75f, Potion},
      // City ambience beds, day and night.
      {"city_day", kBedSeconds, true, true, 0.7f, CityDay},
      {"city_night", kBedSeconds, true, true, 0.5f, CityNight},  // the quieter city
      {"market_crowd", kSpotSeconds, true, false, 0.7f, MarketCrowd},
      {"harbour", kSpotSeconds, true, false, 0.7f, Harbour},
      {"park_birds", kSpotSeconds, true, false, 0.6f, ParkBirds},
  };
  // The table is built on the first call and lives until the program ends, so references and
  // pointers to its rows stay valid.
  return table;
}

// The match is exact, including case and spaces, as in "Police Siren 2". An unknown name gives a
// null pointer, which the caller must check for.
const Recipe* FindRecipe(const std::string& name) {
  for (const auto& r : Recipes())
    if (r.name == name) return &r;
  return nullptr;
}

// ---------------------------------------------------------------- rendering

audio::ClipData RenderClip(const Recipe& r) {
  Stereo s = r.make();
  // Both the table's flag and a filled right channel are needed. If the flag is off, a right
  // channel is dropped; if the channel is empty, the clip is written as mono.
  bool stereo = r.stereo && !s.r.empty();
  size_t n = Samples(r.seconds);
  // The length is fixed before the peak is measured, so a loud moment beyond the cut can't hold
  // the level down. For a loop the table's length must equal the one given to MakeLoop, or the
  // seam would be cut away or followed by silence.
  s.l.resize(n, 0.0f);
  if (stereo) s.r.resize(n, 0.0f);
  if (!r.loop) {
    // Loops are seamless by making; a one-shot gets soft edges instead.
    Declick(s.l);
    if (stereo) Declick(s.r);
  }
  // Both channels by one gain, so the balance stays as mixed.
  float peak = std::max(Peak(s.l), stereo ? Peak(s.r) : 0.0f);
  // The loudest sample is brought to the recipe's peak: one of 0.5 with a target of 0.8 gives a
  // gain of 1.6. A silent signal gets a gain of 0, which avoids dividing by zero.
  float g = peak > 0 ? r.peak / peak : 0.0f;
  audio::ClipData c;
  c.name = r.name;
  c.channels = stereo ? 2 : 1;
  c.sampleRate = kRate;
  c.samples.resize(n * size_t(c.channels));
  // Scaling by 32767 keeps both signs in range, so a peak of 0.8 becomes 26214. The clamp catches
  // rounding that would overflow the 16 bits.
  auto q = [g](float v) { return int16_t(std::lrint(std::clamp(v * g, -1.0f, 1.0f) * 32767.0f)); };
  for (size_t i = 0; i < n; ++i) {
    if (stereo) {
      // Stereo samples are interleaved, left then right, so frame i takes the places 2i and 2i +
      // 1; that is why the buffer was sized by the channel count.
      c.samples[2 * i] = q(s.l[i]);
      c.samples[2 * i + 1] = q(s.r[i]);
    } else {
      c.samples[i] = q(s.l[i]);
    }
  }
  return c;
}

}  // namespace vz::sfx
