// Physics through components: callbacks to both objects, bodies leaving and coming back, rigidbodies,
// character controllers, wheels and the Physics queries.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/GameSettings.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/LayerCollisionRules.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"
#include "engine/reflect/Type.h"

namespace vz {
namespace {

// Started as the game starts: with its scene list and layer names.
[[maybe_unused]] const bool kGameSettings = (app::ApplyGameSettings(), true);

// Writes down every physics callback its object hears.
class Recorder : public Component {
 public:
  // Callbacks append in the order they arrive, as "Kind OtherName". Tests can compare the whole
  // list, so a missing, extra or swapped callback shows up, or ask Count about one line.
  std::vector<std::string> log;
  // A copy of the newest CollisionEnter, kept so a test can read it after the steps have run.
  // Exits leave it as it was.
  Collision lastCollision;
  // Controller hits pile up here over the frames and stay out of log, so a character pressed
  // against a wall does not disturb the counts of trigger and collision lines.
  std::vector<ControllerColliderHit> hits;
  void OnTriggerEnter(Collider& o) override { log.push_back("TriggerEnter " + o.gameObject()->name); }
  void OnTriggerExit(Collider& o) override { log.push_back("TriggerExit " + o.gameObject()->name); }
  void OnCollisionEnter(const Collision& c) override {
    log.push_back("CollisionEnter " + c.gameObject->name);
    lastCollision = c;
  }
  void OnCollisionExit(const Collision& c) override { log.push_back("CollisionExit " + c.gameObject->name); }
  void OnControllerColliderHit(const ControllerColliderHit& h) override { hits.push_back(h); }
  // Matches the whole line, name included, and gives 0 for a callback that was never heard. The
  // cast lets tests compare with plain int literals.
  int Count(const std::string& line) const { return int(std::count(log.begin(), log.end(), line)); }
};

// GoogleTest builds a new fixture for each test, so each starts with an empty world of its own and
// physics already installed in it.
class PhysComponentsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    logsink::SetStderr(false);
    // Messages captured by an earlier test would otherwise satisfy a later logsink::Contains
    // check.
    logsink::ClearCapture();
    physics::Install(world);
  }
  // The size is given as full edge lengths: a 1 m box at x = 5 has its near face at 4.5. Without a
  // Rigidbody the box is static; tests that want it to move add one afterwards.
  GameObject* Box(const std::string& name, const Vec3& pos, const Vec3& size, bool trigger = false) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(pos);
    auto* b = go->AddComponent<BoxCollider>();
    b->size = size;
    b->isTrigger = trigger;
    return go;
  }
  // A slab 1 m thick centred at y = -0.5, so its top is exactly y = 0 and resting heights can be
  // read straight from the sizes: a ball of radius 0.5 settles at 0.5.
  GameObject* Ground() {
    GameObject* g = Box("Ground", Vec3(0, -0.5f, 0), Vec3(200, 1, 200));
    g->layer = Layers::NameToLayer("Ground");
    return g;
  }
  // A body the solver moves. With gravity off it keeps its height, which lets the trigger tests
  // work without a floor.
  GameObject* Ball(const std::string& name, const Vec3& pos, bool gravity = true, float radius = 0.5f) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(pos);
    go->AddComponent<SphereCollider>()->radius = radius;
    go->AddComponent<Rigidbody>()->useGravity = gravity;
    return go;
  }
  // Frames of one fixed step each.
  void Steps(int n) { world.Run(n, 0.02f); }

  World world;
};

// The ball's edge starts at -2.75 and the zone spans -1 to 1. At 5 m/s, 100 steps of 0.02 s carry
// it about 10 m, to around x = 7, so it enters and fully leaves the zone within the run. Comparing
// the complete logs also rules out a repeated enter while it is inside.
TEST_F(PhysComponentsTest, TriggerCallbacksReachBothObjectsOnceEach) {
  GameObject* zone = Box("Zone", Vec3(0), Vec3(2), true);
  GameObject* ball = Ball("Ball", Vec3(-3, 0, 0), false, 0.25f);
  auto* zr = zone->AddComponent<Recorder>();
  auto* br = ball->AddComponent<Recorder>();
  Steps(1);
  ball->GetComponent<Rigidbody>()->SetVelocity(Vec3(5, 0, 0));
  Steps(100);
  EXPECT_EQ(zr->log, (std::vector<std::string>{"TriggerEnter Ball", "TriggerExit Ball"}));
  EXPECT_EQ(br->log, (std::vector<std::string>{"TriggerEnter Zone", "TriggerExit Zone"}));
  EXPECT_GT(ball->transform()->position().x, 5.0f);  // the body's motion reached the transform
}

