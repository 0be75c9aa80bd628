// Celebration camera orbit.
#include "game/missions/QuestProgress.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"
#include "game/base/MissionEvents.h"

// Runs a camera shot that circles the hero. EnableRotateCamera finds the hero, places the camera
// and sets allowRotate; Update then turns it each frame until DisableRotateCamera clears the flag.
// Start has to run first for rotatePoint to count, because LookPoint reads only the model_ it
// caches.
VZ_REFLECT(QuestProgress) {
  VZ_FIELD(player);
  VZ_FIELD(rotatePoint);
  VZ_FIELD(rotationCam);
  VZ_FIELD(allowRotate);
  VZ_FIELD(startOffset);
  VZ_FIELD(degreesPerSecond);
  VZ_FIELD(lookHeight);
  t.Op("EnableRotateCamera", &QuestProgress::EnableRotateCamera);
  t.Op("DisableRotateCamera", &QuestProgress::DisableRotateCamera);
}

void QuestProgress::Start() {
  vz::Time::timeScale = 1.0f;
  model_ = rotatePoint ? rotatePoint->gameObject() : nullptr;
}

void QuestProgress::EnableRotateCamera() {
  // Content may leave the hero to the mission controller: its active hero, looked at chest-high.
  if (!player)
    if (MissionEvents* qm = MissionEvents::Find()) player = qm->ActiveHero();
  if (!rotationCam) {
    vz::LogOnce("QuestProgress.noCam", "QuestProgress: no rotationCam: the celebration shot is skipped");
    return;
  }
  rotationCam->SetActive(true);
  // The hero has walked since the content placed the camera; start the orbit next to the hero.
  if (vz::GameObject* p = player.get(); p && startOffset != vz::Vec3(0)) {
    vz::Transform* hero = p->transform();
    // The hero's rotation turns the offset into world axes: the default (0, 2, 5) puts the camera
    // 2 up and 5 along the hero's own z, whichever way the hero faces.
    rotationCam->transform()->SetPosition(hero->position() + hero->rotation() * startOffset);
    rotationCam->transform()->LookAt(LookPoint());
  }
  allowRotate = true;
}

void QuestProgress::DisableRotateCamera() {
  if (rotationCam) rotationCam->SetActive(false);
  allowRotate = false;
}

vz::Vec3 QuestProgress::LookPoint() const {
  // The model's position is used as it is; lookHeight is added only for the player fallback.
  if (vz::GameObject* m = model_.get()) return m->transform()->position();
  vz::GameObject* p = player.get();
  return p ? p->transform()->position() + vz::Vec3(0, lookHeight, 0) : vz::Vec3(0);
}

void QuestProgress::Update() {
  if (!allowRotate || !rotationCam) return;
  rotationCam->SetActive(true);
  vz::Transform* cam = rotationCam->transform();
  if (model_ || player) cam->LookAt(LookPoint());
  // Scaling by deltaTime keeps the speed independent of frame rate: at 50 degrees per second a
  // full circle takes 7.2 seconds.
  if (vz::GameObject* p = player.get())
    cam->RotateAround(p->transform()->position(), vz::Vec3(0, 1, 0), degreesPerSecond * vz::Time::deltaTime);
}
