// The flying form's controller.
#include "game/vehicles/PlayerControllers.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/kits/KitPhysics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Screen.h"
#include "engine/reflect/Reflect.h"
#include "game/hero/BulletStatusC.h"
#include "game/base/Manager.h"
#include "game/vehicles/Tranformation.h"

// Flies the craft from tilt, touch or keys and lands it on roofs. Start caches the craft and lays
// out the touch areas, which Update then reads; without a craft, or while Active is off, Update
// does nothing. Each frame Update settles on one steering axis and one turn value, passes them to
// the craft, then sets the speed and checks the fire area. Touching a roof, as a zone or a solid
// slab, goes to Land, which hands over to the walking form through the game manager.
void PlayerControllers::Start() {
  flight = GetComponent<vz::FlightCraftC>();
  if (!View) View = vz::FindObjectOfType<vz::FlightCameraSwitchC>();
  // The screen in pixels; the rectangles use integer halves of it.
  int w = vz::platform::ScreenWidth(), h = vz::platform::ScreenHeight();
  controllerTouch = vz::kits::FlightTouchArea(0, 0, float(w / 2), float(h - 100));
  fireTouch = vz::kits::FlightTouchArea(float(w / 2 - 100), 0, float(w / 2 - 500), float(h - 500));
  switchTouch = vz::kits::FlightTouchArea(0, float(h - 100), float(w / 2), 100);
  sliceTouch = vz::kits::FlightTouchArea(0, 0, float(w / 2), 50);
  if (vz::FlightCraftC* f = flight.get()) directVelBack = f->DirectVelocity;
}

// No weapons, or a launch that gives no shot, ends here quietly. The "Bullet" tag is what makes
// city cars take the shot as a hit.
void PlayerControllers::Launch() {
  auto* weapons = GetComponent<vz::FlightWeaponsC>();
  vz::GameObject* shot = weapons ? weapons->LaunchWeapon() : nullptr;
  if (!shot) return;
  shot->tag = "Bullet";
  if (auto* damage = shot->GetComponent<BulletStatusC>()) damage->Setting(0, 0, "Player", gameObject());
}

void PlayerControllers::Update() {
  vz::FlightCraftC* craft = flight.get();
  if (!craft || !Active) return;
  craft->SimpleControl = SimpleControl;
  if (vz::Input::GetButtonDown("Fire3")) SwitchWeapon();
  if (vz::Input::GetButton("Fire5") && allowFire) Launch();
  if (vz::Input::GetButtonDown("Brake")) brake();

  float s = AccelerationSensitivity;
  float turn = 0;
  vz::Vec2 axis(0);
  if (Acceleration) {
    craft->FixedX = false;
    craft->FixedY = false;
    craft->FixedZ = true;
    vz::Vec3 a = vz::Input::acceleration();
    turn = a.x * s;
    // The 0.3 puts the neutral pitch at a.y = -0.3. With s = 2 and a = (0.5, -0.1), turn is 1 and
    // the axis is (1, 0.2).
    axis = vz::Vec2(turn, s * (a.y + 0.3f) * 0.5f);
  } else {
    craft->FixedX = true;
    craft->FixedY = false;
    craft->FixedZ = true;
    vz::Vec2 v = controllerTouch.OnDragDirection(false);
    // A long drag steers no harder than a length of 1: (3, 4) becomes (0.6, 0.8), which with s = 1
    // gives the axis (0.42, -0.56) and turn 0.18.
    if (glm::length(v) > 1) v = glm::normalize(v);
    axis = vz::Vec2(v.x * s * 0.7f, v.y * s * -0.7f);
    turn = v.x * s * 0.3f;
  }
  if (keyboardSteering) {
    float h = vz::Input::GetAxis("Horizontal"), vtc = vz::Input::GetAxis("Vertical");
    // The keys replace the tilt or touch values only while one is pressed.
    if (h != 0 || vtc != 0) {
      // The keys hold the craft level unless they pitch it.
      craft->FixedX = vtc == 0;
      axis = vz::Vec2(h, -vtc);
      turn = h * 0.5f;
    }
  }
  craft->AxisControl(axis);
  craft->TurnControl(turn);
  lastAxis_ = axis;
  lastTurn_ = turn;
  // Called for the slideVal read on the next line; the direction it returns is not used.
  sliceTouch.OnDragDirection(false);
  craft->SpeedUp(sliceTouch.slideVal.x);
  if (fireTouch.OnTouchPress()) Launch();
}