struct LeaveCase {
  const char* name;
  // What ends the overlap. The first three can be undone; the destroying ones cannot, so their
  // cases set comesBack to false.
  enum Action { DeactivateZone, DeactivateBall, DisableBallCollider, DestroyBall, DestroyZone } action;
  bool comesBack;
};

// Uses WithParamInterface rather than TestWithParam because the fixture already derives from
// testing::Test, and a second Test base would make the class ambiguous.
class PhysLeaveTest : public PhysComponentsTest, public ::testing::WithParamInterface<LeaveCase> {};

// The ball floats at the centre of the zone, so nothing but the chosen action can end the contact,
// and undoing that action puts both back in the same overlap. Each case goes through enter,
// action, exit check and, where possible, undo and a second enter.
TEST_P(PhysLeaveTest, LeavingEndsTheContactWithOneExitAndComingBackEntersAgain) {
  const LeaveCase& lc = GetParam();
  GameObject* zone = Box("Zone", Vec3(0), Vec3(2), true);
  GameObject* ball = Ball("Ball", Vec3(0), false, 0.25f);
  GameObject* watcher = GameObject::Create("Watcher");  // stays around to hear what the others hear
  auto* zr = zone->AddComponent<Recorder>();
  auto* br = ball->AddComponent<Recorder>();
  // Three steps while overlapping must still give a single enter, which is the baseline for the
  // counts below.
  Steps(3);
  ASSERT_EQ(zr->Count("TriggerEnter Ball"), 1);
  ASSERT_EQ(br->Count("TriggerEnter Zone"), 1);
  (void)watcher;

  switch (lc.action) {
    case LeaveCase::DeactivateZone:
      zone->SetActive(false);
      break;
    case LeaveCase::DeactivateBall:
      ball->SetActive(false);
      break;
    case LeaveCase::DisableBallCollider:
      ball->GetComponent<SphereCollider>()->SetEnabled(false);
      break;
    case LeaveCase::DestroyBall:
      Destroy(ball);
      break;
    case LeaveCase::DestroyZone:
      Destroy(zone);
      break;
  }
  Steps(5);
  // The side that stays hears exactly one exit; an inactive or destroyed side hears nothing.
  bool zoneStays = lc.action != LeaveCase::DeactivateZone && lc.action != LeaveCase::DestroyZone;
  // After DestroyZone the recorder behind zr has gone with its object, so neither branch touches
  // it. Deactivation keeps the object, which is why that case can still check for silence.
  if (zoneStays) {
    EXPECT_EQ(zr->Count("TriggerExit Ball"), 1) << lc.name;
  } else if (lc.action == LeaveCase::DeactivateZone) {
    EXPECT_EQ(zr->Count("TriggerExit Ball"), 0) << lc.name;  // an inactive object hears nothing
  }
  // Disabling the collider counts as staying: the ball's object is still active, so its Recorder
  // must hear the exit although its shape has left. After DestroyBall neither branch reads br.
  bool ballStays = lc.action == LeaveCase::DeactivateZone || lc.action == LeaveCase::DestroyZone ||
                   lc.action == LeaveCase::DisableBallCollider;
  if (ballStays) {
    EXPECT_EQ(br->Count("TriggerExit Zone"), 1) << lc.name;
  } else if (lc.action == LeaveCase::DeactivateBall) {
    EXPECT_EQ(br->Count("TriggerExit Zone"), 0) << lc.name;
  }

  // Returning here also keeps the checks at the end from reading a recorder whose object was
  // destroyed.
  if (!lc.comesBack) return;
  switch (lc.action) {
    case LeaveCase::DeactivateZone:
      zone->SetActive(true);
      break;
    case LeaveCase::DeactivateBall:
      ball->SetActive(true);
      break;
    case LeaveCase::DisableBallCollider:
      ball->GetComponent<SphereCollider>()->SetEnabled(true);
      break;
    default:
      break;
  }
  Steps(5);
  // Two in total: one from the first overlap and one from coming back.
  EXPECT_EQ(zr->Count("TriggerEnter Ball"), 2) << lc.name;
  EXPECT_EQ(br->Count("TriggerEnter Zone"), 2) << lc.name;
}

