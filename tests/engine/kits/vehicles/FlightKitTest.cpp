// The flight kit: the craft's controls and world limits, the weapons and the camera switcher.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/kits/FlightCameraSwitchC.h"
#include "engine/kits/FlightCraftC.h"
#include "engine/kits/FlightWeaponsC.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/kits/vehicles/StreetFixture.h"

namespace vz {
namespace {

// Flies a craft, fires its weapons and flips its cameras in a simulated world, then reads the
// outcome from transforms, public fields and the log. SetUp hangs a gravity-free body 30 m above a
// 400 m street, so movement comes from the flight component rather than from falling. Tests set
// controls first, then let time pass with Frames or Seconds at 60 frames to the second, because
// the craft responds as the world ticks. Weapons and switcher are added by the tests that need
// them.
class FlightKitTest : public kits_test::StreetFixture {
 protected:
  GameObject* craft = nullptr;
  FlightCraftC* flight = nullptr;

  void SetUp() override {
    StartStreet(400);
    craft = GameObject::Create("Craft");
    craft->transform()->SetPosition(Vec3(0, 30, 0));
    auto* rb = craft->AddComponent<Rigidbody>();
    rb->useGravity = false;
    craft->AddComponent<SphereCollider>()->radius = 1;
    flight = craft->AddComponent<FlightCraftC>();
  }
};

TEST_F(FlightKitTest, TheCraftFliesAlongItsHeadingAndTurnsWithTheControls) {
  Seconds(1);
  EXPECT_GT(craft->transform()->position().z, 10.0f);
  flight->AxisControl(5.0f, 0.0f);  // clamped to 1: a full turn right
  flight->TurnControl(0);
  float yaw0 = craft->transform()->eulerAngles().y;
  Seconds(1);
  // A plain subtraction would be off by 360 if the heading wrapped between the two readings.
  float turned = DeltaAngle(yaw0, craft->transform()->eulerAngles().y);
  EXPECT_NEAR(turned, flight->YawRate, 5.0f);
  flight->SpeedUp(1);
  Seconds(1);
  EXPECT_NEAR(flight->Speed, 22 + flight->SpeedPedal, 0.5f);
}

TEST_F(FlightKitTest, OverTheEdgeOrBelowTheStreetTheCraftIsBroughtBack) {
  struct Case {
    Vec3 at;
  };
  // The street reaches 200 m from the centre, so 500 and -900 lie beyond it; 0.5 is above the
  // street but still too low to fly.
  const Case cases[] = {{Vec3(500, 30, 0)}, {Vec3(0, 30, -900)}, {Vec3(0, -40, 0)}, {Vec3(0, 0.5f, 0)}, {Vec3(0, 900, 0)}};
  for (const Case& c : cases) {
    craft->transform()->SetPosition(c.at);
    Frames(2);
    Vec3 p = craft->transform()->position();
    EXPECT_LE(std::abs(p.x), 170.5f) << c.at.x;
    EXPECT_LE(std::abs(p.z), 170.5f) << c.at.z;
    EXPECT_GE(p.y, flight->minHeight - 0.5f) << c.at.y;
    EXPECT_LE(p.y, flight->worldMax.y + 0.5f) << c.at.y;
  }
  // The count runs on across the five cases, and more than one return per case is allowed.
  EXPECT_GE(flight->returns(), 5);
}

TEST_F(FlightKitTest, ALockedCraftHoldsStill) {
  Seconds(0.5);
  flight->Lock(true);
  Vec3 at = craft->transform()->position();
  Seconds(1);
  EXPECT_LT(glm::length(craft->transform()->position() - at), 0.05f);
  flight->Lock(false);
  Seconds(0.5);
  EXPECT_GT(glm::length(craft->transform()->position() - at), 3.0f);
}

TEST_F(FlightKitTest, WeaponsFireAtTheirRateAndSwitchInTurn) {
  GameObject* bolt = GameObject::Create("Bolt");
  bolt->AddComponent<Rigidbody>()->useGravity = false;
  GameObject* tpl = Instantiate(bolt, Vec3(0), Quat(1, 0, 0, 0));
  (void)tpl;
  auto* weapons = craft->AddComponent<FlightWeaponsC>();
  // The third value is the firing interval in seconds: an immediate second launch gives null,
  // while one 33 frames (0.55 s) later passes the 0.5 s of Bolts.
  weapons->weapons = {FlightWeapon{"Bolts", bolt, 0.5f, 40}, FlightWeapon{"Rockets", bolt, 1.0f, 20}};
  Frames(1);
  GameObject* shot = weapons->LaunchWeapon();
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(weapons->LaunchWeapon(), nullptr);  // within the interval
  Seconds(0.55);
  EXPECT_NE(weapons->LaunchWeapon(), nullptr);
  weapons->SwitchWeapon();
  EXPECT_EQ(weapons->currentWeapon()->name, "Rockets");
  weapons->SwitchWeapon();
  EXPECT_EQ(weapons->currentWeapon()->name, "Bolts");
  // No weapons: logged, nothing fired.
  weapons->weapons.clear();
  EXPECT_EQ(weapons->LaunchWeapon(), nullptr);
  EXPECT_TRUE(logsink::Contains("has no weapon to fire"));
}

TEST_F(FlightKitTest, TheCameraSwitcherShowsOneCameraAtATime) {
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  GameObject* holder = GameObject::Create("Switcher");
  holder->SetActive(false);
  auto* sw = holder->AddComponent<FlightCameraSwitchC>();
  sw->cameras = {a, b};
  // Activated after the list is filled, so the start-up that shows the first camera has cameras to
  // work on; no frame is run before the check.
  holder->SetActive(true);
  EXPECT_TRUE(a->activeSelf());
  EXPECT_FALSE(b->activeSelf());
  sw->SwitchCameras();
  EXPECT_FALSE(a->activeSelf());
  EXPECT_TRUE(b->activeSelf());
  sw->SwitchCameras();
  EXPECT_TRUE(a->activeSelf());
}

}  // namespace
}  // namespace vz
