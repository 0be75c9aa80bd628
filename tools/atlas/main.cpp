// The build step that bakes the interface's glyph distance fields and paints its pictures into the
// checked atlas files a window start reads instead of doing that work (vz_atlas OUTDIR [CONTENTDIR...]).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/ui/Font.h"
#include "engine/ui/Pictures.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: vz_atlas OUTDIR [CONTENTDIR...]\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  // The fonts are found as the game finds them: $VZ_FONT_DIR, fonts/ of the content folders, the system's.
  std::vector<std::string> roots(argv + 2, argv + argc);
  vz::Resources::SetSearchPaths(roots);
  vz::logsink::SetStderr(false);
  int failures = 0;
  std::string why;
  vz::ui::FontSet fonts(vz::ui::FontSet::FindFontFile("DejaVuSans.ttf"), vz::ui::FontSet::FindFontFile("DejaVuSans-Bold.ttf"));
  if (!fonts.ok()) {
    // Without fonts the game draws no text and bakes nothing; no file is better than a wrong one.
    std::fprintf(stderr, "vz_atlas: no interface font found; the glyph atlas is not made\n");
  } else if (!fonts.WriteCache((out / vz::ui::FontSet::kCacheFileName).string(), &why)) {
    std::fprintf(stderr, "vz_atlas: the glyph atlas: %s\n", why.c_str());
    ++failures;
  }
  vz::ui::Pictures pictures;
  if (!pictures.WriteCache((out / vz::ui::Pictures::kCacheFileName).string(), &why)) {
    std::fprintf(stderr, "vz_atlas: the picture atlas: %s\n", why.c_str());
    ++failures;
  }
  if (failures) return 1;
  std::ofstream(out / ".generated") << "glyphs and pictures\n";
  return 0;
}
