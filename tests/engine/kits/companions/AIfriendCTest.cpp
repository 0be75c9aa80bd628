// The companion AI in a group: each companion of a master ends at a place of its own beside and behind
// it, keeps pace, never steps closer than its stop distance, catches up at once when left far behind,
// and stays (holding no place) when it may not follow.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/kits/AIfriendC.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsSystem.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct Member {
  vz::Vec3 at;
  float stop = 2.0f, follow = 3.0f;
};

float Flat(const vz::Vec3& a, const vz::Vec3& b) { return glm::length(vz::Vec3(a.x - b.x, 0, a.z - b.z)); }

class KitCompanionTest : public ::testing::Test {
 protected:
  std::unique_ptr<vz::World> world;
  vz::GameObject* master = nullptr;
  std::vector<vz::AIfriendC*> ais;
  // Over the frames run: the nearest any companion came to the master, the farthest one fell behind,
  // and whether one jumped (moved farther in a frame than any gait allows).
  float closest = std::numeric_limits<float>::infinity();
  float farthest = 0;
  float apart = std::numeric_limits<float>::infinity();  // nearest two companions came, past the first second
  float watched = 0;
  bool jumped = false;

  void SetUp() override {
    vz::logsink::SetStderr(false);
    vz::logsink::ClearCapture();
    world = std::make_unique<vz::World>();
    master = vz::GameObject::Create("Hero");
  }
  void TearDown() override { world.reset(); }
  // A fresh world for the next case of a table.
  void Fresh() {
    TearDown();
    ais.clear();
    closest = std::numeric_limits<float>::infinity();
    farthest = 0;
    apart = std::numeric_limits<float>::infinity();
    watched = 0;
    jumped = false;
    SetUp();
  }

  vz::AIfriendC* Companion(const Member& s) {
    vz::GameObject* go = vz::GameObject::Create("Friend" + std::to_string(ais.size()));
    go->transform()->SetPosition(s.at);
    auto* ai = go->AddComponent<vz::AIfriendC>();
    ai->master = master;
    ai->stopDistance = s.stop;
    ai->followDistance = s.follow;
    ais.push_back(ai);
    return ai;
  }
  vz::Vec3 Pos(const vz::AIfriendC* ai) const { return ai->transform()->position(); }
  vz::Vec3 MasterPos() const { return master->transform()->position(); }

  // Runs frames with the master moving at `velocity`, watching every companion that follows.
  void Run(float seconds, vz::Vec3 velocity = vz::Vec3(0)) {
    int frames = int(seconds / kDt + 0.5f);
    std::vector<vz::Vec3> before(ais.size());
    for (int f = 0; f < frames; ++f) {
      for (size_t i = 0; i < ais.size(); ++i) before[i] = Pos(ais[i]);
      if (master) master->transform()->SetPosition(MasterPos() + velocity * kDt);
      world->Tick(kDt);
      watched += kDt;
      for (size_t i = 0; watched > 1 && i < ais.size(); ++i)
        for (size_t j = i + 1; j < ais.size(); ++j)
          if (ais[i]->allowFollowing && ais[j]->allowFollowing) apart = std::min(apart, Flat(Pos(ais[i]), Pos(ais[j])));
      for (size_t i = 0; master && i < ais.size(); ++i) {
        if (!ais[i]->allowFollowing) continue;
        float d = Flat(Pos(ais[i]), MasterPos());
        closest = std::min(closest, d);
        farthest = std::max(farthest, d);
        jumped = jumped || Flat(Pos(ais[i]), before[i]) > 20.0f * kDt;
      }
    }
  }