// The lambda turns each case's name into the test's suffix, so names must be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Ways, PhysLeaveTest,
                         ::testing::Values(LeaveCase{"deactivate_zone", LeaveCase::DeactivateZone, true},
                                           LeaveCase{"deactivate_ball", LeaveCase::DeactivateBall, true},
                                           LeaveCase{"disable_collider", LeaveCase::DisableBallCollider, true},
                                           LeaveCase{"destroy_ball", LeaveCase::DestroyBall, false},
                                           LeaveCase{"destroy_zone", LeaveCase::DestroyZone, false}),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(PhysComponentsTest, CollisionCallbacksCarryTheOtherSideAndTheImpact) {
  GameObject* ground = Ground();
  GameObject* ball = Ball("Ball", Vec3(0, 2.5f, 0));
  auto* gr = ground->AddComponent<Recorder>();
  auto* br = ball->AddComponent<Recorder>();
  Steps(100);
  // The exact list also demands a steady contact: a bounce that parted the two would add an exit
  // and a second enter.
  EXPECT_EQ(gr->log, (std::vector<std::string>{"CollisionEnter Ball"}));
  EXPECT_EQ(br->log, (std::vector<std::string>{"CollisionEnter Ground"}));
  const Collision& c = br->lastCollision;
  EXPECT_EQ(c.collider, ground->GetComponent<BoxCollider>());
  // The ground has a collider but no Rigidbody, so the ball is told of no body on the other side;
  // the ground's own record, checked below, does name the ball's.
  EXPECT_EQ(c.rigidbody, nullptr);
  EXPECT_LT(c.relativeVelocity.y, -5.0f);  // the ball's velocity minus the ground's
  ASSERT_EQ(c.contactCount(), 1);
  EXPECT_GT(c.GetContact(0).normal.y, 0.99f);  // from the ground towards the ball
  EXPECT_EQ(gr->lastCollision.rigidbody, ball->GetComponent<Rigidbody>());
  EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.02f);
}

// The body sits on the crate while its shapes sit on children. The foot's centre is 1 m below the
// crate and its half height is 0.25 m, so its underside is 1.25 m below the crate's origin.
TEST_F(PhysComponentsTest, ARigidbodyCarriesTheCollidersOfItsChildrenAndItsTriggersFollow) {
  Ground();
  GameObject* crate = GameObject::Create("Crate");
  crate->transform()->SetPosition(Vec3(0, 1.5f, 0));
  crate->AddComponent<Rigidbody>();
  GameObject* foot = GameObject::Create("Foot", crate->transform());
  foot->transform()->SetLocalPosition(Vec3(0, -1, 0));
  foot->AddComponent<BoxCollider>()->size = Vec3(1, 0.5f, 1);
  GameObject* sensor = GameObject::Create("Sensor", crate->transform());
  auto* s = sensor->AddComponent<SphereCollider>();
  s->isTrigger = true;
  s->radius = 0.3f;
  // The zone spans y = 1.05 to 1.45. The foot's top is at 0.75 at its highest, so the enter that
  // the crate hears can come from the sensor alone.
  GameObject* zone = Box("Zone", Vec3(0, 1.25f, 0), Vec3(4, 0.4f, 4), true);  // the foot stays below it
  auto* crateHears = crate->AddComponent<Recorder>();
  auto* sensorHears = sensor->AddComponent<Recorder>();
  Steps(150);
  // The foot's box rests on the ground: the crate stands 1.25 m up.
  EXPECT_NEAR(crate->transform()->position().y, 1.25f, 0.03f);
  // Both child colliders must find the body on their parent, since neither child has a Rigidbody
  // itself.
  EXPECT_EQ(foot->GetComponent<BoxCollider>()->attachedRigidbody(), crate->GetComponent<Rigidbody>());
  EXPECT_EQ(s->attachedRigidbody(), crate->GetComponent<Rigidbody>());
  // The sensor (a trigger of the crate) came down into the zone; both it and the crate heard it.
  EXPECT_EQ(sensorHears->Count("TriggerEnter Zone"), 1);
  EXPECT_EQ(crateHears->Count("TriggerEnter Zone"), 1);
  (void)zone;
}

