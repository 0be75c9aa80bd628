// The game's settings: each new World takes its scene list and layer names from them.
#include <gtest/gtest.h>

#include "app/GameSettings.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace vz::test {
namespace {

TEST(GameSettingsTest, EachNewWorldTakesTheSceneListAndLayerNamesSetBeforeIt) {
  logsink::SetStderr(false);
  GameSettings other;
  other.scenes = {"Title", "Arena"};
  other.layers = {{8, "Wall"}, {5, "UI"}};  // repeating an engine layer's own name is harmless
  GameSettings::Set(other);
  {
    World w;
    EXPECT_EQ(w.sceneList(), other.scenes);
    EXPECT_EQ(w.CanonicalSceneName("arena"), "Arena");
    EXPECT_EQ(w.CanonicalSceneName("MainScene"), "") << "the game's list, not a built-in one";
    EXPECT_FALSE(w.LoadScene("MainMenu"));
    EXPECT_EQ(Layers::NameToLayer("Wall"), 8);
    EXPECT_EQ(Layers::NameToLayer("Building"), -1);
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    EXPECT_EQ(Layers::NameToLayer("UI"), 5);
    // A World that exists keeps what it started with.
    GameSettings::Set({});
    EXPECT_EQ(w.sceneList(), other.scenes);
  }
  app::ApplyGameSettings();
  World w;
  EXPECT_EQ(w.sceneList(), (std::vector<std::string>{"MainMenu", "InAppPurchase", "MainScene", "CrazyLevelScene", "Loading"}));
  EXPECT_EQ(w.CanonicalSceneName("crazylevelscene"), "CrazyLevelScene");
  const char* layers[] = {"Default",  "TransparentFX", "Ignore Raycast", "",       "Water",   "UI",      "",        "",
                          "Building", "Player",        "Enemy",          "Ground", "Vehicle", "Minimap", "Trigger", "Ally"};
  for (int i = 0; i < Layers::kCount; ++i)
    EXPECT_EQ(Layers::LayerToName(i), i < int(std::size(layers)) ? layers[i] : "") << "layer " << i;
}

// The game's settings are code: a layer outside 0..31 or over an engine layer is a programmer's mistake.
// A debug build stops there; a release build logs it and leaves that layer out.
TEST(GameSettingsTest, ALayerTheEngineCannotNameIsABrokenInvariant) {
  logsink::SetStderr(false);
  struct Case {
    std::pair<int, std::string> layer;
    const char* says;
    const char* dies;  // the same as a death test's pattern
  };
  const Case cases[] = {
      {{40, "TooFar"}, "layer 40 (\"TooFar\") is not one of 0 to 31", "layer 40 \\(\"TooFar\"\\) is not one of 0 to 31"},
      {{-1, "Below"}, "layer -1 (\"Below\") is not one of 0 to 31", "layer -1 \\(\"Below\"\\) is not one of 0 to 31"},
      {{0, "Floor"},
       "layer 0 is the engine's \"Default\"; \"Floor\" left out",
       "layer 0 is the engine's \"Default\"; \"Floor\" left out"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    GameSettings bad;
    bad.layers = {c.layer, {9, "Kept"}};
    GameSettings::Set(bad);
    logsink::ClearCapture();
    EXPECT_DEBUG_DEATH(
        {
          World w;
          EXPECT_EQ(Layers::NameToLayer(c.layer.second), -1);
          EXPECT_EQ(Layers::NameToLayer("Kept"), 9) << "the other layers are named";
          EXPECT_EQ(Layers::LayerToName(0), "Default");
        },
        c.dies);
#ifdef NDEBUG
    EXPECT_TRUE(logsink::Contains(c.says));
#endif
  }
  app::ApplyGameSettings();
}

}  // namespace
}  // namespace vz::test
