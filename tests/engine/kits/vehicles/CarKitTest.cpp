// The car-controller kit: pedals, reverse, steering, grip in turns, the reported speed, bad cars, the
// pedals of the car controls and the follow camera.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/kits/CarCameraC.h"
#include "engine/kits/CarControllerC.h"
#include "engine/kits/CarPedalC.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/ui/VirtualInput.h"
#include "tests/engine/kits/vehicles/StreetFixture.h"

namespace vz {
namespace {

class CarKitTest : public kits_test::StreetFixture {
 protected:
  GameObject* car = nullptr;
  CarControllerC* kit = nullptr;
  Rigidbody* rb = nullptr;

  void SetUp() override { StartStreet(2000); }
  void MakeCar(bool wheels = true) {
    car = GameObject::Create("Car");
    rb = kits_test::CarBody(car, wheels);
    kit = car->AddComponent<CarControllerC>();
  }
  void Hold(const char* axis, float v) { Input::ScriptAxis(axis, v); }
};

TEST_F(CarKitTest, ThrottleBrakeAndReverse) {
  MakeCar();
  Seconds(0.5);
  EXPECT_LT(kit->speed, 1.0f);
  Hold("Vertical", 1);
  Seconds(4);
  float fast = kit->speed;
  EXPECT_GT(fast, 60.0f);                                             // km/h after four seconds of full throttle
  EXPECT_NEAR(kit->speed, glm::length(rb->velocity()) * 3.6f, 1.0f);  // measured at the last step
  EXPECT_GT(kit->forwardSpeed(), 0);
  Hold("Vertical", -1);
  Seconds(6);
  EXPECT_LT(kit->forwardSpeed(), 0);  // stopped, then the brake pedal reversed it
  EXPECT_LE(-kit->forwardSpeed(), kit->maxReverseSpeed + 1);
  Hold("Vertical", 0);
  kit->SetEnabled(false);  // parked: the brake holds it
  Seconds(3);
  EXPECT_LT(glm::length(rb->velocity()), 0.3f);
  EXPECT_EQ(kit->speed, 0);
}

TEST_F(CarKitTest, AFullLockTurnAtCitySpeedGripsWithoutRollingOver) {
  MakeCar();
  Seconds(0.5);
  Hold("Vertical", 1);
  Seconds(2.5);
  EXPECT_GT(kit->speed, 45.0f);
  Vec3 before = car->transform()->forward();
  Hold("Horizontal", 1);
  float lowestUp = 1;
  for (int i = 0; i < 180; ++i) {
    Frames(1);
    lowestUp = std::min(lowestUp, car->transform()->up().y);
  }
  EXPECT_GT(lowestUp, 0.85f);
  // It turned right (clockwise seen from above).
  Vec3 after = car->transform()->forward();
  EXPECT_GT(glm::cross(before, after).y, 0.3f);
  EXPECT_GT(car->transform()->position().y, -0.5f);
}

TEST_F(CarKitTest, ACarWithoutWheelsIsLoggedAndStaysParked) {
  MakeCar(false);
  Seconds(0.3);
  Vec3 at = car->transform()->position();
  Hold("Vertical", 1);
  Seconds(2);
  EXPECT_FALSE(kit->usable());
  EXPECT_LT(glm::length(car->transform()->position() - at), 0.3f);
  EXPECT_TRUE(logsink::Contains("Car Car lacks some of its four wheel colliders: it stays parked"));
}

TEST_F(CarKitTest, PedalsHoldTheirAxisWhilePressed) {
  GameObject* gas = GameObject::Create("Gas");
  auto* pedal = gas->AddComponent<CarPedalC>();
  GameObject* left = GameObject::Create("Left");
  auto* l = left->AddComponent<CarPedalC>();
  l->axis = "Horizontal";
  l->value = -1;
  GameObject* right = GameObject::Create("Right");
  auto* r = right->AddComponent<CarPedalC>();
  r->axis = "Horizontal";
  r->value = 1;
  pedal->OnPointerDown({});
  EXPECT_EQ(ui::VirtualAxis("Vertical"), 1);
  pedal->OnPointerUp({});
  EXPECT_EQ(ui::VirtualAxis("Vertical"), 0);
  // Both arrows: the last pressed steers; releasing the first keeps it.
  l->OnPointerDown({});
  r->OnPointerDown({});
  l->OnPointerUp({});
  EXPECT_EQ(ui::VirtualAxis("Horizontal"), 1);
  r->OnPointerUp({});
  EXPECT_EQ(ui::VirtualAxis("Horizontal"), 0);
}

TEST_F(CarKitTest, TheFollowCameraStaysBehindAboveAndOutOfBuildings) {
  MakeCar();
  GameObject* camObj = GameObject::Create("DrivingCamera");
  auto* cam = camObj->AddComponent<CarCameraC>();
  cam->target = car->transform();
  Seconds(0.5);
  Vec3 c = camObj->transform()->position(), p = car->transform()->position();
  EXPECT_NEAR(c.z, p.z - cam->distance, 0.5f);
  EXPECT_NEAR(c.y, p.y + cam->height, 0.5f);
  // A wall behind the car: the camera comes in front of it.
  GameObject* wall = GameObject::Create("Wall");
  wall->layer = Layers::NameToLayer("Building");
  wall->transform()->SetPosition(Vec3(0, 3, p.z - 5));
  wall->AddComponent<BoxCollider>()->size = Vec3(20, 10, 1);
  Seconds(1);
  EXPECT_GT(camObj->transform()->position().z, p.z - 4.6f);
  // No target: logged once, nothing moves.
  cam->target = nullptr;
  Vec3 at = camObj->transform()->position();
  Frames(3);
  EXPECT_EQ(camObj->transform()->position(), at);
  EXPECT_TRUE(logsink::Contains("Car camera DrivingCamera has no target"));
}

}  // namespace
}  // namespace vz
