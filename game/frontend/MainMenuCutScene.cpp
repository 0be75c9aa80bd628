// The main menu's showcase.
#include "game/frontend/MainMenuCutScene.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"

// Orbits the camera around the model while Step, first run after 2 s and then every 3 s, shows the
// next gadget and plays the animation of the same index.
void MainMenuCutScene::Start() { InvokeRepeating("Step", 2, 3); }

void MainMenuCutScene::Step() {
  vz::Log("Showcase ", Count);
  // A negative Count stops the showcase here; Count % 5 could otherwise be negative and become a
  // huge index as size_t.
  if (Count < 0) return;
  if (Weapons.size() < 5 || Animation.size() < 5) {
    vz::LogOnce("showcase.lists", "Showcase: five gadgets and five animations are needed");
    return;
  }
  const size_t i = size_t(Count % 5);
  // All gadgets go off first, so only the chosen one is switched on, even in a list longer than
  // five.
  for (auto& w : Weapons)
    if (auto* go = w.get()) go->SetActive(false);
  if (auto* go = Weapons[i].get()) go->SetActive(true);
  // The Animator comes first; the legacy component under the model is used only when Anim is not
  // set.
  if (auto* a = Anim.get()) a->PlayState(Animation[i]);
  else if (auto* m = Model.get())
    if (auto* legacy = m->GetComponentInChildren<vz::Animation>()) legacy->CrossFadeClip(Animation[i]);
  Count++;
}

void MainMenuCutScene::Update() {
  vz::GameObject* cam = MainCamera.get();
  vz::GameObject* model = Model.get();
  if (!cam || !model) return;
  cam->SetActive(true);
  const vz::Vec3 centre = model->transform()->position();
  // Scaled by frame time: 30 degrees per second make a full turn in 12 s.
  cam->transform()->RotateAround(centre, {0, -1, 0}, orbitSpeed * vz::Time::deltaTime);
  cam->transform()->LookAt(centre + vz::Vec3(0, lookHeight, 0));
}

VZ_REFLECT(MainMenuCutScene) {
  VZ_FIELD(Count);
  VZ_FIELD(MainCamera);
  VZ_FIELD(Model);
  VZ_FIELD(Anim);
  VZ_FIELD(Animation);
  VZ_FIELD(Weapons);
  VZ_FIELD(orbitSpeed);
  VZ_FIELD(lookHeight);
  t.Op("Step", &MainMenuCutScene::Step);
}
