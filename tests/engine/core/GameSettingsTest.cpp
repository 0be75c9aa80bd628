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
  // A layer outside 0..31 and one over an engine layer are left out with a log line; repeating an
  // engine layer's own name is harmless.
  other.layers = {{8, "Wall"}, {40, "TooFar"}, {0, "Floor"}, {5, "UI"}};
  GameSettings::Set(other);
  logsink::ClearCapture();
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
    EXPECT_EQ(Layers::NameToLayer("TooFar"), -1);
    EXPECT_EQ(Layers::NameToLayer("Floor"), -1);
    EXPECT_TRUE(logsink::Contains("layer 40 (\"TooFar\") is not one of 0 to 31"));
    EXPECT_TRUE(logsink::Contains("layer 0 is the engine's \"Default\"; \"Floor\" left out"));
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

}  // namespace
}  // namespace vz::test