// The pusher advances 0.05 m per 0.02 s step, that is 2.5 m/s, from x = -2 to 1. Its front face
// ends at 1.5, so a ball that was pushed and not passed through has to be beyond the 1.3 checked.
TEST_F(PhysComponentsTest, KinematicBodiesFollowTheirTransformAndPushWhatIsInTheWay) {
  Ground();
  GameObject* pusher = Box("Pusher", Vec3(-2, 0.5f, 0), Vec3(1, 1, 4));
  auto* rb = pusher->AddComponent<Rigidbody>();
  rb->isKinematic = true;
  GameObject* ball = Ball("Ball", Vec3(0, 0.5f, 0));
  Steps(10);
  for (int i = 1; i <= 60; ++i) {
    // Small moves with a step after each matter here: 5 cm is far less than the ball's 1 m
    // diameter, so the pusher cannot jump over it. Computing the position from i avoids adding up
    // rounding errors.
    pusher->transform()->SetPosition(Vec3(-2 + 0.05f * float(i), 0.5f, 0));
    Steps(1);
  }
  // The tight tolerance shows that contact with the ball does not move a kinematic body off the
  // path its transform was given.
  EXPECT_NEAR(pusher->transform()->position().x, 1.0f, 1e-4f);
  EXPECT_GT(ball->transform()->position().x, 1.3f);

  // Frozen bodies stay put under gravity and after a push.
  GameObject* held = Ball("Held", Vec3(10, 5, 0));
  held->GetComponent<Rigidbody>()->constraints = RigidbodyConstraints::FreezeAll;
  Steps(20);
  // Unheld, 5 m/s would carry the ball 2 m in the 20 steps that follow, and gravity would have
  // dropped it about 0.8 m in the 20 before, so the 0.1 mm tolerance fails if either gets through.
  held->GetComponent<Rigidbody>()->AddForce(Vec3(0, 0, 5), ForceMode::VelocityChange);
  Steps(20);
  EXPECT_NEAR(glm::length(held->transform()->position() - Vec3(10, 5, 0)), 0.0f, 1e-4f);
}

// Each expected distance is the wall's centre minus half its x size: 5 - 0.5 = 4.5, then 8 - 1.5 =
// 6.5, then 8 - 2.5 = 5.5. In the middle case an update that took just the move would give 7.5,
// and one that took just the resize 3.5.
TEST_F(PhysComponentsTest, MovedStaticCollidersAndChangedSizesAreSeen) {
  GameObject* wall = Box("Wall", Vec3(5, 0, 0), Vec3(1));
  Steps(1);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(1, 0, 0), hit, 20));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
  wall->transform()->SetPosition(Vec3(8, 0, 0));
  wall->GetComponent<BoxCollider>()->size = Vec3(3, 1, 1);
  Steps(1);
  ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(1, 0, 0), hit, 20));
  EXPECT_NEAR(hit.distance, 6.5f, 1e-4f);
  EXPECT_EQ(hit.gameObject(), wall);
  // A resize alone, with the collider standing still, is seen within a few steps too.
  wall->GetComponent<BoxCollider>()->size = Vec3(5, 1, 1);
  Steps(8);
  ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(1, 0, 0), hit, 20));
  EXPECT_NEAR(hit.distance, 5.5f, 1e-4f);
}

