// The game's generated sounds: each file exists, has its length, and is loud but never clips.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/ClipData.h"
#include "tools/sfx/Recipes.h"

using namespace vz;

namespace {

// Measures the game's sounds in two ways: levels and lengths on the WAV files in the build
// directory, seams, fades and spectrum on clips rendered in memory from the same recipes. The
// explosion test ties the two together by comparing a file with a fresh render, sample by sample.
// The files must therefore have been generated from the current recipes before these tests run.
std::string PathOf(const std::string& name) { return std::string(VZ_BINARY_DIR) + "/content/audio/" + name + ".wav"; }

// Loudest RMS over 50 ms windows, in dB below full scale.
double LoudestWindowDb(const audio::ClipData& c) {
  // Counts interleaved samples, not frames: at 44100 Hz in stereo, 2205 * 2 = 4410. It must be at
  // least 2, because the loop moves on by w / 2, which also makes the windows overlap by half.
  size_t w = size_t(c.sampleRate / 20) * size_t(c.channels);
  double best = 0;
  for (size_t start = 0; start < c.samples.size(); start += w / 2) {
    double sum = 0;
    size_t end = std::min(c.samples.size(), start + w);
    for (size_t i = start; i < end; ++i) sum += double(c.samples[i]) * c.samples[i];
    // Windows at the end may be short, so each is divided by its own sample count.
    best = std::max(best, std::sqrt(sum / double(std::max<size_t>(1, end - start))) / 32768.0);
  }
  // The floor keeps log10 away from 0: pure silence gives -180 dB.
  return 20 * std::log10(std::max(best, 1e-9));
}

}  // namespace

TEST(Sounds, EveryRecipeWasGeneratedWithItsLengthAndSaneLevels) {
  // Keeps the loop from passing on an empty or cut-down list.
  ASSERT_GE(sfx::Recipes().size(), 40u);
  for (const auto& r : sfx::Recipes()) {
    SCOPED_TRACE(r.name);
    audio::ClipResult loaded = audio::LoadWav(PathOf(r.name));
    ASSERT_TRUE(loaded) << loaded.error;
    const audio::ClipData& c = *loaded.clip;
    EXPECT_EQ(c.name, r.name);
    EXPECT_EQ(c.channels, r.stereo ? 2 : 1);
    // One frame of tolerance, for rounding the length to whole frames.
    EXPECT_NEAR(c.length(), r.seconds, 1.0 / c.sampleRate);
    int peak = 0;
    for (int16_t s : c.samples) peak = std::max(peak, std::abs(int(s)));
    EXPECT_LT(peak, 32440) << "peak at or above -0.1 dBFS";
    EXPECT_GT(peak, 32768 / 4) << "quieter than -12 dBFS at its loudest";
    EXPECT_GT(LoudestWindowDb(c), -24.0) << "too quiet to hear over the game";
  }
}

TEST(Sounds, LoopsJoinWithoutAClickAndOneShotsFadeToSilence) {
  for (const auto& r : sfx::Recipes()) {
    SCOPED_TRACE(r.name);
    audio::ClipData c = sfx::RenderClip(r);
    // Channels are interleaved: channel k of frame i is at i * ch + k. The clip needs at least one
    // frame, or n - 1 wraps around.
    size_t ch = size_t(c.channels), n = c.frames();
    for (size_t k = 0; k < ch; ++k) {
      int first = c.samples[k], last = c.samples[(n - 1) * ch + k];
      if (r.loop) {
        // Across the seam the step is no bigger than the steps inside the sound.
        int maxStep = 0;
        for (size_t i = 1; i < n; ++i) maxStep = std::max(maxStep, std::abs(c.samples[i * ch + k] - c.samples[(i - 1) * ch + k]));
        EXPECT_LE(std::abs(first - last), maxStep + 1);
      } else {
        // 200 is about 0.6 % of full scale, too small a step to click.
        EXPECT_LT(std::abs(first), 200);
        EXPECT_LT(std::abs(last), 200);
      }
    }
  }
}

TEST(Sounds, TheRecipesAreDeterministicAndTheNamesTheGameAsksForExist) {
  for (const char* name : {"sfx_click", "bonus", "Idle", "coins_sound", "Hustle", "Police Siren 2", "menu_music"})
    EXPECT_NE(sfx::FindRecipe(name), nullptr) << name;
  const sfx::Recipe* r = sfx::FindRecipe("explosion");
  ASSERT_NE(r, nullptr);
  // Two renders must match exactly, so any noise in a recipe has to come from a fixed seed.
  EXPECT_EQ(sfx::RenderClip(*r).samples, sfx::RenderClip(*r).samples);
  audio::ClipResult onDisk = audio::LoadWav(PathOf("explosion"));
  ASSERT_TRUE(onDisk);
  EXPECT_EQ(onDisk.clip->samples, sfx::RenderClip(*r).samples) << "the build's file is this recipe's output";
  const sfx::Recipe* hustle = sfx::FindRecipe("Hustle");
  EXPECT_TRUE(hustle->loop);
  EXPECT_GE(hustle->seconds, 20.0f);
  EXPECT_LE(hustle->seconds, 30.0f);
}

TEST(Sounds, TheStreetBedsAreHeardOnASmallSpeaker) {
  // A phone's speaker gives little under 300 Hz: a bed that is mostly rumble would seem silent there.
  for (const char* name : {"city_day", "city_night"}) {
    SCOPED_TRACE(name);
    const sfx::Recipe* r = sfx::FindRecipe(name);
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->loop);
    audio::ClipData c = sfx::RenderClip(*r);
    // Coefficient of a one-pole low-pass filter with its corner at hz: 300 Hz at a rate of 44100
    // gives about 0.042.
    auto pole = [&](double hz) { return 1 - std::exp(-2 * 3.14159265358979 * hz / c.sampleRate); };
    const double a300 = pole(300), a2k = pole(2000);
    double z300 = 0, z2k = 0, low = 0, mid = 0;
    // Steps a whole frame at a time, so only the first channel is measured.
    for (size_t i = 0; i < c.samples.size(); i += size_t(c.channels)) {
      double x = c.samples[i] / 32768.0;
      z300 += a300 * (x - z300);
      z2k += a2k * (x - z2k);
      low += z300 * z300;
      // The 2 kHz low-pass minus the 300 Hz one leaves the band between them. Both sums cover the
      // same frames, so their ratio needs no averaging.
      mid += (z2k - z300) * (z2k - z300);
    }
    // -2 dB means the band holds at least about 63 % of the energy below it.
    EXPECT_GT(10 * std::log10(mid / low), -2.0) << "the 300 Hz to 2 kHz band against what lies under it, in dB";
  }
}