void PlayerControllers::brake() { StartCoroutine(Brake(), "Brake"); }

vz::Coroutine PlayerControllers::Brake() {
  auto* rb = GetComponent<vz::Rigidbody>();
  if (rb) {
    rb->constraints = vz::RigidbodyConstraints::FreezeAll;
    rb->SetVelocity(vz::Vec3(0));
  }
  ++brakes_;
  co_await vz::Wait{3.0f};
  --brakes_;
  // Looked up again: the body may have gone during the 3 second wait.
  if (auto* body = GetComponent<vz::Rigidbody>()) body->constraints = vz::RigidbodyConstraints::None;
}

void PlayerControllers::SwitchWeapon() {
  if (auto* weapons = GetComponent<vz::FlightWeaponsC>()) weapons->SwitchWeapon();
}

void PlayerControllers::OnGUI() {
  if (!ShowHowto) return;
  using vz::ui::GUI;
  using vz::ui::Rect;
  if (GUI::Button(Rect(20, 150, 200, 40), std::string("Gyroscope ") + (Acceleration ? "True" : "False")))
    Acceleration = !Acceleration;
  // The button comes before the View test, so it is drawn even with no camera switch.
  if (GUI::Button(Rect(20, 200, 200, 40), "Change View") && View) View->SwitchCameras();
  if (GUI::Button(Rect(20, 250, 200, 40), "Change Weapons")) SwitchWeapon();
  if (GUI::Button(Rect(20, 300, 200, 40), std::string("Simple Control ") + (SimpleControl ? "True" : "False")))
    SimpleControl = !SimpleControl;
}

void PlayerControllers::Land(vz::GameObject* roof) {
  auto* m = GetComponent<Manager>();
  vz::GameObject* gm = m ? m->GameManagerObject() : nullptr;
  auto* forms = gm ? gm->GetComponent<Tranformation>() : nullptr;
  if (!forms) {
    vz::LogOnce("PlayerControllers.noForms", "Flying form: no Tranformation on the game manager: it does not land");
    return;
  }
  // Read before the forms change, so the landing point does not depend on what walkSetting does.
  vz::Vec3 at = roof->transform()->position();
  forms->walkSetting();
  forms->spawnWalkerAtPoint(at);
}

void PlayerControllers::OnTriggerEnter(vz::Collider& other) {
  vz::GameObject* o = vz::kits::ObjectOf(other);
  if (!o || o->name != "Roof") return;
  // Switching the zone off keeps it from landing the form again; its position can still be read.
  o->SetActive(false);
  Land(o);
}

// The district's roofs are solid slabs rather than zones: touching one lands the form the same way,
// and the slab stays for the hero to stand on.
void PlayerControllers::OnCollisionEnter(const vz::Collision& c) {
  vz::GameObject* o = vz::kits::ObjectOf(c);
  if (o && o->name == "Roof") Land(o);
}

VZ_REFLECT(PlayerControllers) {
  VZ_FIELD(flight);
  VZ_FIELD(View);
  VZ_FIELD(allowFire);
  VZ_FIELD(Active);
  VZ_FIELD(SimpleControl);
  VZ_FIELD(Acceleration);
  VZ_FIELD(AccelerationSensitivity);
  VZ_FIELD(directVelBack);
  VZ_FIELD(ShowHowto);
  VZ_FIELD(keyboardSteering);
  t.Op("brake", &PlayerControllers::brake);
  t.Op("SwitchWeapon", &PlayerControllers::SwitchWeapon);
}