// No frame runs in this test, so the queries have to see newly made colliders by themselves. Along
// the ray at y = 1 lie Hidden from z = 2.5 to 3.5, Zone from 4.5 to 5.5 and Building from 8 to 12.
TEST_F(PhysComponentsTest, QueriesAnswerInCollidersWithLayerMasksByName) {
  Ground();
  GameObject* building = Box("Building", Vec3(0, 5, 10), Vec3(4, 10, 4));
  building->layer = Layers::NameToLayer("Building");
  GameObject* hidden = Box("Hidden", Vec3(0, 1, 3), Vec3(1));
  hidden->layer = Layers::NameToLayer("Ignore Raycast");
  GameObject* zone = Box("Zone", Vec3(0, 1, 5), Vec3(1), true);
  GameObject* pair = GameObject::Create("Pair");
  pair->transform()->SetPosition(Vec3(20, 5, 0));
  pair->AddComponent<Rigidbody>()->isKinematic = true;
  pair->AddComponent<BoxCollider>()->center = Vec3(-0.7f, 0, 0);
  pair->AddComponent<CapsuleCollider>()->center = Vec3(0.7f, 0, 0);

  RaycastHit hit;
  // "Ignore Raycast" is skipped by default; triggers are hit unless told otherwise.
  ASSERT_TRUE(Physics::Raycast(Vec3(0, 1, 0), Vec3(0, 0, 1), hit));
  EXPECT_EQ(hit.gameObject(), zone);
  ASSERT_TRUE(Physics::Raycast(Vec3(0, 1, 0), Vec3(0, 0, 1), hit, Physics::kInfinity, Physics::kDefaultRaycastLayers,
                               QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.gameObject(), building);
  // This switch decides for queries that do not name a trigger mode. It stays off for the rest of
  // the test.
  Physics::queriesHitTriggers = false;
  ASSERT_TRUE(Physics::Raycast(Vec3(0, 1, 0), Vec3(0, 0, 1), hit));
  EXPECT_EQ(hit.gameObject(), building);
  EXPECT_EQ(hit.collider, building->GetComponent<BoxCollider>());
  EXPECT_NEAR(hit.distance, 8.0f, 1e-4f);
  // A mask by names sees only those layers.
  LayerMask ground = LayerMask::GetMask({"Ground"});
  // The ray starts inside the building, so reaching the ground shows that the mask leaves the
  // other layer out.
  ASSERT_TRUE(Physics::Raycast(Vec3(0, 1, 10), Vec3(0, -1, 0), hit, 10, ground));
  EXPECT_EQ(hit.gameObject()->name, "Ground");
  // The building's face is at z = 8: a line to 7.9 stops just short of it and one to 8.1 just
  // crosses it.
  EXPECT_FALSE(Physics::Linecast(Vec3(0, 1, 0), Vec3(0, 1, 7.9f), LayerMask::GetMask({"Building"})));
  EXPECT_TRUE(Physics::Linecast(Vec3(0, 1, 0), Vec3(0, 1, 8.1f), LayerMask::GetMask({"Building"})));

  // Overlaps list colliders, each of a compound on its own.
  std::vector<Collider*> near = Physics::OverlapSphere(Vec3(20, 5, 0), 2.0f);
  ASSERT_EQ(near.size(), 2u);
  // The order is part of the check: the box was added to the object before the capsule.
  EXPECT_EQ(near[0], pair->GetComponent<BoxCollider>());
  EXPECT_EQ(near[1], pair->GetComponent<CapsuleCollider>());
  EXPECT_EQ(near[0]->attachedRigidbody(), pair->GetComponent<Rigidbody>());
  // This sphere reaches from x = 20.6 to 21.2, where the capsule centred at 20.7 is but the box
  // centred at 19.3 is not.
  EXPECT_EQ(Physics::OverlapSphere(Vec3(20.9f, 5, 0), 0.3f).size(), 1u);
  ASSERT_TRUE(Physics::SphereCast(Vec3(0, 1, -10), 0.5f, Vec3(0, 0, 1), hit, 30, LayerMask::GetMask({"Building"})));
  EXPECT_EQ(hit.gameObject(), building);
  // All layers bring Hidden back in, and Collide is passed because the switch above is off. The
  // results are expected from near to far.
  std::vector<RaycastHit> all =
      Physics::RaycastAll(Vec3(0, 1, -5), Vec3(0, 0, 1), 30, Physics::kAllLayers, QueryTriggerInteraction::Collide);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].gameObject(), hidden);
  EXPECT_EQ(all[1].gameObject(), zone);
  EXPECT_EQ(all[2].gameObject(), building);
}

// The rule is set as Enemy with Ground and read back the other way round, so it has to be
// symmetric. Solid is the control: it falls onto the same floor without a rule and must stop at
// its radius.
TEST_F(PhysComponentsTest, IgnoredLayersPassThroughEachOther) {
  Ground();
  GameObject* ghost = Ball("Ghost", Vec3(0, 2, 0));
  ghost->layer = Layers::NameToLayer("Enemy");
  GameObject* solid = Ball("Solid", Vec3(5, 2, 0));
  Physics::IgnoreLayerCollision(Layers::NameToLayer("Enemy"), Layers::NameToLayer("Ground"));
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(Layers::NameToLayer("Ground"), Layers::NameToLayer("Enemy")));
  Steps(80);
  EXPECT_LT(ghost->transform()->position().y, -1.0f);
  EXPECT_NEAR(solid->transform()->position().y, 0.5f, 0.02f);
}

