// The minimap-marker kit: icons over marked objects, markers waiting for a target, removal.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/kits/MinimapItem.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

namespace {

// Puts markers on objects in a bare world, ticks some frames and checks the icon object each
// marker makes: where it hangs, how large it is for the map camera's view, when it hides and when
// it goes. The fixture's map camera is orthographic with a half-height of 40, so the map starts 80
// units high. A marker shows its own object by default, or a separate target; with markSelf off it
// has no icon until it gets a target. The later tests cover how such waiting markers find enemies
// by themselves.
class MinimapItemTest : public ::testing::Test {
 protected:
  std::unique_ptr<vz::World> world;
  vz::Camera* mapCam = nullptr;

  void SetUp() override {
    vz::logsink::SetStderr(false);
    world = std::make_unique<vz::World>();
    vz::GameObject* cam = vz::GameObject::Create("MinimapCamera");
    cam->tag = "MinimapCamera";
    mapCam = cam->AddComponent<vz::Camera>();
    mapCam->orthographic = true;
    mapCam->orthographicSize = 40;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->Tick(1.0f / 60.0f);
  }
};

TEST_F(MinimapItemTest, AnIconOnlyTheMapSeesStaysOverItsObjectAndKeepsItsSizeOnTheMap) {
  vz::GameObject* food = vz::GameObject::Create("Food");
  food->transform()->SetPosition({5, 0, 7});
  auto* item = food->AddComponent<vz::MinimapItem>();
  item->size = 0.05f;
  Frames(1);
  ASSERT_TRUE(item->icon());
  EXPECT_EQ(item->icon()->layer, vz::Layers::NameToLayer("Minimap"));
  // The icon hangs 8 units above its object and follows it in height too: an object at y = 1 gives
  // 9 below.
  EXPECT_EQ(item->icon()->transform()->position(), vz::Vec3(5, 8, 7));
  EXPECT_NEAR(item->icon()->transform()->localScale().x, 4.0f, 1e-4f) << "5% of the 80-unit-high map";
  food->transform()->SetPosition({-3, 1, 2});
  mapCam->orthographicSize = 20;
  Frames(1);
  EXPECT_EQ(item->icon()->transform()->position(), vz::Vec3(-3, 9, 2));
  // Halving orthographicSize makes the map 40 units high, and 5% of that is 2, so the scale is
  // worked out again after the icon was made.
  EXPECT_NEAR(item->icon()->transform()->localScale().x, 2.0f, 1e-4f);
}

TEST_F(MinimapItemTest, AReplacedMapCameraIsFoundAgain) {
  auto* item = vz::GameObject::Create("Food")->AddComponent<vz::MinimapItem>();
  item->size = 0.05f;
  Frames(1);
  vz::Destroy(mapCam->gameObject());
  Frames(2);  // removed at the end of the first
  EXPECT_NEAR(item->icon()->transform()->localScale().x, 3.0f, 1e-4f) << "no map camera: a 60-unit map";
  vz::GameObject* cam = vz::GameObject::Create("MinimapCamera2");
  // The new camera has another name but the same tag, which is what the marker looks for. Its map
  // is 20 units high, so the icon shrinks to 0.05 * 20 = 1.
  cam->tag = "MinimapCamera";
  auto* c = cam->AddComponent<vz::Camera>();
  c->orthographic = true;
  c->orthographicSize = 10;
  Frames(1);
  EXPECT_NEAR(item->icon()->transform()->localScale().x, 1.0f, 1e-4f);
}

TEST_F(MinimapItemTest, HidesWithItsObjectAndGoesWhenItsObjectDoes) {
  vz::GameObject* car = vz::GameObject::Create("Car");
  auto* item = vz::GameObject::Create("CarMark")->AddComponent<vz::MinimapItem>();
  item->target = car;
  Frames(1);
  // A Ref turns false once its object is gone, so it can still be tested after the removal, when a
  // plain pointer would dangle.
  vz::Ref<vz::GameObject> icon = item->icon();
  ASSERT_TRUE(icon);
  car->SetActive(false);
  Frames(1);
  EXPECT_FALSE(icon->activeSelf());
  car->SetActive(true);
  Frames(1);
  EXPECT_TRUE(icon->activeSelf());
  vz::Destroy(car);
  Frames(2);
  EXPECT_FALSE(icon) << "no marker stays behind for a removed object";
  // The marker sits on CarMark, not on the car, so it outlives its target and can still be asked.
  EXPECT_TRUE(item->removed());
}

TEST_F(MinimapItemTest, AMarkWaitsForItsTargetAndDestroyItemRemovesItForGood) {
  vz::GameObject* mark = vz::GameObject::Create("ThugMark");
  mark->tag = "Mark";
  auto* item = mark->AddComponent<vz::MinimapItem>();
  item->markSelf = false;
  Frames(3);
  EXPECT_FALSE(item->icon()) << "nothing shows until an enemy takes it";
  vz::GameObject* thug = vz::GameObject::Create("Thug");
  item->target = thug;
  Frames(1);
  ASSERT_TRUE(item->icon());
  vz::Ref<vz::GameObject> icon = item->icon();
  vz::Ref<vz::GameObject> markRef = mark;
  // Called with true, this removes the object carrying the marker as well as the icon, because
  // that object is not the one being marked.
  item->DestroyItem(true);
  Frames(1);
  EXPECT_FALSE(icon);
  EXPECT_FALSE(markRef) << "a separate marker object goes with its marker";
  EXPECT_TRUE(thug) << "the marked object stays";
}

TEST_F(MinimapItemTest, DestroyItemOnTheMarkedObjectItselfKeepsTheObject) {
  vz::GameObject* dest = vz::GameObject::Create("Destination");
  auto* item = dest->AddComponent<vz::MinimapItem>();
  Frames(1);
  vz::Ref<vz::GameObject> icon = item->icon();
  // Here the marker sits on the very object it marks, so the same argument must not take the
  // object along. The three frames that follow would give a marker that rebuilds itself time to
  // show a new icon.
  item->DestroyItem(true);
  item->DestroyItem(true);  // twice is harmless
  Frames(3);
  EXPECT_FALSE(icon);
  EXPECT_TRUE(dest->activeSelf());
  EXPECT_FALSE(item->icon()) << "a removed marker does not come back";
}

TEST_F(MinimapItemTest, FreeMarksShareThemselvesOutOneEnemyEach) {
  std::vector<vz::MinimapItem*> marks;
  for (int i = 0; i < 3; ++i) {
    // The name decides what a mark may take: ThugMark without its Mark ending matches objects
    // called Thug.
    vz::GameObject* m = vz::GameObject::Create("ThugMark");
    m->tag = "Mark";
    auto* item = m->AddComponent<vz::MinimapItem>();
    item->markSelf = false;
    marks.push_back(item);
  }
  std::vector<vz::GameObject*> thugs;
  for (int i = 0; i < 2; ++i) {
    vz::GameObject* t = vz::GameObject::Create("Thug");
    t->tag = "Enemy";
    thugs.push_back(t);
  }
  // Content (or a hand-out gone wrong) pointed every mark at the first thug.
  for (auto* m : marks) m->target = thugs[0];
  // 150 frames are 2.5 seconds, enough for at least one search. One mark keeps the first thug, the
  // others let go of it, one of them finds the second thug and the last is left waiting.
  Frames(150);  // the fallback search runs every two seconds
  int onFirst = 0, onSecond = 0, waiting = 0;
  for (auto* m : marks) {
    onFirst += m->target.get() == thugs[0];
    onSecond += m->target.get() == thugs[1];
    waiting += !m->target;
  }
  EXPECT_EQ(onFirst, 1);
  EXPECT_EQ(onSecond, 1) << "an unmarked thug of the mark's name is taken";
  EXPECT_EQ(waiting, 1);
  // One mark is still free and the boss has the right tag, so only its name keeps it from being
  // taken.
  vz::GameObject* boss = vz::GameObject::Create("MafiaBoss");
  boss->tag = "Enemy";
  Frames(150);
  for (auto* m : marks) EXPECT_NE(m->target.get(), boss) << "a mark only takes enemies of its own name";
}

TEST_F(MinimapItemTest, AWaitingMarkTakesOnlyObjectsWithItsEnemyTag) {
  vz::GameObject* m = vz::GameObject::Create("ThugMark");
  auto* item = m->AddComponent<vz::MinimapItem>();
  EXPECT_EQ(item->enemyTag, "Enemy") << "the game's enemy tag by default";
  EXPECT_EQ(item->mapLayer, "Minimap");
  item->markSelf = false;
  item->enemyTag = "Gang";
  // This thug has a matching name, so only its tag can rule it out; the second thug below matches
  // in both and is taken.
  vz::GameObject* enemy = vz::GameObject::Create("Thug");
  enemy->tag = "Enemy";
  Frames(150);
  EXPECT_FALSE(item->target) << "an object without the mark's tag is not taken";
  vz::GameObject* gang = vz::GameObject::Create("Thug");
  gang->tag = "Gang";
  Frames(150);
  EXPECT_EQ(item->target.get(), gang);
}

}  // namespace
