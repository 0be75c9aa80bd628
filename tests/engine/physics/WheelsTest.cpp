// Wheels: a four-wheeled car rests on its springs, drives forward, brakes to a stop and steers.
#include <cmath>

#include "tests/engine/physics/PhysicsTestUtil.h"

namespace vz::phys::test {
namespace {

class PhysCarTest : public PhysicsFixture {
 protected:
  void SetUp() override {
    PhysicsFixture::SetUp();
    Ground();
    BodyDesc d;
    d.type = BodyType::Dynamic;
    d.mass = 1200;
    d.position = Vec3(0, 0.8f, 0);
    d.shapes = {ShapeDesc::Box(Vec3(0.9f, 0.3f, 2.0f))};
    d.centerOfMass = Vec3(0, -0.3f, 0);
    d.userId = 30;
    car = scene.CreateBody(d);
    for (float x : {-0.8f, 0.8f}) {
      for (float z : {1.3f, -1.3f}) {
        WheelDesc w;
        w.mountPoint = Vec3(x, -0.2f, z);
        wheels.push_back(scene.AddWheel(car, w));
      }
    }
    Run(60);  // settle on the springs
  }
  float ForwardSpeed() {
    Quat r = scene.GetPose(car).rotation;
    return glm::dot(scene.LinearVelocity(car), r * Vec3(0, 0, 1));
  }
  void Drive(float motor, float brake) {
    for (WheelId w : wheels) {
      scene.SetMotorTorque(w, motor);
      scene.SetBrakeTorque(w, brake);
    }
  }
  Vec3 Up() { return scene.GetPose(car).rotation * Vec3(0, 1, 0); }

  BodyId car;
  std::vector<WheelId> wheels;  // front left, rear left, front right, rear right
};

TEST_F(PhysCarTest, RestsLevelOnItsSpringsAtTheTargetPosition) {
  // The springs carry the weight at the target position: half way along the travel.
  for (WheelId w : wheels) {
    WheelState s = scene.GetWheelState(w);
    EXPECT_TRUE(s.grounded);
    EXPECT_NEAR(s.suspensionLength, 0.15f, 0.005f);
    EXPECT_NEAR(s.compression, 0.5f, 0.02f);
    EXPECT_NEAR(s.suspensionForce, 1200 * 9.81f / 4, 150.0f);
    EXPECT_EQ(s.ground.index, 0u);
    EXPECT_NEAR(s.point.y, 0.0f, 1e-3f);
  }
  EXPECT_GT(Up().y, 0.999f);
  EXPECT_NEAR(glm::length(scene.LinearVelocity(car)), 0.0f, 0.01f);
}

TEST_F(PhysCarTest, AcceleratesForwardAndStopsWithTheBrake) {
  Vec3 start = scene.GetPose(car).position;
  Drive(400, 0);
  Run(150);  // 3 s
  float speed = ForwardSpeed();
  EXPECT_GT(speed, 3.0f);
  Vec3 moved = scene.GetPose(car).position - start;
  EXPECT_GT(moved.z, 4.0f);
  EXPECT_LT(std::fabs(moved.x), 0.05f * moved.z);  // straight ahead
  EXPECT_GT(scene.GetWheelState(wheels[1]).rpm, 0.0f);
  EXPECT_GT(Up().y, 0.99f);

  Drive(0, 3000);
  int steps = 0;
  while (ForwardSpeed() > 0.05f && steps < 500) {
    scene.Step(kStep);
    ++steps;
  }
  EXPECT_LT(steps, 150);  // a few seconds at most
  Run(50);
  EXPECT_LT(glm::length(scene.LinearVelocity(car)), 0.1f);  // held, not rolling back
  EXPECT_GT(Up().y, 0.99f);
}

TEST_F(PhysCarTest, SteeringTurnsTowardsTheWheels) {
  scene.SetSteerAngle(wheels[0], 20);
  scene.SetSteerAngle(wheels[2], 20);
  Drive(300, 0);
  Run(150);
  Vec3 fwd = scene.GetPose(car).rotation * Vec3(0, 0, 1);
  EXPECT_GT(fwd.x, 0.3f);  // turned to the right (+x)
  EXPECT_GT(Up().y, 0.98f);
  EXPECT_LT(std::fabs(scene.GetWheelState(wheels[1]).sidewaysSlip), 1.0f);  // gripping, not sliding
}

TEST_F(PhysCarTest, AirborneWheelsReportNoContactAndRemovingTheCarFreesThem) {
  scene.SetPose(car, Vec3(0, 20, 0), kIdentity);
  scene.Step(kStep);
  for (WheelId w : wheels) {
    WheelState s = scene.GetWheelState(w);
    EXPECT_FALSE(s.grounded);
    EXPECT_NEAR(s.compression, 0.0f, 1e-6f);
  }
  EXPECT_FALSE(scene.AddWheel(StaticBox(Vec3(50, 0, 0), Vec3(1)), WheelDesc{}));
  WheelDesc bad;
  bad.radius = -1;
  EXPECT_FALSE(scene.AddWheel(car, bad));
  scene.RemoveBody(car);
  for (WheelId w : wheels) EXPECT_FALSE(scene.IsValid(w));
  scene.Step(kStep);  // nothing left to drive
  EXPECT_EQ(scene.Stats().wheels, 0);
}

}  // namespace
}  // namespace vz::phys::test