// The moves ask for 8 m, but the wall's face is at x = 5, so the hero stops at 5 - 0.5 radius -
// 0.08 skin = 4.42. The zone ends at 3.5, and the hero is clear of it from x = 4.0, so the exit
// comes before the wall stops it.
TEST_F(PhysComponentsTest, CharacterControllerWalksHitsWallsAndEntersZones) {
  Ground();
  GameObject* wall = Box("Wall", Vec3(5.5f, 2, 0), Vec3(1, 4, 10));
  GameObject* zone = Box("Zone", Vec3(3, 1, 0), Vec3(1, 2, 2), true);
  GameObject* hero = GameObject::Create("Hero");
  hero->transform()->SetPosition(Vec3(0, 0.2f, 0));
  auto* cc = hero->AddComponent<CharacterController>();
  // Lifts the capsule so that the transform is at the feet; standing on the ground then reads as y
  // = 0.08, the skin width.
  cc->center = Vec3(0, 1, 0);
  auto* heroHears = hero->AddComponent<Recorder>();
  auto* zoneHears = zone->AddComponent<Recorder>();
  for (int i = 0; i < 80; ++i) {
    // Move takes a displacement for this frame, not a speed. The downward part keeps the hero
    // pressed to the floor, so isGrounded holds while walking, and the step after it brings the
    // trigger callbacks.
    cc->Move(Vec3(0.1f, -0.1f, 0));
    Steps(1);
  }
  EXPECT_TRUE(cc->isGrounded());
  EXPECT_NEAR(hero->transform()->position().y, 0.08f, 0.01f);
  EXPECT_NEAR(hero->transform()->position().x, 5.0f - 0.5f - 0.08f, 0.02f);  // against the wall
  EXPECT_TRUE(cc->collisionFlags() & CollisionFlags::Sides);
  auto wallHit = std::find_if(heroHears->hits.begin(), heroHears->hits.end(),
                              [&](const ControllerColliderHit& h) { return h.gameObject == wall; });
  ASSERT_NE(wallHit, heroHears->hits.end());
  EXPECT_EQ(wallHit->controller, cc);
  EXPECT_NEAR(wallHit->normal.x, -1.0f, 0.01f);
  EXPECT_EQ(heroHears->Count("TriggerEnter Zone"), 1);
  EXPECT_EQ(zoneHears->Count("TriggerEnter Hero"), 1);
  EXPECT_EQ(zoneHears->Count("TriggerExit Hero"), 1);  // walked through it to the wall

  // Teleporting the transform moves the controller with it.
  hero->transform()->SetPosition(Vec3(-20, 0.2f, 0));
  // Checked without a step in between: Move has to start from the new transform position by
  // itself. From 0.2 the feet need to drop just 0.12 to stand, so 0.2 is enough to be grounded.
  cc->Move(Vec3(0, -0.2f, 0));
  EXPECT_NEAR(hero->transform()->position().x, -20.0f, 1e-4f);
  EXPECT_TRUE(cc->isGrounded());
  // SimpleMove walks at a speed with gravity of its own.
  world.Run(50, 0.02f);
  for (int i = 0; i < 50; ++i) {
    // Unlike Move, this takes metres per second: 2 m/s over 50 frames of 0.02 s gives the 2 m
    // expected in z. It is called once per frame, with the tick right after.
    cc->SimpleMove(Vec3(0, 0, 2));
    world.Tick(0.02f);
  }
  EXPECT_NEAR(hero->transform()->position().z, 2.0f, 0.05f);
  EXPECT_NEAR(glm::length(cc->velocity() - Vec3(0, 0, 2)), 0.0f, 0.05f);
}

