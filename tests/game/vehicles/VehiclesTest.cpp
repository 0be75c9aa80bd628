// The traffic brain, the detector zone, ramming, the car-mission hooks and bad car content.
#include <algorithm>
#include <vector>

#include "engine/kits/KitPhysics.h"
#include "engine/reflect/Reflect.h"
#include "game/base/Manager.h"
#include "game/missions/QuestManager.h"
#include "game/vehicles/PlayerTriggerEvents.h"
#include "tests/game/fixtures/VehicleFixture.h"

namespace vehicles_test {
namespace {

// Records the "Flinch" messages its object receives.
class FlinchRecorder : public vz::Component {
 public:
  // Kept in order of arrival, so tests can check how many came as well as their direction.
  std::vector<vz::Vec3> flinches;
  void Flinch(vz::Vec3 dir) { flinches.push_back(dir); }
};

}  // namespace
}  // namespace vehicles_test

// The message is sent by name, so the recorder hears it only because the operation is registered
// here.
VZ_REFLECT(vehicles_test::FlinchRecorder) { t.Op("Flinch", &vehicles_test::FlinchRecorder::Flinch); }

namespace vehicles_test {
namespace {

using vz::Vec3;

TEST(CarAIRollTest, RollsBeyondTheLimitsAreSetToTheNearerLimit) {
  struct Case {
    float roll, expected;
  };
  // Angles run from 0 to 360, so 328 is a tilt of 32 the other way. Between the limits the half
  // turn decides: 179 goes to 32 and 181 to 328, while the limits themselves are kept.
  const Case cases[] = {{40, 32}, {300, 328}, {10, 10}, {350, 350}, {32, 32}, {328, 328}, {179, 32}, {181, 328}, {0, 0}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(CarAI::ClampRoll(c.roll), c.expected) << c.roll;
}

class CarAITest : public VehicleFixture {};

TEST_F(CarAITest, ARoutePointUnderTenUnitsAwayHandsOverToTheNextOne) {
  Ground();
  struct Case {
    float distance;
    int expected;
  };
  // Exactly 10 is not under ten, so the car keeps its point.
  const Case cases[] = {{9.9f, 1}, {10.0f, 0}, {10.5f, 0}};
  int n = 0;
  for (const Case& c : cases) {
    // The point is raised: only the horizontal distance counts.
    vz::GameObject* route = Route("Route" + std::to_string(n), {Vec3(200.0f * n, 5, c.distance), Vec3(200.0f * n, 0, 80)});
    // Neighbouring cases are 200 apart, so no car comes near another's route or detector.
    vz::GameObject* car = Car("Car" + std::to_string(n), Vec3(200.0f * n, 0, 0), route);
    ++n;
    Frames(1);
    auto* ai = car->GetComponent<CarAI>();
    // The frame above has moved the car a little; putting it back makes the flat distance exactly
    // the one in the case. The counter has already gone up, hence n - 1.
    car->transform()->SetPosition(Vec3(200.0f * float(n - 1), 0.2f, 0));
    // Run by hand for a single decision, without a physics step that would move the car first.
    ai->FixedUpdate();
    EXPECT_EQ(ai->currentIndx, c.expected) << c.distance;
  }
}

TEST_F(CarAITest, AfterTheLastPointTheCarHeadsForTheFirstAgain) {
  Ground();
  vz::GameObject* route = Route("Route", {Vec3(0, 0, 60), Vec3(0, 0, 5)});
  vz::GameObject* car = Car("Car", Vec3(0, 0, 0), route);
  Frames(1);
  auto* ai = car->GetComponent<CarAI>();
  // The last point is 5 ahead, under the ten-unit limit, so the next update hands over at once and
  // the index has to wrap from 1 to 0.
  ai->currentIndx = 1;
  ai->FixedUpdate();
  EXPECT_EQ(ai->currentIndx, 0);
  EXPECT_EQ(ai->target.get(), route->transform()->GetChild(0));
}

TEST_F(CarAITest, TheSpeedLimitClampsEachAxisAndTakesTheForceOffIt) {
  Ground();
  vz::GameObject* route = Route("Route", {Vec3(60, 0, 60), Vec3(-60, 0, -60)});
  vz::GameObject* car = Car("Car", Vec3(0, 0, 0), route);
  auto* ai = car->GetComponent<CarAI>();
  ai->maxVelocity = 20;
  // Time to settle on the wheels, because a car in the air gets a downward push instead of its
  // driving force.
  Seconds(0.5);
  auto* rb = car->GetComponent<vz::Rigidbody>();
  // Only x is over the limit of 20: it is cut from 25 to 20 and loses its force. The 3 on z stays,
  // and so does the force towards the point at (60, 0, 60).
  rb->SetVelocity(Vec3(25, 0, 3));
  ai->FixedUpdate();
  EXPECT_FLOAT_EQ(rb->velocity().x, 20);
  EXPECT_FLOAT_EQ(rb->velocity().z, 3);
  EXPECT_FLOAT_EQ(ai->lastForce().x, 0);
  EXPECT_GT(ai->lastForce().z, 0);
  // The limit holds in both directions, so -25 must come back as -20 and keep its sign.
  rb->SetVelocity(Vec3(-25, 0, 0));
  ai->FixedUpdate();
  EXPECT_FLOAT_EQ(rb->velocity().x, -20);
}

TEST_F(CarAITest, ACarWithEveryWheelInTheAirIsPushedDownHard) {
  vz::GameObject* route = Route("Route", {Vec3(0, 0, 60), Vec3(0, 0, -60)});
  vz::GameObject* car = Car("Car", Vec3(0, 30, 0), route);  // no street under it
  Frames(1);
  auto* ai = car->GetComponent<CarAI>();
  ai->FixedUpdate();
  // With the fixture's movementSpeed of 7000 this is a push of -700000.
  EXPECT_FLOAT_EQ(ai->lastForce().y, -100 * ai->movementSpeed);
}

TEST_F(CarAITest, AFlippedCarIsPushedDownAndNeverLeavesTheWorld) {
  Ground();
  vz::GameObject* route = Route("Route", {Vec3(0, 0, 60), Vec3(0, 0, -60)});
  vz::GameObject* car = Car("Car", Vec3(0, 4, 0), route);
  car->transform()->SetEulerAngles(Vec3(0, 0, 180));  // on its roof, wheels up
  float lowest = 100;
  // Ten seconds, checked frame by frame, so that a brief dip through the street or a broken
  // position cannot pass unseen between two samples.
  for (int i = 0; i < 600; ++i) {
    Frames(1);
    Vec3 p = car->transform()->position();
    lowest = std::min(lowest, p.y);
    ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
  }
  EXPECT_GT(lowest, -1.0f);
  // The roll limit turned it back onto its wheels within the ten seconds.
  float roll = car->transform()->eulerAngles().z;
  // The roll limits are 32 and 328, with half a degree to spare. An upright car can read either
  // just above 0 or just below 360, hence the two ranges.
  EXPECT_TRUE(roll <= 32.5f || roll >= 327.5f) << roll;
  // A car pushed through the street is put back on its route.
  car->transform()->SetPosition(Vec3(0, -20, 0));
  Frames(3);
  EXPECT_GT(car->transform()->position().y, -1.0f);
  // Shows that the car came back through the recovery and not by some push of the physics.
  EXPECT_GE(car->GetComponent<CarAI>()->recoveries(), 1);
  EXPECT_TRUE(vz::logsink::Contains("left the world"));
}

TEST_F(CarAITest, ACarFollowsItsRouteRoundABlock) {
  Ground();
  vz::GameObject* route = Route("Route", {Vec3(0, 0, 40), Vec3(40, 0, 40), Vec3(40, 0, 0), Vec3(0, 0, 0)});
  vz::GameObject* car = Car("Car", Vec3(0, 0, 0), route);
  auto* ai = car->GetComponent<CarAI>();
  std::vector<int> seen;
  // Forty seconds of driving. The index is noted only when it changes, so the list holds the order
  // of the points and not the time spent on each.
  for (int i = 0; i < 60 * 40; ++i) {
    Frames(1);
    if (seen.empty() || seen.back() != ai->currentIndx) seen.push_back(ai->currentIndx);
  }
  // It went all the way round at least once, in order.
  ASSERT_GE(seen.size(), 5u);
  // A full lap reads 0, 1, 2, 3, 0, which is why at least five entries are needed. The remainder
  // lets 3 be followed by 0, and a skipped or repeated point fails.
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_EQ(seen[i], (seen[i - 1] + 1) % 4);
  // Still upright at the end, tilted by less than about 37 degrees.
  EXPECT_GT(car->transform()->up().y, 0.8f);
}

TEST_F(CarAITest, BadRoutesAndMissingWheelsAreLoggedAndTheCarStaysParked) {
  Ground();
  vz::GameObject* none = Route("NoPoints", {});
  vz::GameObject* one = Route("OnePoint", {Vec3(0, 0, 50)});
  vz::GameObject* good = Route("Good", {Vec3(0, 0, 50), Vec3(0, 0, -50)});
  vz::GameObject* a = Car("NoRouteCar", Vec3(-20, 0, 0), none);
  vz::GameObject* b = Car("OneRouteCar", Vec3(0, 0, 0), one);
  vz::GameObject* c = Car("WheellessCar", Vec3(20, 1, 0), good, false);
  // No route at all, as opposed to one without points. It must stay parked as well, though no log
  // line is checked for it.
  vz::GameObject* d = Car("UnsetRouteCar", Vec3(40, 0, 0), nullptr);
  // The cars first drop onto the street; taking the start positions after that keeps the settling
  // out of the measurement.
  Seconds(0.5);
  Vec3 start[] = {a->transform()->position(), b->transform()->position(), c->transform()->position(), d->transform()->position()};
  Seconds(3);
  vz::GameObject* cars[] = {a, b, c, d};
  for (int i = 0; i < 4; ++i) {
    Vec3 p = cars[i]->transform()->position();
    // Adds up the drift along x and z and leaves height out, so sinking on the springs does not
    // count as driving.
    EXPECT_LT(std::abs(p.x - start[i].x) + std::abs(p.z - start[i].z), 0.3f) << cars[i]->name;
  }
  EXPECT_TRUE(vz::logsink::Contains("Car NoRouteCar has a route of 0 point(s): it stays parked"));
  EXPECT_TRUE(vz::logsink::Contains("Car OneRouteCar has a route of 1 point(s): it stays parked"));
  EXPECT_TRUE(vz::logsink::Contains("Car WheellessCar has no wheels: it stays parked"));
  // The kit refuses a wheelless car too.
  EXPECT_FALSE(c->GetComponent<vz::CarControllerC>()->usable());
}

TEST_F(CarAITest, ATrafficCarWaitsWhileTheHeroStandsInItsDetectorAndDrivesOnAfter) {
  Ground();
  vz::GameObject* route = Route("Route", {Vec3(0, 0, 200), Vec3(0, 0, -200)});
  vz::GameObject* car = Car("Car", Vec3(0, 0, 0), route);
  auto* ai = car->GetComponent<CarAI>();
  // Starts 30 to the side, clear of the detector, so that the car is free to set off.
  vz::GameObject* hero = Hero(Vec3(30, 0, 40));
  Seconds(1);
  float z0 = car->transform()->position().z;
  EXPECT_GT(z0, 0.5f);
  // The hero steps in front of the car.
  hero->transform()->SetPosition(car->transform()->position() + Vec3(0, 0, 5));
  // Five ahead of the car's centre is inside the detector, which reaches from 2.3 to 7.3. A few
  // frames let the trigger report him.
  Frames(3);
  EXPECT_FALSE(ai->enabled());
  EXPECT_FALSE(ai->isRide);
  float zStop = car->transform()->position().z;
  Seconds(2);
  // Two seconds without moving: the car must be held, not just left to roll with its brain off.
  EXPECT_NEAR(car->transform()->position().z, zStop, 0.05f);
  // The hero steps aside: the car drives on.
  hero->transform()->SetPosition(Vec3(30, 0, 0));
  // Leaving the zone is what wakes the car again; nothing here calls Resume.
  Frames(3);
  EXPECT_TRUE(ai->enabled());
  Seconds(1);
  EXPECT_GT(car->transform()->position().z, zStop + 1);
}

TEST_F(CarAITest, ACarTheHeroHasTakenIgnoresTheDetectorAndLeaving) {
  Ground();
  vz::GameObject* route = Route("Route", {Vec3(0, 0, 200), Vec3(0, 0, -200)});
  vz::GameObject* car = Car("Car", Vec3(0, 0, 0), route);
  auto* ai = car->GetComponent<CarAI>();
  vz::GameObject* hero = Hero(Vec3(30, 0, 40));
  Seconds(0.5);
  // Both marks are set by hand to match a car the hero has sat down in, without needing the form
  // switcher.
  ai->taken = true;
  ai->SetEnabled(false);
  hero->transform()->SetPosition(car->transform()->position() + Vec3(0, 0, 5));
  Frames(3);
  hero->transform()->SetPosition(Vec3(30, 0, 0));
  Frames(3);
  EXPECT_FALSE(ai->enabled());
  ai->Resume();
  EXPECT_FALSE(ai->enabled());  // a taken car never drives by itself again
  // The detector must not have frozen the body either, or the hero could not drive off.
  EXPECT_EQ(car->GetComponent<vz::Rigidbody>()->constraints, vz::RigidbodyConstraints::None);
}

TEST_F(CarAITest, ABulletFreezesTheCarAndSwitchesItsBoxOff) {
  Ground();
  vz::GameObject* route = Route("Route", {Vec3(0, 0, 200), Vec3(0, 0, -200)});
  vz::GameObject* car = Car("Car", Vec3(0, 0, 0), route);
  vz::GameObject* shot = Make("Shot", Vec3(0, 1, 30));
  shot->tag = "Bullet";
  auto* sc = shot->AddComponent<vz::BoxCollider>();
  // A trigger on a kinematic body touches the car without pushing it, and it hangs in place until
  // it is moved.
  sc->isTrigger = true;
  sc->size = Vec3(0.5f);
  auto* srb = shot->AddComponent<vz::Rigidbody>();
  srb->isKinematic = true;
  Seconds(0.5);
  // 0.9 up is inside the car's box, which spans 0.4 to 1.3 in height.
  shot->transform()->SetPosition(car->transform()->position() + Vec3(0, 0.9f, 0));
  Frames(3);
  EXPECT_EQ(car->GetComponent<vz::Rigidbody>()->constraints, vz::RigidbodyConstraints::FreezeAll);
  EXPECT_FALSE(car->GetComponent<vz::BoxCollider>()->enabled());
}

class RamTest : public VehicleFixture {};

TEST_F(RamTest, OnlyAnEnemyOrADummyHitAboveSpeedThirtyFlinchesAwayFromTheCar) {
  vz::GameObject* car = Car("Car", Vec3(0, 0, 0));
  auto* control = car->GetComponent<CarControl>();
  struct Case {
    const char* tag;
    float speed;
    bool flinches;
  };
  // The limit itself does not count: 30.0 leaves an enemy alone and 30.1 makes him flinch. The
  // other tags stay unhurt even at 80.
  const Case cases[] = {{"Enemy", 30.0f, false}, {"Enemy", 30.1f, true},   {"Dummy", 30.1f, true},
                        {"Dummy", 29.0f, false}, {"Player", 80.0f, false}, {"Untagged", 80.0f, false}};
  int n = 0;
  for (const Case& c : cases) {
    // From the car at the origin, (3, 0, 4) is 5 away, so the direction of length one is (0.6, 0,
    // 0.8), the values checked below.
    vz::GameObject* target = Make("Target" + std::to_string(n++), Vec3(3, 0, 4));
    target->tag = c.tag;
    auto* rec = target->AddComponent<FlinchRecorder>();
    EXPECT_EQ(control->Ram(target, c.speed), c.flinches) << c.tag << " " << c.speed;
    ASSERT_EQ(rec->flinches.size(), c.flinches ? 1u : 0u) << c.tag << " " << c.speed;
    if (c.flinches) {
      EXPECT_NEAR(rec->flinches[0].x, 0.6f, 1e-4f);
      EXPECT_NEAR(rec->flinches[0].z, 0.8f, 1e-4f);
    }
  }
  // A receiver without the operation ignores the message.
  vz::GameObject* plain = Make("Plain", Vec3(0, 0, 5));
  plain->tag = "Enemy";
  // True means that tag and speed made it a hit; it does not tell whether the target had a Flinch
  // to run.
  EXPECT_TRUE(control->Ram(plain, 50));
}

class HooksTest : public VehicleFixture {
 protected:
  vz::GameObject* manager = nullptr;
  QuestManager* qm = nullptr;
  PlayerTriggerEvents* events = nullptr;
  void Build() {
    manager = Make("GameManager");
    // The manager stays inactive unless a test switches it on, so the hooks are called directly
    // and no mission runs alongside to change the counter.
    manager->SetActive(false);
    qm = manager->AddComponent<QuestManager>();
    events = manager->AddComponent<PlayerTriggerEvents>();
    events->questManager = qm;
  }
};

TEST_F(HooksTest, TheRightChaseCarInTheRightMissionCountsOneTarget) {
  Build();
  struct Case {
    int mission;
    const char* car;
    int counter;
  };
  // MafiaCar counts only in mission 1 and RobbersCar only in mission 6. The crossed pairs, a
  // mission without a chase and a traffic car must leave the counter at 0.
  const Case cases[] = {{1, "MafiaCar", 1}, {1, "RobbersCar", 0}, {6, "RobbersCar", 1},
                        {6, "MafiaCar", 0}, {0, "MafiaCar", 0},   {1, "TrafficCar01", 0}};
  for (const Case& c : cases) {
    qm->questId = c.mission;
    qm->counter = 0;
    // An empty object is enough here, because the hooks go by the car's name.
    vz::GameObject* car = Make(c.car);
    events->verifyVehicle(car);
    EXPECT_EQ(qm->counter, c.counter) << c.mission << " " << c.car;
    // Reset so that the second hook is judged alone and not by what the first one added.
    qm->counter = 0;
    events->carOnReachDestination(car);
    EXPECT_EQ(qm->counter, c.counter) << c.mission << " " << c.car;
    vz::Destroy(car);
  }
  qm->counter = 0;
  // The collision hook needs mission 1 and the name "Car" together; each of the next two calls
  // gets one of them wrong.
  qm->questId = 6;
  events->onCollision("Car", nullptr);
  EXPECT_EQ(qm->counter, 0);
  qm->questId = 1;
  events->onCollision("Truck", nullptr);
  EXPECT_EQ(qm->counter, 0);
  events->onCollision("Car", nullptr);
  EXPECT_EQ(qm->counter, 1);
}

TEST_F(HooksTest, PointNextMovesTheDestinationUntilNoneAreLeft) {
  Build();
  vz::GameObject* dest = Make("Destination", Vec3(0, 0, 0));
  vz::GameObject* next = Make("Next", Vec3(10, 0, 20));
  events->destination = dest;
  events->successPoints = {next->transform()};
  qm->questId = 1;
  // One point is left and one is listed. The first call moves the destination there and uses it
  // up, so the second finds none left and counts the target.
  qm->destinations = 1;
  events->pointNext();
  EXPECT_EQ(qm->destinations, 0);
  EXPECT_EQ(dest->transform()->position(), Vec3(10, 0, 20));
  EXPECT_EQ(qm->counter, 0);
  events->pointNext();
  EXPECT_EQ(qm->counter, 1);
  qm->counter = 0;
  // In a mission without this step the call changes nothing, even with no points left.
  qm->questId = 2;
  events->pointNext();
  EXPECT_EQ(qm->counter, 0);
}

TEST_F(HooksTest, ADrivenMafiaCarDeliveredToTheSuccessZoneCompletesMissionOne) {
  Ground();
  Build();
  qm->questId = 1;
  vz::GameObject* car = Car("MafiaCar", Vec3(0, 0, 0));
  car->GetComponent<CarAI>()->SetEnabled(false);
  car->GetComponent<CarControl>()->gameManager = manager;
  vz::GameObject* zone = Make("SuccessDestination", Vec3(0, 0, 30));
  auto* zc = zone->AddComponent<vz::BoxCollider>();
  zc->isTrigger = true;
  zc->size = Vec3(10, 3, 10);
  Seconds(0.5);
  // Parked (nobody drives it), it rolls through the zone without delivering.
  car->transform()->SetPosition(Vec3(0, 0.1f, 30));
  Frames(3);
  EXPECT_EQ(qm->counter, 0);
  EXPECT_TRUE(zone->activeSelf());
  // Taken out of the zone and put back in later, so that the second arrival is a new entry and not
  // a continued stay.
  car->transform()->SetPosition(Vec3(0, 0.1f, 0));
  Frames(3);
  // The switched-on kit is what marks the car as driven; apart from that, the second arrival is
  // the same as the first.
  car->GetComponent<vz::CarControllerC>()->SetEnabled(true);
  car->transform()->SetPosition(Vec3(0, 0.1f, 30));
  Frames(3);
  EXPECT_EQ(qm->counter, 1);
  EXPECT_FALSE(zone->activeSelf());
  // The delivered car is locked in place, so it cannot roll on after the mission has counted it.
  EXPECT_EQ(car->GetComponent<vz::Rigidbody>()->constraints, vz::RigidbodyConstraints::FreezeAll);
}

TEST_F(HooksTest, AChaseCarReachingItsDeadPointHidesAndFailsTheMission) {
  Ground();
  Build();
  // Unlike the other tests that use Build, this one runs the manager live. The mission number is
  // set only after its first frame.
  manager->SetActive(true);
  Frames(1);
  qm->questId = 1;
  vz::GameObject* route = Route("Route", {Vec3(0, 0, 200), Vec3(0, 0, -200)});
  vz::GameObject* car = Car("MafiaCar", Vec3(0, 0, 0), route);
  car->GetComponent<CarAI>()->chaser = true;
  // Passes the car's contacts on to the manager, which is how reaching the zone becomes a failed
  // mission.
  car->AddComponent<Manager>()->gameManager = manager;
  vz::GameObject* dead = Make("DeadPoint", Vec3(0, 0, 25));
  auto* dc = dead->AddComponent<vz::BoxCollider>();
  dc->isTrigger = true;
  // The zone covers z from 23 to 27 on the car's straight way to its first point, and is wide
  // enough that it cannot be passed by.
  dc->size = Vec3(12, 3, 4);
  Seconds(8);
  EXPECT_FALSE(car->activeSelf());
  EXPECT_FALSE(dead->activeSelf());
  EXPECT_TRUE(qm->death);
}

}  // namespace
}  // namespace vehicles_test

namespace vehicles_test {
namespace {

// The whole road of a ram: a driven car runs into an enemy standing on a character controller (the
// contact is reported a step after the blow has slowed the car; the speed before it counts).
TEST_F(RamTest, ADrivenCarHittingAnEnemyFastSendsItFlinching) {
  Ground();
  vz::GameObject* car = Car("Car", vz::Vec3(0, 0, 0));
  car->GetComponent<CarAI>()->SetEnabled(false);
  auto* kit = car->GetComponent<vz::CarControllerC>();
  kit->SetEnabled(true);
  // Built like the hero for his character controller, then given the name, tag and layer of an
  // enemy, since Ram goes by the tag.
  vz::GameObject* thug = Hero(vz::Vec3(0, 0, 40));
  thug->name = "Thug";
  thug->tag = "Enemy";
  thug->layer = vz::Layers::NameToLayer("Enemy");
  auto* rec = thug->AddComponent<FlinchRecorder>();
  vz::Input::ScriptAxis("Vertical", 1);
  float speedAtHit = 0;
  // Gives up after 6 s, and otherwise stops at the first flinch, so that a longer push cannot add
  // more.
  for (int i = 0; i < 60 * 6 && rec->flinches.empty(); ++i) {
    // Read before the frame runs, so the last value kept is the speed going into the frame that
    // reported the hit.
    speedAtHit = kit->speed;
    Frames(1);
  }
  ASSERT_EQ(rec->flinches.size(), 1u);
  EXPECT_GT(speedAtHit, 30.0f);
  EXPECT_GT(rec->flinches[0].z, 0.9f);  // away from the car, down the street
}

}  // namespace
}  // namespace vehicles_test

namespace vehicles_test {
namespace {

TEST(CarPushOutTest, MovesTheSecondBoxOutTheShortestWayAndLeavesBoxesApartAlone) {
  // A world of its own without physics installed: PushOut works from the two boxes alone, and
  // nothing moves between placing and measuring them.
  vz::World world;
  auto box = [](Vec3 at, float yaw) {
    vz::GameObject* g = vz::GameObject::Create("Car");
    g->transform()->SetPosition(at);
    g->transform()->SetEulerAngles(Vec3(0, yaw, 0));
    auto* b = g->AddComponent<vz::BoxCollider>();
    b->size = Vec3(1.9f, 0.9f, 4.2f);
    b->center = Vec3(0, 0.85f, 0);
    return b;
  };
  struct Case {
    Vec3 at;
    float yaw;
    Vec3 push;
  };
  // The boxes are 4.2 long and 1.9 wide, and 0.05 is added to clear them. At 3.7 they overlap by
  // 4.2 - 3.7 = 0.5, so the push is 0.55; side by side at 1.5 it is 0.4 + 0.05 = 0.45. Turned
  // across the nose, half a length and half a width make 3.05, which at 2.5 leaves 0.55 and gives
  // 0.6.
  const Case cases[] = {
      {{0, 0, 3.7f}, 0, {0, 0, 0.55f}},                                       // rammed from behind, in line: back by the overlap
      {{0, 0, -4.0f}, 0, {0, 0, -0.25f}},                                     // the other way
      {{1.5f, 0, 0.5f}, 0, {0.45f, 0, 0}},                                    // side by side: out sideways
      {{0, 0, 4.3f}, 0, {0, 0, 0}},                                           // touching no more
      {{2.2f, 0, 0}, 0, {0, 0, 0}},        {{0, 0, 2.5f}, 90, {0, 0, 0.6f}},  // across its nose: out along its length
  };
  vz::BoxCollider* a = box(Vec3(0), 0);
  for (const Case& c : cases) {
    vz::BoxCollider* b = box(c.at, c.yaw);
    Vec3 p = CarAI::PushOut(*a, *b, 0.05f);
    EXPECT_NEAR(p.x, c.push.x, 1e-3f) << c.at.x << "," << c.at.z << " yaw " << c.yaw;
    EXPECT_NEAR(p.y, 0, 1e-6f);
    EXPECT_NEAR(p.z, c.push.z, 1e-3f) << c.at.x << "," << c.at.z << " yaw " << c.yaw;
    // Removed so that each case has just its own pair of cars.
    vz::Destroy(b->gameObject());
  }
}

// The mission's ram: the hero drives into the chase car from behind at full throttle. The chase car
// stops, the hero's car stops outside it and stays there, and the chase car's marker goes.
TEST_F(RamTest, ARammedChaseCarAndTheCarThatRammedItNeverEndInsideEachOther) {
  Ground();
  // Both points lie far ahead on the same line, so the chase car drives straight away from the
  // hero's car and is hit from behind.
  vz::GameObject* route = Route("Route", {Vec3(0, 0, 300), Vec3(0, 0, 400)});
  vz::GameObject* chase = Car("MafiaCar", Vec3(0, 0.2f, 30), route);
  chase->GetComponent<CarAI>()->chaser = true;
  vz::GameObject* pointer = Make("Pointer", Vec3(0, 3.6f, 30), chase);
  vz::GameObject* car = Car("HeroCar1", Vec3(0, 0.2f, 0));
  car->GetComponent<CarAI>()->SetEnabled(false);
  auto* kit = car->GetComponent<vz::CarControllerC>();
  kit->SetEnabled(true);
  vz::Input::ScriptAxis("Vertical", 1);
  auto* ai = chase->GetComponent<CarAI>();
  // Runs until the hit has switched the chase car's brain off, or for 12 s at most; the check
  // below tells the two apart.
  for (int i = 0; i < 60 * 12 && ai->enabled(); ++i) Frames(1);
  ASSERT_FALSE(ai->enabled()) << "the ram stopped the chase car";
  EXPECT_FALSE(pointer->activeSelf());
  kit->SetEnabled(false);  // the hero gets out
  vz::Input::ScriptAxis("Vertical", 0);
  auto* a = chase->GetComponent<vz::BoxCollider>();
  auto* b = car->GetComponent<vz::BoxCollider>();
  float worst = 0;
  for (int i = 0; i < 120; ++i) {
    Frames(1);
    // With no margin the push is exactly the depth of the overlap, and zero when the cars are
    // apart. The worst of two seconds is kept, so cars that sink into each other and separate
    // again are caught too.
    worst = std::max(worst, glm::length(CarAI::PushOut(*a, *b, 0)));
  }
  EXPECT_LT(worst, 0.05f) << "the cars stood inside each other";
}

}  // namespace
}  // namespace vehicles_test
