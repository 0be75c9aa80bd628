// vz_sfx: writes every game sound to a folder as WAV (the build runs it into content/audio).
//
//   vz_sfx OUTDIR            all sounds, then OUTDIR/.generated
//   vz_sfx OUTDIR NAME...    only these
//   vz_sfx --list            names, lengths and whether each loops
//   vz_sfx --levels          each sound's peak, RMS and loudest 10 ms block, in dBFS
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "tools/sfx/Recipes.h"

// Runs in one of three ways, chosen by the first argument. The two listing modes only print and
// return before any folder is made. Otherwise the argument is the output folder, and each chosen
// recipe goes through RenderClip and is written as a WAV file named after it. A sound that fails
// is counted and the rest still run, so one pass reports all the problems. The exit status is 2
// for missing arguments, 1 for any failure and 0 for success.
int main(int argc, char** argv) {
  using namespace vz::sfx;
  if (argc < 2) {
    std::fprintf(stderr, "usage: vz_sfx OUTDIR [NAME...] | --list\n");
    return 2;
  }
  std::string out = argv[1];
  if (out == "--list") {
    for (const auto& r : Recipes())
      std::printf("%-16s %6.2f s%s%s\n", r.name.c_str(), r.seconds, r.loop ? " loop" : "", r.stereo ? " stereo" : "");
    return 0;
  }
  if (out == "--levels") {
    // Silence has no finite logarithm, so levels at or below 1e-9 show as -180 dB, which is what
    // 1e-9 itself works out to.
    auto db = [](double v) { return v > 1e-9 ? 20 * std::log10(v) : -180.0; };
    std::printf("%-16s %8s %8s %10s\n", "sound", "peak", "RMS", "loudest10");
    for (const auto& r : Recipes()) {
      vz::audio::ClipData c = RenderClip(r);
      double peak = 0, sum = 0, loudest = 0;
      for (int16_t v : c.samples) {
        peak = std::max(peak, std::abs(double(v)) / 32768.0);
        sum += double(v) * v;
      }
      // 10 ms counted over all channels together: a stereo clip at 44100 Hz gives 441 × 2 = 882
      // values.
      size_t block = size_t(c.sampleRate / 100) * size_t(c.channels);
      for (size_t start = 0; start < c.samples.size(); start += block) {
        size_t end = std::min(c.samples.size(), start + block);
        double b = 0;
        for (size_t i = start; i < end; ++i) b += double(c.samples[i]) * c.samples[i];
        // The last block may be shorter, so the mean is taken over its real length.
        loudest = std::max(loudest, std::sqrt(b / double(end - start)) / 32768.0);
      }
      // The lower bound of 1 avoids dividing by zero for an empty clip, which then reads as
      // silence.
      double rms = std::sqrt(sum / double(std::max<size_t>(1, c.samples.size()))) / 32768.0;
      std::printf("%-16s %8.1f %8.1f %10.1f\n", r.name.c_str(), db(peak), db(rms), db(loudest));
    }
    return 0;
  }
  std::error_code ec;
  // A folder that already exists is not an error, so repeated runs go through.
  std::filesystem::create_directories(out, ec);
  if (ec) {
    std::fprintf(stderr, "vz_sfx: cannot create %s: %s\n", out.c_str(), ec.message().c_str());
    return 1;
  }
  int failed = 0;
  auto write = [&](const Recipe& r) {
    if (!vz::audio::WriteWav(out + "/" + r.name + ".wav", RenderClip(r))) ++failed;
  };
  if (argc > 2) {
    for (int i = 2; i < argc; ++i) {
      if (const Recipe* r = FindRecipe(argv[i])) write(*r);
      else {
        std::fprintf(stderr, "vz_sfx: no sound named \"%s\" (see --list)\n", argv[i]);
        ++failed;
      }
    }
    return failed ? 1 : 0;
  }
  for (const auto& r : Recipes()) write(r);
  if (failed) return 1;
  // Reached only once every sound has been written; a run with names returns earlier and leaves
  // this file alone.
  std::ofstream(out + "/.generated") << Recipes().size() << " sounds\n";
  return 0;
}
