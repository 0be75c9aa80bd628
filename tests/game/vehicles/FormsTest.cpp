// The form switcher: one form and one play camera at a time, the form buttons, entering and leaving
// cars, the flying form's lock, and a missing camera or car.
#include "engine/kits/CameraDragC.h"
#include "engine/kits/CarCameraC.h"
#include "engine/kits/FollowCameraC.h"
#include "engine/kits/FlightCraftC.h"
#include "engine/kits/KitPhysics.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/hero/TPSCameraC.h"
#include "game/hero/dogsactive.h"
#include "game/base/Manager.h"
#include "game/missions/QuestManager.h"
#include "game/vehicles/PlayerControllers.h"
#include "game/vehicles/Tranformation.h"
#include "tests/game/fixtures/VehicleFixture.h"

namespace vehicles_test {
namespace {

using vz::GameObject;
using vz::Vec3;

// Drives the form switcher through a small scene built in code, calling its methods directly and
// stepping the world between calls. Build has to run first in each test, because it creates the
// objects that the other helpers and the checks read through the shared pointers. FollowRig is an
// optional second step that swaps the plain walking camera for a jointed one. After each change of
// form the tests read back active flags, enabled cameras, body constraints and positions;
// Rendering and FormsActive condense the first two into a list of names and a count.
class FormsTest : public VehicleFixture {
 protected:
  GameObject* manager = nullptr;
  Tranformation* tr = nullptr;
  QuestManager* qm = nullptr;
  GameObject *hero = nullptr, *joystick = nullptr, *rig = nullptr, *robo = nullptr, *roboCam = nullptr;
  GameObject *driveCam = nullptr, *car = nullptr;
  // Plain objects: the tests read only whether each is active, so the switcher's methods are
  // called by hand instead of through a press.
  GameObject *fly = nullptr, *walk = nullptr, *drive = nullptr, *leave = nullptr, *rope = nullptr, *carHud = nullptr;

  // The camera sits on the named object itself, which lets Rendering report it by object name.
  GameObject* CameraObject(const std::string& name) {
    GameObject* c = Make(name);
    c->AddComponent<vz::Camera>();
    return c;
  }
  // A gameplay scene reduced to what the switcher touches.
  void Build(bool withDrivingCamera = true) {
    Ground();
    hero = Hero(Vec3(0, 0, 0));
    joystick = Make("Joystick");
    rig = CameraObject("CameraRig");
    robo = Make("FlyingRobot", Vec3(0, 10, 0));
    auto* rrb = robo->AddComponent<vz::Rigidbody>();
    // With gravity on, the robot would sink as soon as its constraints are released.
    rrb->useGravity = false;
    robo->AddComponent<vz::SphereCollider>();
    robo->AddComponent<vz::FlightCraftC>();
    robo->AddComponent<PlayerControllers>();
    Make("Arrow", Vec3(0, 12, 0), robo);
    roboCam = CameraObject("RoboCamera");
    // Without it driveCam stays null, and so does the switcher's drivingCam, which is the case the
    // missing-camera test needs.
    if (withDrivingCamera) {
      driveCam = CameraObject("DrivingCamera");
      driveCam->AddComponent<vz::CarCameraC>();
    }
    car = Car("TaxiCar", Vec3(10, 0, 0));
    // Make places objects in world space even under a parent, so this puts the marker 3 above the
    // car at (10, 0, 0).
    Make("Pointer", Vec3(10, 3, 0), car);
    fly = Make("Fly");
    walk = Make("Walk");
    drive = Make("Drive");
    leave = Make("WalkFromDrive");
    rope = Make("RopeButton");
    carHud = Make("CarControls");
    carHud->AddComponent<vz::ui::Canvas>();

    manager = Make("GameManager");
    // The manager stays inactive while its parts are added and wired, and goes active only after
    // the last field is set, so that they start with their references in place.
    manager->SetActive(false);
    qm = manager->AddComponent<QuestManager>();
    qm->SetEnabled(false);  // no mission runs (its intro would hold and release the flying form)
    // The hero, the joystick and the walking camera reach the switcher only through this holder;
    // none of its own fields set below names them.
    auto* holder = manager->AddComponent<dogsactive>();
    holder->germanshepherds = hero;
    holder->joysticks = joystick;
    holder->cams = rig;
    tr = manager->AddComponent<Tranformation>();
    tr->Fly = fly;
    tr->Walk = walk;
    tr->Drive = drive;
    tr->WalkFromDrive = leave;
    tr->RopeButton = rope;
    tr->rccCanvas = carHud;
    tr->drivingCam = driveCam;
    tr->flyingRobo = {robo};
    tr->Cameras = {roboCam};
    manager->SetActive(true);
    // Lets the switcher settle into its walking state, which hides the robot made active above,
    // before a test reads anything.
    Frames(2);
  }
  // Play cameras that render now (active objects with an enabled camera).
  std::vector<std::string> Rendering() const {
    // Names come out in the fixed order rig, robot camera, driving camera, so tests can compare
    // whole lists. The camera is looked up on the object itself, as CameraObject builds it; a null
    // driveCam is skipped.
    std::vector<std::string> out;
    for (GameObject* g : {rig, roboCam, driveCam})
      if (g && g->activeInHierarchy() && g->GetComponent<vz::Camera>()->enabled()) out.push_back(g->name);
    return out;
  }
  // A solid box on the building layer.
  GameObject* Building(Vec3 centre, Vec3 size) {
    GameObject* b = Make("Building", centre);
    b->layer = vz::Layers::NameToLayer("Building");
    b->AddComponent<vz::BoxCollider>()->size = size;
    return b;
  }
  // Driving counts as the third form through its flag, because a car is active whether or not
  // anyone sits in it. At the wheel the sum is 0 + 0 + 1.
  int FormsActive() const { return int(hero->activeSelf()) + int(robo->activeSelf()) + int(tr->driving); }

