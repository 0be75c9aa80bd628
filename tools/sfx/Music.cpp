// The game's two music loops: "Hustle" (upbeat, the game's music) and the calmer menu loop.
#include <algorithm>

#include "tools/sfx/Synth.h"

namespace vz::sfx {
namespace {

// ---- instruments (hz, seconds, velocity) ----

Signal Kick(float, float, float vel, Rng&) {
  Osc o;
  return Render(0.35f, [&](float t) {
    // The pitch drops from 155 Hz towards 45 Hz; after 0.03 s it is at 45 + 110/e, about 85 Hz.
    // That fast fall is the knock at the front of the drum.
    float f = 45 + 110 * std::exp(-t / 0.03f);
    // Velocity multiplies after the soft clip, so a quieter note keeps the same distortion and
    // only its level changes.
    return SoftClip(o.Next(f) * Strike(t, 0.001f, 0.12f) * 1.6f) * vel;
  });
}

// The pitch and length parameters are unnamed because drums ignore them; they stay in the
// signature so that drums and tuned instruments fit the same Track field. Noise makes the rattle,
// and a 190 Hz tone with a much shorter decay makes the skin.
Signal Snare(float, float, float vel, Rng& rng) {
  Svf bp(Svf::Band);
  Osc body;
  return Render(0.3f, [&](float t) {
    return (bp.Process(rng.Bipolar(), 1900, 0.8f) * Strike(t, 0.001f, 0.1f) * 1.2f +
            body.Next(190) * Strike(t, 0.001f, 0.04f) * 0.6f) *
           vel;
  });
}

Signal Clap(float, float, float vel, Rng& rng) {
  Svf bp(Svf::Band);
  return Render(0.3f, [&](float t) {
    // Three quick slaps, then the room.
    float e = 0;
    for (float at : {0.0f, 0.011f, 0.022f}) e += Strike(t - at, 0.0005f, 0.006f);
    // The tail starts 30 ms in, after the third slap at 22 ms, at half their level and with a far
    // longer decay.
    e += 0.5f * Strike(t - 0.03f, 0.001f, 0.08f);
    return bp.Process(rng.Bipolar(), 1300, 1.2f) * e * vel;
  });
}

// The rendered length follows the decay: 0.022 gives 0.11 s for the closed hat, 0.11 gives 0.55 s
// for the open one.
Signal Hat(float tau, float vel, Rng& rng) {
  Svf hp(Svf::High);
  return Render(tau * 5, [&](float t) { return hp.Process(rng.Bipolar(), 7500, 0.8f) * Strike(t, 0.0005f, tau) * vel; });
}
Signal ClosedHat(float, float, float vel, Rng& rng) { return Hat(0.022f, vel, rng); }
Signal OpenHat(float, float, float vel, Rng& rng) { return Hat(0.11f, vel, rng); }

Signal PluckBass(float hz, float seconds, float vel, Rng&) {
  Osc saw(Wave::Saw), sub(Wave::Sine);
  Svf lp(Svf::Low);
  // The note is held for 95% of its length, which leaves a small gap before a following note.
  float len = seconds * 0.95f;
  return Render(len + 0.05f, [&](float t) {
    float cut = 300 + 1500 * std::exp(-t / 0.06f);
    // After len the gate falls to zero in a straight line over 50 ms, exactly the extra time
    // rendered, so the sound ends in silence and not in a click.
    float gate = t < len ? 1.0f : std::max(0.0f, 1 - (t - len) / 0.05f);
    float x = lp.Process(saw.Next(hz), cut, 1.4f) * 0.8f + sub.Next(hz) * 0.6f;
    return x * gate * std::min(t / 0.004f, 1.0f) * vel;
  });
}

Signal Stab(float hz, float seconds, float vel, Rng&) {
  Osc a(Wave::Saw), b(Wave::Saw, 0.37f), c(Wave::Saw, 0.71f);
  Svf lp(Svf::Low);
  return Render(seconds + 0.12f, [&](float t) {
    // The release starts from the level the decay had reached at `seconds`, so there is no jump at
    // the hand-over. The 0.12 s of extra time is four release constants, by when under 2% is left.
    float env = t < seconds ? Strike(t, 0.003f, 0.25f) : Strike(seconds, 0.003f, 0.25f) * std::exp(-(t - seconds) / 0.03f);
    float x = a.Next(hz * 0.997f) + b.Next(hz) + c.Next(hz * 1.003f);
    return lp.Process(x, 1200 + 2000 * std::exp(-t / 0.05f), 0.8f) * env * 0.35f * vel;
  });
}

Signal Lead(float hz, float seconds, float vel, Rng&) {
  Osc o(Wave::Square), vib;
  Svf lp(Svf::Low);
  float tail = 0.08f;
  Signal s = Render(seconds + tail, [&](float t) {
    // Vibrato waits 0.15 s and then takes 0.2 s to reach its full 0.6%. A note of 0.25 s gets only
    // half of that, so quick notes stay nearly straight and long ones sing.
    float depth = 0.006f * std::clamp((t - 0.15f) / 0.2f, 0.0f, 1.0f);
    float f = hz * (1 + depth * vib.Next(5.5f));
    float env = std::min(t / 0.01f, 1.0f) *
                (t < seconds ? 0.85f + 0.15f * std::exp(-t / 0.1f) : std::max(0.0f, 1 - (t - seconds) / tail) * 0.85f);
    return lp.Process(o.Next(f, 0.3f), 3500, 0.9f) * env * vel;
  });
  // The lead's own slap-back echo, carried with the note so it wraps with the loop.
  s.resize(s.size() + Samples(0.6f), 0.0f);
  Echo(s, 0.25f, 0.35f, 0.35f);
  return s;
}

Signal Pad(float hz, float seconds, float vel, Rng&) {
  Osc a(Wave::Saw), b(Wave::Saw, 0.5f), lfo;
  Svf lp(Svf::Low);
  float release = 0.6f;
  return Render(seconds + release, [&](float t) {
    // Attack and release are multiplied, so a note shorter than the 0.4 s attack never reaches
    // full level.
    float env = std::min(t / 0.4f, 1.0f) * (t < seconds ? 1.0f : std::max(0.0f, 1 - (t - seconds) / release));
    float x = a.Next(hz * 0.996f) + b.Next(hz * 1.004f);
    return lp.Process(x, 900 + 300 * lfo.Next(0.25f), 0.7f) * env * 0.25f * vel;
  });
}

Signal Arp(float hz, float seconds, float vel, Rng&) {
  Osc o(Wave::Triangle), h;
  return Render(seconds + 0.4f, [&](float t) { return (o.Next(hz) + 0.2f * h.Next(hz * 2)) * Strike(t, 0.003f, 0.18f) * vel; });
}

Signal Bell(float hz, float seconds, float vel, Rng&) {
  Osc a, b;
  return Render(seconds + 0.8f, [&](float t) {
    // The upper partial sits slightly off three times the pitch and dies sooner than the
    // fundamental, which gives a bright strike and a plain ring.
    return (a.Next(hz) + 0.3f * b.Next(hz * 3.01f) * Strike(t, 0.001f, 0.15f)) * Strike(t, 0.003f, 0.5f) * vel;
  });
}

Signal SoftKick(float hz, float seconds, float vel, Rng& rng) {
  Signal s = Kick(hz, seconds, vel, rng);
  OnePole lp;
  // Filtering the finished drum at 600 Hz takes the edge off its attack and keeps the low body.
  for (float& v : s) v = lp.Low(v, 600);
  return s;
}

// ---- pattern helpers ----

void Add(std::vector<Note>& notes, float beat, float beats, float midi, float vel = 1) {
  notes.push_back({beat, beats, midi, vel});
}

struct Chord {
  float root;                // bass note
  std::vector<float> tones;  // voicing
};

}  // namespace

Stereo MakeHustle() {
  // 120 BPM, 12 bars: Am F C G three times; drums and bass open, chords join, the lead sings the
  // last eight bars.
  const float bpm = 120, bars = 12;
  // Notes are MIDI numbers. The tones of each chord are ordered so that a voice moves only a few
  // steps to the next chord: from Am to F just the top note changes, 64 to 65.
  const Chord prog[4] = {{45, {57, 60, 64}}, {41, {57, 60, 65}}, {48, {55, 60, 64}}, {43, {55, 59, 62}}};
  Track kick{Kick, {}, 1.0f, 0}, snare{Snare, {}, 0.5f, 0.05f}, clap{Clap, {}, 0.45f, -0.05f};
  Track hat{ClosedHat, {}, 0.22f, 0.3f}, ohat{OpenHat, {}, 0.18f, 0.35f};
  Track bass{PluckBass, {}, 0.55f, 0}, stab{Stab, {}, 0.5f, -0.25f}, lead{Lead, {}, 0.32f, 0.15f};
  for (int bar = 0; bar < int(bars); ++bar) {
    float b0 = float(bar) * 4;
    const Chord& ch = prog[bar % 4];
    for (int q = 0; q < 4; ++q) Add(kick.notes, b0 + float(q), 0.5f, 0);
    for (int e = 0; e < 8; ++e) {
      float at = b0 + 0.5f * float(e);
      // Off-beats fall on odd eighths. Of these e = 3 and 7 are open hats, at beats 1.5 and 3.5,
      // and e = 1 and 5 are closed ones; the on-beats join from the third bar at half the
      // strength.
      if (e % 2 == 1) Add(e % 4 == 3 ? ohat.notes : hat.notes, at, 0.25f, 0, 0.9f);
      else if (bar >= 2) Add(hat.notes, at, 0.25f, 0, 0.45f);
    }
    if (bar >= 2) {
      Add(snare.notes, b0 + 1, 0.5f, 0);
      Add(snare.notes, b0 + 3, 0.5f, 0);
    }
    if (bar >= 4) {
      Add(clap.notes, b0 + 1, 0.5f, 0);
      Add(clap.notes, b0 + 3, 0.5f, 0);
    }
    if (bar == 11)  // a fill back into the top
      for (float s : {3.25f, 3.5f, 3.75f}) Add(snare.notes, b0 + s, 0.25f, 0, 0.7f);
    // Syncopated bass: root, octave pops, a push into the next beat.
    const float bassHits[][3] = {{0, 0.45f, 0},     {0.5f, 0.25f, 12}, {1.5f, 0.45f, 0}, {2, 0.25f, 0},
                                 {2.5f, 0.25f, 12}, {3, 0.45f, 0},     {3.5f, 0.45f, 7}};
    // Each row is beat, length in beats and semitones above the root; 12 is the octave pop and 7
    // the fifth that leads into the next bar. The hit on the bar's first beat is the accented one.
    for (auto& h : bassHits) Add(bass.notes, b0 + h[0], h[1], ch.root + h[2], h[0] == 0 ? 1.0f : 0.8f);
    if (bar >= 2)
      for (float off : {0.5f, 1.5f, 2.5f, 3.5f})
        for (float n : ch.tones) Add(stab.notes, b0 + off, 0.22f, n, bar >= 4 ? 1.0f : 0.6f);
  }
  // The lead over bars 5-8 and an answering phrase over bars 9-12 (A minor pentatonic).
  const float phraseA[][3] = {{0, .5f, 76},  {.5f, .5f, 74},   {1, .5f, 72},  {1.5f, 1, 69},    {2.5f, .5f, 72},  {3, 1, 74},
                              {4, .5f, 72},  {4.5f, .5f, 74},  {5, 1, 76},    {6, .5f, 74},     {6.5f, .5f, 72},  {7, 1, 69},
                              {8, .5f, 67},  {8.5f, .5f, 72},  {9, 1, 76},    {10, .5f, 79},    {10.5f, .5f, 76}, {11, 1, 74},
                              {12, .5f, 74}, {12.5f, .5f, 76}, {13, .5f, 74}, {13.5f, .5f, 71}, {14, 1.5f, 67}};
  const float phraseB[][3] = {{0, .5f, 81},     {.5f, .5f, 79}, {1, .5f, 76},     {1.5f, .5f, 74},   {2, 1, 76},
                              {3, 1, 72},       {4, .5f, 77},   {4.5f, .5f, 76},  {5, 1, 72},        {6, .5f, 69},
                              {6.5f, .5f, 72},  {7, 1, 77},     {8, .75f, 76},    {8.75f, .25f, 74}, {9, .5f, 72},
                              {9.5f, .5f, 76},  {10, 1.5f, 79}, {11.5f, .5f, 76}, {12, 1, 74},       {13, .5f, 71},
                              {13.5f, .5f, 74}, {14, 1, 79},    {15, 1, 83}};
  for (auto& n : phraseA) Add(lead.notes, 16 + n[0], n[1], n[2]);
  // Beat 32 is the start of bar 9. The last note starts at 15 and lasts one beat, so it ends at
  // 48, just where the loop does.
  for (auto& n : phraseB) Add(lead.notes, 32 + n[0], n[1], n[2]);
  // 48 beats at 120 BPM make 24 s, the length given for Hustle in the recipe table. A change to
  // the tempo or the number of bars has to be made there too.
  Stereo s = Sequence({kick, snare, clap, hat, ohat, bass, stab, lead}, bpm, bars * 4, 1001);
  for (size_t i = 0; i < s.l.size(); ++i) {
    // Peaks where many tracks coincide are rounded off after mixing. The loop counts by the left
    // channel, so both channels must have the same length.
    s.l[i] = SoftClip(s.l[i] * 0.9f);
    s.r[i] = SoftClip(s.r[i] * 0.9f);
  }
  return s;
}

Stereo MakeMenuMusic() {
  // 96 BPM, 8 bars: C Am F G twice; pads and an arpeggio, soft drums, a bell tune the second time.
  const float bpm = 96, bars = 8;
  const Chord prog[4] = {{36, {60, 64, 67}}, {45, {57, 60, 64}}, {41, {57, 60, 65}}, {43, {55, 59, 62}}};
  Track pad{Pad, {}, 0.5f, 0}, arp{Arp, {}, 0.3f, 0.35f}, bass{PluckBass, {}, 0.45f, 0};
  Track kick{SoftKick, {}, 0.6f, 0}, hat{ClosedHat, {}, 0.1f, -0.3f}, bell{Bell, {}, 0.3f, -0.2f};
  for (int bar = 0; bar < int(bars); ++bar) {
    float b0 = float(bar) * 4;
    const Chord& ch = prog[bar % 4];
    for (float n : ch.tones) Add(pad.notes, b0, 3.9f, n);
    const int order[8] = {0, 1, 2, 1, 0, 2, 1, 2};
    // The order array picks chord tones by index, so each chord needs at least three. They are
    // played an octave above the pad, with the on-beats louder.
    for (int e = 0; e < 8; ++e) Add(arp.notes, b0 + 0.5f * float(e), 0.45f, ch.tones[size_t(order[e])] + 12, e % 2 ? 0.6f : 0.9f);
    Add(bass.notes, b0, 1.5f, ch.root);
    Add(bass.notes, b0 + 2, 1.0f, ch.root);
    Add(bass.notes, b0 + 3, 0.9f, ch.root + 7, 0.7f);
    Add(kick.notes, b0, 0.5f, 0);
    Add(kick.notes, b0 + 2, 0.5f, 0, 0.8f);
    for (int e = 0; e < 8; ++e) Add(hat.notes, b0 + 0.5f * float(e), 0.25f, 0, e % 2 ? 1.0f : 0.5f);
  }
  const float tune[][3] = {{0, 1, 76}, {1, 1, 79}, {2, 2, 84},  {4, 1.5f, 81}, {5.5f, .5f, 79}, {6, 2, 76},
                           {8, 1, 77}, {9, 1, 76}, {10, 2, 72}, {12, 1, 74},   {13, 1, 79},     {14, 2, 74}};
  // The tune is shifted by 16 beats, the four bars of the first pass through the chords.
  for (auto& n : tune) Add(bell.notes, 16 + n[0], n[1], n[2]);
  // 32 beats at 96 BPM make 20 s, which must agree with the length of menu_music in the recipe
  // table.
  Stereo s = Sequence({pad, arp, bass, kick, hat, bell}, bpm, bars * 4, 2002);
  for (size_t i = 0; i < s.l.size(); ++i) {
    s.l[i] = SoftClip(s.l[i]);
    s.r[i] = SoftClip(s.r[i]);
  }
  return s;
}

}  // namespace vz::sfx
