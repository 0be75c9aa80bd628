// Mission intro shot.
#include "game/missions/CutsceneManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"

// StartCutscene puts the camera at the mission's start point and runs Play, which only keeps the
// time: it raises started, lowers it, then switches the object off. LateUpdate does the flying
// while started is true, re-aiming at the actor each frame and moving along the camera's own
// forward axis. Both find the shot through questNo.
VZ_REFLECT(CutsceneShot) {
  VZ_FIELD(actor);
  VZ_FIELD(initialPoint);
}

VZ_REFLECT(CutsceneManager) {
  VZ_FIELD(started);
  VZ_FIELD(speed);
  VZ_FIELD(stopDistance);
  VZ_FIELD(scene);
  VZ_FIELD(cutsceneLength);
  VZ_FIELD(questNo);
  t.Op("StartCutscene", &CutsceneManager::StartCutsceneFor);
}

const CutsceneShot* CutsceneManager::Shot() const {
  return questNo >= 0 && size_t(questNo) < scene.size() ? &scene[size_t(questNo)] : nullptr;
}

void CutsceneManager::StartCutscene(int quest, float time) {
  // Play ends by switching this object off, so a later shot has to switch it on again first.
  gameObject()->SetActive(true);
  questNo = quest;
  const CutsceneShot* shot = Shot();
  if (!shot || !shot->initialPoint || !shot->actor)
    vz::LogOnce(vz::Str("CutsceneManager.noShot.", quest), "CutsceneManager: no shot for mission ", quest,
                ": the camera holds still");
  if (shot && shot->initialPoint) {
    vz::Transform* p = shot->initialPoint->transform();
    transform()->SetPositionAndRotation(p->position(), p->rotation());
  }
  // A shot started again replaces the one still running, so its late hide cannot cut the new one.
  StopCoroutine("CutsceneManager.Play");
  StartCoroutine(Play(time), "CutsceneManager.Play");
}

vz::Coroutine CutsceneManager::Play(float time) {
  started = true;
  // A time of 4 gives 3.5 s of movement and hides the camera at 4.5 s; times under 0.5 are held at
  // no wait.
  co_await vz::Wait{std::max(0.0f, time - 0.5f)};
  started = false;
  co_await vz::Wait{1.0f};
  gameObject()->SetActive(false);
}

void CutsceneManager::LateUpdate() {
  if (!started) return;
  const CutsceneShot* shot = Shot();
  if (!shot || !shot->actor) return;
  const vz::Vec3 goal = shot->actor->transform()->position();
  transform()->LookAt(goal);
  // Caps the step: 2.6 units from the actor with a stopDistance of 2.5 leaves at most 0.1 to move,
  // and closer in leaves 0.
  float room = std::max(0.0f, vz::Distance(transform()->position(), goal) - stopDistance);
  transform()->Translate(vz::Vec3(0, 0, std::min(speed * vz::Time::deltaTime, room)), vz::Space::Self);
}