  // The scene's walking camera in place of the plain one: follow rig → pivot with the orbit (resting
  // pitched down 14 degrees) → camera mount.
  vz::Transform* lens = nullptr;
  TPSCameraC* orbit = nullptr;
  void FollowRig() {
    // The plain rig is only hidden; the pointer then moves to the new rig, and the old one stays
    // in the world without a camera turn of its own.
    rig->SetActive(false);
    rig = Make("FollowRig");
    GameObject* pivot = Make("Pivot", Vec3(0), rig);
    // Rig and pivot are still at the origin and unrotated here, so the world position doubles as
    // the mount's local offset, 6.5 behind the pivot.
    lens = Make("CameraMount", Vec3(0, 0, -6.5f), pivot)->transform();
    lens->gameObject()->AddComponent<vz::Camera>();
    orbit = pivot->AddComponent<TPSCameraC>();
    // The rest pitch that the back-on-foot test expects to find again after each change of form.
    orbit->euler = Vec3(14, 0, 0);
    orbit->target = hero->transform();
    orbit->minY = -70;
    orbit->maxY = 70;
    auto* drag = rig->AddComponent<vz::CameraDragC>();
    drag->receiver = pivot;
    auto* follow = rig->AddComponent<vz::FollowCameraC>();
    follow->target = hero->transform();
    follow->pivot = pivot->transform();
    follow->cameraTransform = lens;
    follow->drag = drag;
    // The holder still points at the hidden rig; without this line the switcher would go on
    // switching the old camera.
    manager->GetComponent<dogsactive>()->cams = rig;
    Frames(2);
  }
  // Drops the height and rescales to length one, so steep directions compare by compass heading
  // alone. The input must not be vertical, since nothing would be left to normalise.
  static Vec3 FlatDir(Vec3 v) {
    v.y = 0;
    return glm::normalize(v);
  }
};

// One round trip: on foot, flying, on foot, driving, on foot. After each step exactly one form and
// one camera may be on, and the buttons must match the form.
TEST_F(FormsTest, EveryFormChangeKeepsOneFormAndOneCamera) {
  Build();
  using Names = std::vector<std::string>;
  EXPECT_EQ(Rendering(), Names{"CameraRig"});
  EXPECT_EQ(FormsActive(), 1);
  EXPECT_TRUE(fly->activeSelf());
  EXPECT_FALSE(walk->activeSelf());
  EXPECT_FALSE(drive->activeSelf());
  EXPECT_FALSE(robo->activeSelf());

  tr->flySetting();
  // 18 frames, well inside the 3 s brake that starts the flight, so the robot still hangs where it
  // appeared when its height is checked.
  Seconds(0.3);
  EXPECT_TRUE(tr->flying);
  EXPECT_EQ(Rendering(), Names{"RoboCamera"});
  EXPECT_EQ(FormsActive(), 1);
  EXPECT_TRUE(walk->activeSelf());
  EXPECT_FALSE(fly->activeSelf());
  EXPECT_FALSE(rope->activeSelf());
  EXPECT_NEAR(robo->transform()->position().y, 10, 0.5f);  // 10 above the hero, held by the brake
  // A vehicle zone while flying offers nothing.
  tr->showDriveButton(car);
  // Otherwise the player could go from flying straight to driving and two forms would be on at
  // once.
  EXPECT_FALSE(drive->activeSelf());

  tr->walkSetting();
  Seconds(0.3);
  EXPECT_FALSE(tr->flying);
  EXPECT_EQ(Rendering(), Names{"CameraRig"});
  EXPECT_EQ(FormsActive(), 1);
  EXPECT_TRUE(rope->activeSelf());

  // The detector zone is handed over here, not the car: the switcher has to find the car that the
  // zone belongs to, as the checks on the car below show.
  tr->showDriveButton(car->transform()->Find("Detector")->gameObject());
  EXPECT_TRUE(drive->activeSelf());
  tr->sitInVehicle();
  Frames(1);
  EXPECT_TRUE(tr->driving);
  EXPECT_EQ(Rendering(), Names{"DrivingCamera"});
  EXPECT_EQ(FormsActive(), 1);
  EXPECT_FALSE(hero->activeSelf());
  EXPECT_FALSE(rope->activeSelf());
  EXPECT_FALSE(fly->activeSelf());
  EXPECT_TRUE(carHud->activeSelf());
  EXPECT_TRUE(car->GetComponent<vz::CarControllerC>()->enabled());
  // Two separate marks: the brain is off now, and `taken` keeps a later Resume from switching it
  // on again.
  EXPECT_TRUE(car->GetComponent<CarAI>()->taken);
  EXPECT_FALSE(car->GetComponent<CarAI>()->enabled());
  EXPECT_FALSE(car->transform()->Find("Pointer")->gameObject()->activeSelf());
  EXPECT_EQ(driveCam->GetComponent<vz::CarCameraC>()->target.get(), car->transform());

  // Read while the hero is hidden in the car; he must come out at this same height.
  float heightBefore = hero->transform()->position().y;
  tr->getOutOfVehicle();
  Frames(1);
  EXPECT_FALSE(tr->driving);
  EXPECT_EQ(Rendering(), Names{"CameraRig"});
  EXPECT_EQ(FormsActive(), 1);
  EXPECT_FALSE(car->GetComponent<vz::CarControllerC>()->enabled());
  EXPECT_FALSE(car->GetComponent<CarAI>()->enabled());  // never drives by itself again
  // The way out is measured along the world axes from where the car is now, 6 along x and 1 along
  // z. A car at (10, 0, 0) puts him near (16, 0, 1).
  Vec3 c = car->transform()->position();
  EXPECT_NEAR(hero->transform()->position().x, c.x + 6, 0.2f);
  EXPECT_NEAR(hero->transform()->position().z, c.z + 1, 0.2f);
  EXPECT_NEAR(hero->transform()->position().y, heightBefore, 0.2f);
  EXPECT_FALSE(carHud->activeSelf());
  EXPECT_TRUE(fly->activeSelf());
}

// Back on foot after a flight or a drive, the hero faces the way the form went and the camera stands
// straight behind him at its rest angles, whatever way he and the view faced before.
TEST_F(FormsTest, BackOnFootTheHeroFacesAwayFromTheCameraTheWayTheFormWent) {
  struct Case {
    const char* what;
    bool flies;
    Vec3 formEuler;  // the robot's or the car's rotation when the hero gets out
    Vec3 heading;    // the way the hero must face then
  };
  // With no pitch, a yaw turns forward into (sin yaw, 0, cos yaw): 90 gives (1, 0, 0) and 225
  // gives -0.7071 on both axes. The climb of 80 degrees shortens the flat part but leaves its
  // direction alone, so the steep case expects the same heading as a level flight.
  const Case cases[] = {
      {"flown east", true, Vec3(0, 90, 0), Vec3(1, 0, 0)},
      {"flown south-west climbing steeply", true, Vec3(-80, 225, 0), Vec3(-0.7071f, 0, -0.7071f)},
      {"driven north-west", false, Vec3(0, -45, 0), Vec3(-0.7071f, 0, 0.7071f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a fresh world. The fixture has already set one up before the body runs, so it
    // is torn down first, and Build and FollowRig then replace the pointers into the old world.
    TearDown();
    SetUp();
    Build();
    FollowRig();
    // The hero turned to a blow behind him and the player dragged the view aside.
    hero->transform()->SetRotation(vz::QuatFromEuler(Vec3(0, 180, 0)));
    // Away from the rest angles on both axes, so a camera that merely kept its old view would fail
    // the checks below.
    orbit->euler = Vec3(30, 40, 0);
    Frames(2);
    if (c.flies) {
      tr->flySetting();
      Seconds(0.3);
      ASSERT_TRUE(tr->flying);
      // No frame runs between this and walkSetting, so the flight has no chance to turn the robot
      // before its heading is taken.
      robo->transform()->SetRotation(vz::QuatFromEuler(c.formEuler));
      tr->walkSetting();
      Seconds(0.3);
      ASSERT_FALSE(tr->flying);
    } else {
      tr->showDriveButton(car);
      tr->sitInVehicle();
      Frames(1);
      ASSERT_TRUE(tr->driving);
      car->transform()->SetRotation(vz::QuatFromEuler(c.formEuler));
      tr->getOutOfVehicle();
      Frames(2);
    }
    Vec3 facing = FlatDir(hero->transform()->forward());
    // A dot product above 0.99 allows about 8 degrees of error.
    EXPECT_GT(glm::dot(facing, c.heading), 0.99f) << "faces " << facing.x << " " << facing.z;
    EXPECT_GT(glm::dot(FlatDir(lens->forward()), facing), 0.99f) << "the camera looks the way the hero faces";
    // The mount's parent is the pivot that carries the pitch. DeltaAngle gives a signed
    // difference, so an angle stored as 359 would read as -1 and not as far off.
    EXPECT_NEAR(vz::DeltaAngle(0, lens->parent()->localEulerAngles().x), 14, 0.5f) << "at the rest pitch";
    // This runs from the camera to the hero, so it matches his facing only when the camera is at
    // his back.
    Vec3 behind = hero->transform()->position() - lens->position();
    EXPECT_GT(glm::dot(FlatDir(behind), facing), 0.99f) << "the camera stands behind him";
  }
}

TEST_F(FormsTest, TheHeroStepsOutBesideTheCarAndNeverIntoABuilding) {
  Build();
  // In the open the point is 6 along x and 1 along z from the car, and the second argument
  // replaces the height.
  EXPECT_EQ(Tranformation::ExitPoint(Vec3(100, 0, 0), 0.2f), Vec3(106, 0.2f, 1));
  // The wall covers x from -96 to -92. The usual point for a car at -100 is x = -94, in the middle
  // of it, so the other side at -106 has to be taken.
  GameObject* wall = Make("Wall", Vec3(-94, 5, 0));
  wall->layer = vz::Layers::NameToLayer("Building");
  wall->AddComponent<vz::BoxCollider>()->size = Vec3(4, 10, 40);
  // Gives physics a step to take in the new box before ExitPoint looks for it.
  Frames(1);
  EXPECT_EQ(Tranformation::ExitPoint(Vec3(-100, 0, 0), 0), Vec3(-106, 0, 1));
}

TEST_F(FormsTest, TheFlyingFormAppearsInClearAirInSightOfTheHero) {
  Build();
  Vec3 p;
  ASSERT_TRUE(Tranformation::LaunchPoint(Vec3(0, 0, 0), 1.2f, p));
  EXPECT_EQ(p, Vec3(0, 10, 0)) << "in the open: 10 above the hero";
  // A building east of x = 2 (10 high, with its roof slab on top): the hero at its wall after a rope.
  Building(Vec3(7, 5, 0), Vec3(10, 10, 40));
  Building(Vec3(7, 10.15f, 0), Vec3(8.8f, 0.3f, 38.8f))->name = "Roof";
  // Across the street, behind the hero: a wall he must not be lifted through.
  Building(Vec3(-9, 5, 0), Vec3(10, 10, 40));
  Frames(1);
  // The two buildings leave a street from x = -4 to 2. At x = 1.5 the hero is half a unit from the
  // east wall, so the point straight above him is too close to it and the launch has to move west.
  ASSERT_TRUE(Tranformation::LaunchPoint(Vec3(1.5f, 0, 0), 1.2f, p));
  // Tested with a sphere of 1.7, wider than the 1.2 asked for, so the point must leave some room
  // to spare. Together with the two checks below it has to lie between x = -2.3 and 0.3.
  EXPECT_FALSE(vz::kits::SphereBlocked(p, 1.7f, vz::LayerMask::GetMask({"Building"}).value)) << p.x << " " << p.y;
  EXPECT_GT(p.x, -4 + 1.7f) << "in the street, not over the roof across it";
  EXPECT_LT(p.x, 2 - 1.7f) << "clear of the wall and its roof";
  // The point may be lower than the usual 10, but not down at the hero's own height.
  EXPECT_GE(p.y, 4.0f);
  // Walled in on every side under a low ceiling: no place.
  Building(Vec3(1.5f, 3.2f, 0), Vec3(3, 0.4f, 3));
  // The slab above has its underside at 3.0, and these two walls leave z from -1.5 to 1.5 free.
  Building(Vec3(1.5f, 1.5f, 1.6f), Vec3(3, 3, 0.2f));
  Building(Vec3(1.5f, 1.5f, -1.6f), Vec3(3, 3, 0.2f));
  Frames(1);
  EXPECT_FALSE(Tranformation::LaunchPoint(Vec3(1.5f, 0, 0), 1.2f, p));
}

TEST_F(FormsTest, AFlyPressWithNoRoomIsRefusedVisiblyAndNothingMoves) {
  Build();
  GameObject* hint = Make("NoRoom");
  // Hidden at first, so that seeing it active later proves the refusal switched it on.
  hint->SetActive(false);
  tr->noRoomHint = hint;
  // A shaft just wide enough for the hero.
  for (Vec3 c : {Vec3(1.5f, 10, 0), Vec3(-1.5f, 10, 0), Vec3(0, 10, 1.5f), Vec3(0, 10, -1.5f)})
    Building(c, c.x != 0 ? Vec3(1, 20, 4) : Vec3(4, 20, 1));
  // The four walls leave a shaft 2 wide and 20 high; this slab closes it from 5.75 up, below the
  // usual launch height of 10.
  Building(Vec3(0, 6, 0), Vec3(4, 0.5f, 4));
  Frames(1);
  Vec3 before = hero->transform()->position();
  tr->flySetting();
  Seconds(0.5);
  EXPECT_FALSE(tr->flying);
  EXPECT_TRUE(hero->activeSelf());
  EXPECT_FALSE(robo->activeSelf());
  // Compared exactly: a refused press may not nudge the hero at all in the half second that
  // follows.
  EXPECT_EQ(hero->transform()->position(), before);
  EXPECT_TRUE(fly->activeSelf());
  EXPECT_EQ(Rendering(), std::vector<std::string>{"CameraRig"});
  EXPECT_TRUE(hint->activeSelf()) << "the refusal shows";
  EXPECT_TRUE(vz::logsink::Contains("no room to fly here"));
  // The hint has to be up half a second after the press and gone by two and a half.
  Seconds(2);
  EXPECT_FALSE(hint->activeSelf()) << "for a moment";
}

TEST_F(FormsTest, ACarThatGoesWhileDrivenLetsTheHeroOut) {
  Build();
  tr->showDriveButton(car);
  tr->sitInVehicle();
  Frames(1);
  ASSERT_TRUE(tr->driving);
  // Nobody calls getOutOfVehicle here; the switcher must notice by itself in the next frames that
  // its car is gone.
  car->SetActive(false);  // an escaped chase car is hidden
  Frames(2);
  EXPECT_FALSE(tr->driving);
  EXPECT_TRUE(hero->activeSelf());
  EXPECT_EQ(Rendering(), std::vector<std::string>{"CameraRig"});
  tr->showDriveButton(car);
  tr->sitInVehicle();  // a hidden car is not offered
  EXPECT_FALSE(tr->driving);
  car->SetActive(true);
  // No new offer is needed: the car remembered from the last showDriveButton becomes drivable once
  // it is active again.
  tr->sitInVehicle();
  Frames(1);
  ASSERT_TRUE(tr->driving);
  // From here on the local pointer must not be used. The switcher has to cope with a car that no
  // longer exists, not just a hidden one.
  vz::Destroy(car);
  Frames(2);
  EXPECT_FALSE(tr->driving);
  EXPECT_TRUE(hero->activeSelf());
}

TEST_F(FormsTest, TheLeaveButtonShowsOnlyBelowSpeedTen) {
  Build();
  tr->showDriveButton(car);
  tr->sitInVehicle();
  auto* kit = car->GetComponent<vz::CarControllerC>();
  struct Case {
    float speed;
    bool shown;
  };
  // The limit itself already hides the button: 9.9 shows it, 10.0 does not. The last case checks
  // that it comes back when the car stops.
  for (Case c : {Case{9.9f, true}, Case{10.0f, false}, Case{40.0f, false}, Case{0.0f, true}}) {
    kit->speed = c.speed;
    // Called by hand, with no frame in between, so the speed just written is what the switcher
    // reads and the kit cannot work out a new one first.
    tr->Update();
    EXPECT_EQ(leave->activeSelf(), c.shown) << c.speed;
    EXPECT_FALSE(drive->activeSelf());
  }
}

TEST_F(FormsTest, DriveShowsOnlyWhileInAVehicleZone) {
  Build();
  EXPECT_FALSE(drive->activeSelf());
  tr->showDriveButton(car);
  EXPECT_TRUE(drive->activeSelf());
  EXPECT_FALSE(leave->activeSelf());
  // Hides the button only; the offered car stays stored.
  tr->hideDriveButton();
  EXPECT_FALSE(drive->activeSelf());
  EXPECT_EQ(tr->vehicle.get(), car);  // remembered
}

TEST_F(FormsTest, AMissingDrivingCameraOrCarIsLoggedAndTheHeroStaysOnFoot) {
  Build(false);
  tr->showDriveButton(car);
  tr->sitInVehicle();
  Frames(1);
  EXPECT_FALSE(tr->driving);
  EXPECT_TRUE(hero->activeSelf());
  // The refusal must come before the car is handed over, or the kit would run with nobody at the
  // wheel.
  EXPECT_FALSE(car->GetComponent<vz::CarControllerC>()->enabled());
  EXPECT_TRUE(vz::logsink::Contains("no driving camera assigned: the car stays parked"));
  // An ordinary object without a car kit, so there is nothing to drive even though something was
  // offered.
  GameObject* plain = Make("Crate");
  tr->showDriveButton(plain);
  tr->sitInVehicle();
  EXPECT_FALSE(tr->driving);
  EXPECT_TRUE(vz::logsink::Contains("no drivable car offered"));
}

TEST_F(FormsTest, AWheellessCarCannotBeDriven) {
  Build();
  // The last argument leaves out the wheel colliders; everything else about the car is normal, so
  // the refusal can only come from them.
  GameObject* wreck = Car("Wreck", Vec3(-10, 0, 0), nullptr, false);
  Frames(1);
  tr->showDriveButton(wreck);
  tr->sitInVehicle();
  EXPECT_FALSE(tr->driving);
  EXPECT_TRUE(hero->activeSelf());
  EXPECT_TRUE(vz::logsink::Contains("Car Wreck lacks some of its four wheel colliders: it stays parked"));
}

TEST_F(FormsTest, FreezeLocksTheFlyingFormAndUnfreezeReleasesIt) {
  Build();
  tr->flySetting();
  Seconds(3.5);  // past the 3 s brake of becoming the form
  auto* rb = robo->GetComponent<vz::Rigidbody>();
  EXPECT_EQ(rb->constraints, vz::RigidbodyConstraints::None) << tr->flying;
  tr->freeze();
  EXPECT_EQ(rb->constraints, vz::RigidbodyConstraints::FreezeAll);
  Frames(1);
  Vec3 at = robo->transform()->position();
  Seconds(1);
  // Frozen for a full second; the small tolerance is for the physics step.
  EXPECT_NEAR(glm::length(robo->transform()->position() - at), 0, 0.05f);
  tr->unFreeze();
  EXPECT_EQ(rb->constraints, vz::RigidbodyConstraints::None);
  Seconds(1);
  EXPECT_GT(glm::length(robo->transform()->position() - at), 5.0f);  // flies on at cruise speed
}

TEST_F(FormsTest, ABrakePressedTwiceReleasesThreeSecondsAfterTheFirst) {
  Build();
  tr->flySetting();
  // Waits out the brake that comes with taking the form, so that the one pressed below is the
  // first to count.
  Seconds(3.5);
  auto* pc = robo->GetComponent<PlayerControllers>();
  auto* rb = robo->GetComponent<vz::Rigidbody>();
  pc->brake();
  Seconds(1);
  pc->brake();
  // Now 2.9 s after the first press and 1.9 s after the second. The body is still frozen here and
  // free at 3.1 s; a second press that restarted the time would hold it until 4 s.
  Seconds(1.9);
  EXPECT_EQ(rb->constraints, vz::RigidbodyConstraints::FreezeAll);
  Seconds(0.2);
  EXPECT_EQ(rb->constraints, vz::RigidbodyConstraints::None);
}

TEST_F(FormsTest, LandingOnARoofHandsBackToTheWalkingHeroOnTheRoof) {
  Build();
  GameObject* roof = Make("Roof", Vec3(40, 20, 0));
  auto* rc = roof->AddComponent<vz::BoxCollider>();
  rc->size = Vec3(10, 0.3f, 10);
  manager->transform();
  // Passes what the robot runs into on to the game manager, which is how the landing reaches the
  // switcher.
  robo->AddComponent<Manager>()->gameManager = manager;
  tr->flySetting();
  Seconds(3.5);
  robo->transform()->SetPosition(Vec3(40, 20.6f, 0));
  // The brake has run out by now, so the body is free to move. It starts less than half a unit
  // above the roof's top at 20.15 and drops onto it.
  robo->GetComponent<vz::Rigidbody>()->SetVelocity(Vec3(0, -10, 0));
  Seconds(0.5);
  EXPECT_FALSE(tr->flying);
  EXPECT_TRUE(hero->activeSelf());
  EXPECT_NEAR(hero->transform()->position().x, 40, 2.0f);
  // The street is at 0, so this tells a hero put down on the roof from one returned to where he
  // took off.
  EXPECT_GT(hero->transform()->position().y, 19.0f);
}

}  // namespace
}  // namespace vehicles_test