  // Everyone stands at its own place: not moving, on its place, facing the master, at least a stride
  // from every other companion.
  void ExpectSettled(const std::string& label) {
    for (const vz::AIfriendC* ai : ais) {
      SCOPED_TRACE(label + ", " + ai->name());
      EXPECT_FALSE(ai->following());
      EXPECT_LT(Flat(Pos(ai), ai->slotPosition()), 0.2f);
      EXPECT_GE(Flat(Pos(ai), MasterPos()), ai->stopDistance - 1e-3f);
      vz::Vec3 look = MasterPos() - Pos(ai);
      look.y = 0;
      EXPECT_GT(glm::dot(ai->transform()->forward(), glm::normalize(look)), 0.9f) << "it looks at its master";
      for (const vz::AIfriendC* other : ais) {
        if (other == ai) continue;
        EXPECT_GE(Flat(Pos(ai), Pos(other)), 1.0f) << "two companions on one spot";
      }
    }
  }
};

// ---- places ----

TEST_F(KitCompanionTest, CompanionsEndAtPlacesOfTheirOwnBesideAndBehindTheMaster) {
  struct Case {
    const char* name;
    std::vector<Member> group;
  };
  const Case cases[] = {
      {"two from one spot", {{{0, 0, -10}}, {{0, 0, -10}}}},
      {"three in single file", {{{0, 0, -4}}, {{0, 0, -6}}, {{0, 0, -8}}}},
      {"a mate and a child of different reach beside it", {{{3, 0, 0}, 2.2f, 3.4f}, {{-3, 0, 0.5f}, 1.944f, 3.016f}}},
      {"five: a second row", {{{-2, 0, -5}}, {{2, 0, -5}}, {{0, 0, -6}}, {{-1, 0, -9}}, {{1, 0, -9}}}},
  };
  for (const Case& c : cases) {
    Fresh();
    for (const Member& s : c.group) Companion(s);
    Run(4, {0, 0, 3});  // the master walks up the street...
    Run(6);             // ...and stops
    ExpectSettled(c.name);
    EXPECT_GE(closest, 1.944f - 1e-3f) << c.name << ": none ever stepped inside its stop distance";
    for (const vz::AIfriendC* ai : ais) {
      EXPECT_LT(Pos(ai).z, MasterPos().z - 1.5f) << c.name << ": " << ai->name() << " stands behind";
      EXPECT_GE(Flat(Pos(ai), MasterPos()), ai->stopDistance - 1e-3f) << c.name;
    }
    EXPECT_GT(apart, 0.9f) << c.name << ": they kept clear of each other on the way";
    // The front row (the first three) side by side, left to right as they stood when they set off.
    std::vector<const vz::AIfriendC*> byRank(ais.begin(), ais.end());
    std::sort(byRank.begin(), byRank.end(), [](auto* a, auto* b) { return a->slot() < b->slot(); });
    for (size_t i = 0; i < byRank.size(); ++i) EXPECT_EQ(byRank[i]->slot(), int(i)) << c.name;
    std::vector<size_t> front;
    for (size_t i = 0; i < std::min<size_t>(3, ais.size()); ++i) front.push_back(i);
    std::stable_sort(front.begin(), front.end(), [&](size_t a, size_t b) { return c.group[a].at.x < c.group[b].at.x; });
    for (size_t i = 0; i < front.size(); ++i) {
      EXPECT_EQ(ais[front[i]]->slot(), int(i)) << c.name << ": " << ais[front[i]]->name();
      if (i == 0) continue;
      EXPECT_GT(Pos(ais[front[i]]).x, Pos(ais[front[i - 1]]).x + 1.0f) << c.name << ": place " << i;
    }
    if (byRank.size() > 3) {
      EXPECT_LT(Pos(byRank[3]).z, Pos(byRank[0]).z - 1.0f) << c.name << ": the fourth is a row further back";
    }
    if (ais.size() == 3) {
      EXPECT_NEAR(Pos(byRank[1]).x, MasterPos().x, 0.2f) << c.name << ": the middle one straight behind";
    }
  }
}