// The car settles on its springs, drives under motor torque, then brakes to a stop, and each phase
// starts from the state the last one left.
TEST_F(PhysComponentsTest, ACarOnWheelCollidersDrivesAndBrakes) {
  Ground();
  GameObject* car = GameObject::Create("Car");
  car->transform()->SetPosition(Vec3(0, 0.9f, 0));
  auto* rb = car->AddComponent<Rigidbody>();
  rb->mass = 1200;
  // A centre of mass below the body's origin helps the car stay level, which the check of its up
  // vector at the end relies on.
  rb->centerOfMass = Vec3(0, -0.3f, 0);
  car->AddComponent<BoxCollider>()->size = Vec3(1.8f, 0.6f, 4.0f);
  std::vector<WheelCollider*> wheels;
  // The loops fill wheels front then rear for each side, so index 0 is a front wheel and index 1
  // the rear one behind it.
  for (float x : {-0.8f, 0.8f}) {
    for (float z : {1.3f, -1.3f}) {
      GameObject* w = GameObject::Create("Wheel", car->transform());
      w->transform()->SetLocalPosition(Vec3(x, -0.3f, z));
      auto* wc = w->AddComponent<WheelCollider>();
      wc->radius = 0.35f;
      wheels.push_back(wc);
    }
  }
  Steps(60);
  for (WheelCollider* w : wheels) EXPECT_TRUE(w->isGrounded());
  WheelHit hit;
  ASSERT_TRUE(wheels[0]->GetGroundHit(hit));
  EXPECT_EQ(hit.collider->gameObject()->name, "Ground");
  // At rest each wheel carries a quarter of the weight: 1200 * 9.81 / 4 = 2943 N. The margin
  // leaves room for springs that are still settling.
  EXPECT_NEAR(hit.force, 1200 * 9.81f / 4, 200.0f);
  float startZ = car->transform()->position().z;
  // 400 Nm at a 0.35 m radius is about 1140 N per wheel, or 3.8 m/s² for the car. Over 3 s that
  // would ideally give 11 m/s and 17 m; the bounds below are far lower, to allow for slip and
  // losses.
  for (WheelCollider* w : wheels) w->motorTorque = 400;
  Steps(150);
  EXPECT_GT(car->transform()->position().z - startZ, 4.0f);
  EXPECT_GT(glm::dot(rb->velocity(), car->transform()->forward()), 3.0f);
  EXPECT_GT(wheels[1]->rpm(), 10.0f);
  for (WheelCollider* w : wheels) {
    // The motor torque keeps its value until it is changed, so it is cleared before braking or the
    // wheels would be driven and braked at once.
    w->motorTorque = 0;
    w->brakeTorque = 3000;
  }
  Steps(150);
  EXPECT_LT(glm::length(rb->velocity()), 0.1f);
  EXPECT_GT(car->transform()->up().y, 0.99f);
  Vec3 p;
  Quat q;
  wheels[0]->GetWorldPose(p, q);
  // A wheel resting on ground at y = 0 has its centre one radius up.
  EXPECT_NEAR(p.y, 0.35f, 0.03f);  // resting on the ground
}

// Content refers to components and fields by these strings, so renaming one in the code breaks its
// lookup here. A plain TEST is enough, as the type registry is reached without a world.
TEST(PhysRegistryTest, ContentFindsTheComponentsAndTheirFieldsByName) {
  struct Want {
    const char* type;
    std::vector<const char*> fields;
  };
  const Want wants[] = {
      {"BoxCollider", {"isTrigger", "center", "size"}},
      {"SphereCollider", {"isTrigger", "radius"}},
      {"CapsuleCollider", {"height", "direction"}},
      {"MeshCollider", {"vertices", "triangles"}},
      {"CharacterController", {"slopeLimit", "stepOffset", "skinWidth", "center"}},
      {"WheelCollider", {"suspensionSpring", "motorTorque", "steerAngle"}},
      {"Rigidbody", {"mass", "isKinematic", "constraints", "collisionDetectionMode"}},
  };
  for (const Want& w : wants) {
    const TypeInfo* t = TypeRegistry::Find(w.type);
    // Stops the test here because t is dereferenced next.
    ASSERT_NE(t, nullptr) << w.type;
    EXPECT_TRUE(t->create) << w.type;
    for (const char* f : w.fields) EXPECT_NE(t->FindField(f), nullptr) << w.type << "." << f;
  }
  // Operations are looked up by name as well, separately from fields.
  EXPECT_NE(TypeRegistry::Find("Rigidbody")->FindOp("WakeUp"), nullptr);
}

