// vz_sfx: writes every game sound to a folder as WAV (the build runs it into content/audio).
//
//   vz_sfx OUTDIR            all sounds, then OUTDIR/.generated
//   vz_sfx OUTDIR NAME...    only these
//   vz_sfx --list            names, lengths and whether each loops
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "tools/sfx/Recipes.h"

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
  std::error_code ec;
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
  std::ofstream(out + "/.generated") << Recipes().size() << " sounds\n";
  return 0;
}