TEST_F(KitCompanionTest, ALoneCompanionWithAnAngleRestsOffTheLineBehindTheMaster) {
  // Straight behind, a lone pet stood between the chase camera and the hero; at an angle it keeps its
  // rest distance to the master's right, and a second companion puts both back into a row.
  auto* pet = Companion({{0, 0, -3}, 1.8f, 3.0f});
  pet->aloneAngle = 50;
  Run(4, {0, 0, 3});
  Run(4);
  ExpectSettled("alone at an angle");
  vz::Vec3 off = Pos(pet) - MasterPos();
  EXPECT_NEAR(Flat(Pos(pet), MasterPos()), 2.4f, 0.2f) << "its rest distance";
  EXPECT_NEAR(glm::degrees(std::atan2(off.x, -off.z)), 50.0f, 6.0f) << "50 degrees to the right of behind";
  auto* second = Companion({MasterPos() + vz::Vec3(-1, 0, -3)});
  Run(6);
  ExpectSettled("a row of two");
  EXPECT_LT(Pos(pet).z, MasterPos().z - 1.5f);
  EXPECT_LT(Pos(second).z, MasterPos().z - 1.5f);
}

// Catching up, a pet kept out of the chase camera's view never comes near the camera while in front of
// it (where it would fill the screen), and still ends at its place 35 degrees off behind the master.
TEST_F(KitCompanionTest, CatchingUpAPetKeptOutOfViewNeverFillsTheChaseCamera) {
  struct Case {
    const char* what;
    vz::Vec3 start;     // the pet's start, the master at the origin
    vz::Vec3 velocity;  // the master's for the first seconds
    float running;      // those seconds
  };
  const Case cases[] = {
      {"from behind the camera", {-0.6f, 0, -18}, {0, 0, 0}, 0},
      {"from far behind, the master running on", {0.8f, 0, -16}, {0, 0, 4}, 6},
      {"summoned ahead, the master running past it", {0.4f, 0, 5}, {0, 0, 7.5f}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    // The chase camera 6.3 behind the master (flat) and 2.3 up, looking north with it.
    vz::GameObject* cam = vz::GameObject::Create("Camera");
    auto place = [&] { cam->transform()->SetPosition(MasterPos() + vz::Vec3(0, 2.3f, -6.3f)); };
    place();
    auto* pet = Companion({c.start, 1.8f, 3.0f});
    pet->aloneAngle = 35, pet->runDistance = 5, pet->walkSpeed = 3.5f, pet->runSpeed = 8;
    pet->keepOutOfView = true;
    pet->viewer = cam->transform();
    float nearest = std::numeric_limits<float>::infinity();
    for (int f = 0; f < int((c.running + 5) / kDt); ++f) {
      vz::Vec3 v = f < int(c.running / kDt) ? c.velocity : vz::Vec3(0);
      master->transform()->SetPosition(MasterPos() + v * kDt);
      place();
      world->Tick(kDt);
      vz::Vec3 rel = Pos(pet) - cam->transform()->position();
      float ahead = rel.z, aside = std::fabs(rel.x);
      // In the view: ahead of the camera within a 50-degree half angle.
      if (ahead > 0 && std::atan2(aside, ahead) < glm::radians(50.0f))
        nearest = std::min(nearest, Flat(Pos(pet), cam->transform()->position()));
    }
    EXPECT_GT(nearest, 3.0f) << "in view it came this near the camera";
    ExpectSettled(c.what);
    // Behind a master that ran north, "behind" is south; one that stood keeps the side the pet came from.
    vz::Vec3 off = Pos(pet) - MasterPos();
    if (c.velocity != vz::Vec3(0)) {
      EXPECT_NEAR(glm::degrees(std::atan2(off.x, -off.z)), 35.0f, 6.0f) << "its place, 35 degrees right of behind";
    }
  }
}

TEST_F(KitCompanionTest, ALatecomerWalksRoundTheMasterToItsPlace) {
  auto* first = Companion({{0, 0, -3}});
  Run(2, {0, 0, 3});
  Run(3);
  ASSERT_FALSE(first->following());
  EXPECT_NEAR(Pos(first).x, MasterPos().x, 0.1f) << "alone, straight behind";
  // The second comes from ahead: its place is beside the first, beyond the standing master.
  vz::Vec3 m = MasterPos();
  auto* late = Companion({m + vz::Vec3(0, 0, 12)});
  closest = std::numeric_limits<float>::infinity();
  Run(6);
  EXPECT_GE(closest, late->stopDistance - 1e-3f) << "it never cut through the master";
  ExpectSettled("latecomer");
  EXPECT_EQ(late->slot(), 1);
  EXPECT_LT(Pos(late).z, m.z - 1.5f) << "it went round to the side the first one stands on";
  EXPECT_LT(Pos(first).z, m.z - 1.5f) << "the first kept its side";
}

// ---- gaits ----

TEST_F(KitCompanionTest, ItWalksWhenABitBehindRunsWhenFarAndStandsWhenClose) {
  struct Case {
    float behind;  // metres behind a standing master
    bool moves;
    float speed;  // speed() after a moment
  };
  const Case cases[] = {{20, true, 7.5f}, {6, true, 3.0f}, {2.8f, false, 0}};
  for (const Case& c : cases) {
    Fresh();
    auto* ai = Companion({{0, 0, -c.behind}});
    Run(0.3f);
    EXPECT_EQ(ai->following(), c.moves) << c.behind;
    EXPECT_NEAR(ai->speed(), c.speed, 0.01f) << c.behind;
  }
}

TEST_F(KitCompanionTest, BehindAMasterFasterThanItsRunItKeepsPaceUpToItsMaxSpeed) {
  struct Case {
    float maxSpeed;
    bool keepsUp;
  };
  for (const Case c : {Case{10, true}, Case{0, false}}) {
    Fresh();
    // A mate and a child tuned as in the city scene, slower than a running hero.
    auto* mate = Companion({{0, 0, -3}, 2.2f, 3.4f});
    auto* child = Companion({{-1, 0, -3}, 1.944f, 3.016f});
    mate->walkSpeed = 1.5f, mate->runSpeed = 4.6f;
    child->walkSpeed = 1.02f, child->runSpeed = 3.128f;
    for (auto* ai : ais) ai->runDistance = 5, ai->teleportDistance = 35, ai->maxSpeed = c.maxSpeed;
    Run(6, {7.5f, 0, 0});
    EXPECT_FALSE(jumped) << c.maxSpeed;
    if (c.keepsUp) {
      EXPECT_LT(farthest, 8.0f) << "it stays close behind";
      Run(5);
      ExpectSettled("after the run");
      EXPECT_LT(Pos(mate).x, MasterPos().x - 1.5f);
    } else {
      EXPECT_GT(farthest, 15.0f) << "held to its own run it drops back";
    }
  }
}

// ---- catching up, staying ----

TEST_F(KitCompanionTest, LeftFarBehindTheyAppearAtTheirPlacesAtOnce) {
  auto* a = Companion({{0, 0, -100}});
  auto* b = Companion({{5, 0, -100}});
  world->Tick(kDt);
  for (auto* ai : {a, b}) {
    EXPECT_LT(Flat(Pos(ai), ai->slotPosition()), 1e-3f);
    float d = Flat(Pos(ai), MasterPos());
    EXPECT_GE(d, ai->stopDistance);
    EXPECT_LE(d, ai->followDistance);
  }
  EXPECT_GE(Flat(Pos(a), Pos(b)), 1.0f);

  a->teleportDistance = 0;  // never
  master->transform()->SetPosition({0, 0, 200});
  world->Tick(kDt);
  EXPECT_GT(Flat(Pos(a), MasterPos()), 150.0f);
  EXPECT_LT(Flat(Pos(b), MasterPos()), b->followDistance);
}

TEST_F(KitCompanionTest, OneThatMayNotFollowStaysAndHoldsNoPlace) {
  auto* stays = Companion({{-1, 0, -4}});
  auto* goes = Companion({{1, 0, -4}});
  stays->StopFollowing();
  vz::Vec3 at = Pos(stays);
  Run(4, {0, 0, 3});
  Run(4);
  EXPECT_EQ(Pos(stays), at);
  EXPECT_EQ(stays->slot(), -1);
  EXPECT_FALSE(stays->following());
  EXPECT_EQ(goes->slot(), 0);
  EXPECT_NEAR(Pos(goes).x, MasterPos().x, 0.1f) << "the only follower stands straight behind";

  // Called along from the left, it takes the left place beside the one already following.
  stays->StartFollowing();
  Run(8);
  EXPECT_EQ(stays->slot(), 0);
  EXPECT_EQ(goes->slot(), 1);
  ExpectSettled("both follow");
  EXPECT_LT(Pos(stays).x, Pos(goes).x - 1.0f);

  // Told to stay, the first gives up its place and the other takes the spot straight behind.
  goes->FollowMaster(nullptr);
  EXPECT_FALSE(goes->allowFollowing);
  at = Pos(goes);
  Run(4);
  EXPECT_EQ(Pos(goes), at);
  EXPECT_EQ(stays->slot(), 0);
  EXPECT_NEAR(Pos(stays).x, MasterPos().x, 0.1f);
}

TEST_F(KitCompanionTest, AHiddenOrRemovedMasterLeavesThemStanding) {
  auto* ai = Companion({{0, 0, -10}});
  Run(1);
  master->SetActive(false);
  vz::Vec3 at = Pos(ai);
  master->transform()->SetPosition({0, 0, 30});
  Run(1);
  EXPECT_EQ(Pos(ai), at);
  EXPECT_FALSE(ai->following());
  EXPECT_EQ(ai->speed(), 0.0f);
  master->SetActive(true);
  Run(0.5f);
  EXPECT_TRUE(ai->following()) << "back, it is followed again";

  vz::Destroy(master);
  master = nullptr;  // gone at the end of the next frame
  Run(0.1f);
  at = Pos(ai);
  Run(1);
  EXPECT_EQ(Pos(ai), at);
  EXPECT_EQ(ai->slot(), -1);
  EXPECT_FALSE(ai->following());
}

// ---- on the physics module's character controllers ----

class KitCompanionPhysicsTest : public KitCompanionTest {
 protected:
  void SetUp() override {
    KitCompanionTest::SetUp();
    vz::physics::Install(*world);
    Box("Ground", {0, -0.5f, 0}, {400, 1, 400});
  }
  void Box(const char* name, vz::Vec3 at, vz::Vec3 size) {
    vz::GameObject* g = vz::GameObject::Create(name);
    g->transform()->SetPosition(at);
    g->AddComponent<vz::BoxCollider>()->size = size;
  }
  vz::AIfriendC* Walker(vz::Vec3 at) {
    vz::AIfriendC* ai = Companion({at});
    auto* cc = ai->gameObject()->AddComponent<vz::CharacterController>();
    cc->radius = 0.3f;
    cc->height = 1.6f;
    cc->center = {0, 0.8f + cc->skinWidth, 0};
    return ai;
  }
};

TEST_F(KitCompanionPhysicsTest, OnControllersTheyFollowSideBySideOnTheGround) {
  Walker({0, 0, -8});
  Walker({0.2f, 0, -9});
  Walker({-0.2f, 0, -10});
  Run(6, {0, 0, 3});
  Run(5);
  ExpectSettled("on controllers");
  for (const vz::AIfriendC* ai : ais) EXPECT_NEAR(Pos(ai).y, 0, 0.06f) << ai->name();
}

TEST_F(KitCompanionPhysicsTest, CatchingUpItDoesNotAppearBehindAWall) {
  Box("Wall", {0, 1.5f, -1.2f}, {20, 3, 0.3f});  // just behind the master, across its place
  Run(0.1f);
  auto* ai = Walker({0, 0, -100});
  Run(0.5f);
  EXPECT_GT(Pos(ai).z, -1.2f) << "on the master's side of the wall";
  EXPECT_LT(Flat(Pos(ai), MasterPos()), 1.0f);
  EXPECT_NEAR(Pos(ai).y, 0, 0.06f);
}

}  // namespace