// Uses no fixture, since that would install physics; this is why it silences and clears the log
// itself. Components must still be creatable, queries must come back empty and the world must
// still run.
TEST(PhysNoSystemTest, AWorldWithoutPhysicsLogsOnceAndAnswersNothing) {
  logsink::SetStderr(false);
  logsink::ClearCapture();
  World bare;
  GameObject* go = GameObject::Create("Lonely");
  go->AddComponent<BoxCollider>();
  go->AddComponent<Rigidbody>()->AddForce(Vec3(1, 0, 0));
  EXPECT_TRUE(logsink::Contains("no physics system"));
  EXPECT_FALSE(Physics::Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0)));
  EXPECT_TRUE(Physics::OverlapSphere(Vec3(0), 5).empty());
  auto* cc = go->AddComponent<CharacterController>();
  // With nothing to move in, Move has to report no contact rather than fail.
  EXPECT_EQ(cc->Move(Vec3(1, 0, 0)), uint32_t(CollisionFlags::None));
  bare.Run(5, 0.02f);
}

TEST_F(PhysComponentsTest, MeshCollidersAreFloorsAndBadMeshesAreLeftOut) {
  GameObject* floor = GameObject::Create("Floor");
  auto* m = floor->AddComponent<MeshCollider>();
  // Four corners of a 10 m square at y = 0, split into two triangles that share the diagonal from
  // corner 0 to corner 2. Both are wound so that their right-hand normal points up, towards the
  // ball.
  m->SetMesh({Vec3(-5, 0, -5), Vec3(-5, 0, 5), Vec3(5, 0, 5), Vec3(5, 0, -5)}, {0, 1, 2, 0, 2, 3});
  GameObject* broken = GameObject::Create("Broken");
  // The third index points at vertex 2, but there are just two vertices. Such a mesh has to be
  // reported by its object's name while the rest of the scene goes on working.
  broken->AddComponent<MeshCollider>()->SetMesh({Vec3(0), Vec3(1, 0, 0)}, {0, 1, 2});
  GameObject* ball = Ball("Ball", Vec3(0, 2, 0));
  Steps(80);
  EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.03f);
  EXPECT_TRUE(logsink::Contains("MeshCollider on \"Broken\""));
}

// The companions pass through the hero while a scene's rules say so, and block it again without them.
TEST_F(PhysComponentsTest, LayerRulesLetNamedLayersPassThroughEachOther) {
  Ground();
  const int player = Layers::NameToLayer("Player"), ally = Layers::NameToLayer("Ally");
  // The layer numbers come from the game settings applied at startup; without these names the
  // rules below would have nothing to act on.
  ASSERT_GE(player, 0);
  ASSERT_GE(ally, 0);
  GameObject* mate = GameObject::Create("Mate");
  mate->layer = ally;
  mate->transform()->SetPosition(Vec3(3, 0.1f, 0));
  mate->AddComponent<CharacterController>()->center = Vec3(0, 1, 0);
  GameObject* hero = GameObject::Create("Hero");
  hero->layer = player;
  auto* cc = hero->AddComponent<CharacterController>();
  cc->center = Vec3(0, 1, 0);
  // Puts the hero back at the start, asks for 60 moves of 0.1 m and returns how far it got, so the
  // same walk can be compared with and without the rules. Unhindered it covers about 6 m; the mate
  // stands at x = 3 and, with two radii of 0.5, stops it near 2.
  auto walk = [&] {
    hero->transform()->SetPosition(Vec3(0, 0.1f, 0));
    Steps(1);
    for (int i = 0; i < 60; ++i) {
      cc->Move(Vec3(0.1f, -0.05f, 0));
      Steps(1);
    }
    return hero->transform()->position().x;
  };
  EXPECT_LT(walk(), 2.5f) << "the mate blocks the hero";

  GameObject* rules = GameObject::Create("Rules");
  auto* r = rules->AddComponent<LayerCollisionRules>();
  // The second pair names an unknown layer on purpose: it must be logged and skipped without
  // costing the valid pair its effect.
  r->ignore = {{"Player", "Ally"}, {"Player", "NoSuchLayer"}};
  // The list is filled after AddComponent has returned, so Awake is called by hand to apply it.
  r->Awake();
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(player, ally));
  EXPECT_TRUE(logsink::Contains("no layer named NoSuchLayer"));
  EXPECT_GT(walk(), 5.5f) << "the hero walks through the mate";

  // The check follows with no frame in between, so the component has to go at once; the other
  // tests use Destroy and then run steps.
  DestroyImmediate(rules);
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(player, ally)) << "the rules go with their component";
}

}  // namespace
}  // namespace vz
