// A headless run lays the interface out but never bakes glyph bitmaps or paints the picture atlas (nor
// reads them from the build's files): that work is for a window, and doing it here once took most of a
// headless start.
#include <gtest/gtest.h>

#include "app/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/content/SceneLoader.h"
#include "engine/platform/SharedLibrary.h"
#include "engine/prefs/PrefStore.h"
#include "engine/ui/Font.h"
#include "engine/ui/Pictures.h"
#include "engine/ui/Text.h"

namespace {

TEST(HeadlessInterface, TheGameplaySceneRunsWithoutBakingOrPainting) {
  vz::logsink::SetStderr(false);
  vz::Resources::SetSearchPaths({VZ_SOURCE_DIR "/content", VZ_BINARY_DIR "/content"});
  vz::PrefStore::OpenInMemory();
  vz::World world;
  vz::app::InstallEngine(world, nullptr);
  ASSERT_TRUE(world.LoadSceneNow("MainScene"));
  for (int i = 0; i < 30; ++i) world.Tick(1.0f / 60);
  EXPECT_EQ(vz::ui::GlyphAtlas::BakeCount(), 0);
  EXPECT_EQ(vz::ui::Pictures::PaintCount(), 0);
  // Nor does it read the atlas files the build made for a window.
  EXPECT_EQ(vz::ui::FontSet::CacheLoads(), 0);
  EXPECT_EQ(vz::ui::Pictures::CacheLoads(), 0);
  // Nor loads the window's library or the uploads' (opened on first use). This test opens a sound
  // device; the game's headless start does not, and loads OpenAL neither (tests/scripts/startup).
  for (const char* soname : {"libcurl.so.4", "libSDL2-2.0.so.0"})
    EXPECT_FALSE(vz::platform::IsLibraryMapped(soname)) << soname << " is loaded";
  // The texts are still measured: a HUD text has its place and size.
  EXPECT_GT(vz::ui::FontSet::Shared().Face(false)->Get('W').advance, 0);
  EXPECT_TRUE(vz::ui::FontSet::Shared().Face(false)->Get('W').hasBitmap);

  // Once something draws, the same glyph gets its bitmap in the atlas: from the build's atlas file, or
  // baked here when that is missing or stale. Either way once.
  vz::ui::FontSet::Shared().EnableBitmaps();
  const vz::ui::Glyph& w = vz::ui::FontSet::Shared().Face(false)->Get('W');
  EXPECT_TRUE(w.baked);
  EXPECT_GT(w.u1, w.u0);
  EXPECT_GT(vz::ui::GlyphAtlas::BakeCount() + vz::ui::FontSet::CacheLoads(), 0);
  EXPECT_FALSE(vz::ui::Pictures::Shared().pixels().empty());
  EXPECT_EQ(vz::ui::Pictures::PaintCount() + vz::ui::Pictures::CacheLoads(), 1);
}

}  // namespace
