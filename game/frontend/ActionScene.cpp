// Story actors' reactions.
#include "game/frontend/ActionScene.h"

#include "engine/anim/Animation.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Reflect.h"
#include "game/frontend/StoryScene.h"

// The object's name picks the reaction and also serves as its state. An "ELEPHANT" is moved along
// x every frame until its controller hits something; the hit renames it "expired", which stops
// Update from moving it. A "Robot" reacts to trigger volumes instead.
void ActionScene::Update() {
  if (gameObject()->name != "ELEPHANT") return;
  if (auto* cc = GetComponent<vz::CharacterController>()) cc->Move({0.1f, 0, 0});
}

void ActionScene::OnControllerColliderHit(const vz::ControllerColliderHit& hit) {
  const std::string n = gameObject()->name;
  // "expired" still passes, so later hits start the clip again and can still push a "HitCar".
  if (n != "ELEPHANT" && n != "expired") return;
  if (auto* a = GetComponent<vz::Animation>()) a->CrossFadeClip("TuskComboAttack");
  gameObject()->name = "expired";
  vz::GameObject* other = hit.gameObject;
  if (other && other->name == "HitCar")
    if (auto* rb = other->GetComponent<vz::Rigidbody>()) rb->AddForce(transform()->forward() * 400.0f);
}

void ActionScene::OnTriggerEnter(vz::Collider& other) {
  if (other.gameObject()->name != "Trigger" || gameObject()->name != "Robot") return;
  // Without a Controller or its StoryScene, only the clip changes.
  if (auto* c = Controller.get())
    if (auto* story = c->GetComponent<StoryScene>()) story->allow = false;
  if (auto* a = GetComponent<vz::Animation>()) a->CrossFadeClip("gun idle");
}

VZ_REFLECT(ActionScene) { VZ_FIELD(Controller); }
