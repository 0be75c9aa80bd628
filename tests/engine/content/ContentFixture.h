// A scratch content folder and the component types the content tests build scenes from.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/SceneLoader.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/reflect/Reflect.h"

namespace vz::test {

// Gives the content tests a private content folder and a small set of types to load into it. Mover
// has a field for each kind of value the scenes use: numbers, text, a vector, an enum, references,
// and lists of references and records. ContentTest points the resource search at a fresh folder,
// and tests fill it with Write before loading. Gait skips the value 1, so an enum name's position
// in the list is not its value.
enum class Gait { Walk, Run = 2 };

struct Kill {
  std::string name;
  int count = 0;
  Ref<GameObject> who;
};

class Mover : public Component {
 public:
  float speed = 1;
  int hp = 10;
  bool flag = false;
  std::string label;
  Vec3 dir{0, 0, 1};
  Gait gait = Gait::Walk;
  Ref<GameObject> target;
  Ref<Transform> point;
  Ref<Mover> peer;
  Ref<GameObject> spawn;
  std::vector<Ref<GameObject>> list;
  std::vector<Kill> kills;
  // Stays -1 until Awake runs, then holds the speed seen at that moment, which shows whether
  // fields were set first.
  float speedAtAwake = -1;
  void Awake() override { speedAtAwake = speed; }
};

class Marker : public Component {
 public:
  int id = 0;
};

// Writes files below a fresh folder and makes it the only content folder.
struct ContentTest : ::testing::Test {
  std::filesystem::path root;
  void SetUp() override {
    logsink::SetStderr(false);
    logsink::ClearCapture();
    root = std::filesystem::temp_directory_path() /
           ("vz-content-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    // Taken before the paths are replaced, so TearDown can put back the process-wide setting for
    // later tests.
    saved_ = Resources::SearchPaths();
    Resources::SetSearchPaths({root.string()});
  }
  void TearDown() override {
    Resources::SetSearchPaths(saved_);
    std::filesystem::remove_all(root);
  }
  void Write(const std::string& rel, const std::string& text) {
    auto p = root / rel;
    // Lets a test write straight to nested paths such as "scenes/Game/City.json".
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
  }

 private:
  std::vector<std::string> saved_;
};

}  // namespace vz::test
