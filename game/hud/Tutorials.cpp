// Tutorial pages. The first step already stores "Tutorial" = 0, so a tutorial left half-way is not
// shown again.
#include "game/hud/Tutorials.h"

#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"
#include "engine/reflect/Reflect.h"
#include "game/base/MissionEvents.h"

VZ_REFLECT(Tutorials) {
  VZ_FIELD(tutorialPanel);
  VZ_FIELD(panel);
  VZ_FIELD(moverope);
  VZ_FIELD(info);
  VZ_FIELD(health);
  VZ_FIELD(pause);
  VZ_FIELD(SkipButton);
  VZ_FIELD(progress);
  t.Op("tutorialOk", &Tutorials::tutorialOk);
  t.Op("Skip", &Tutorials::Skip);
}

namespace {
void SetActive(const vz::Ref<vz::GameObject>& go, bool on) {
  if (vz::GameObject* g = go.get()) g->SetActive(on);
}
}  // namespace

int Tutorials::pageCount() const { return tutorialPanel ? tutorialPanel->transform()->childCount() : 0; }

vz::GameObject* Tutorials::Page(int i) const {
  vz::Transform* t = tutorialPanel ? tutorialPanel->transform()->GetChild(i) : nullptr;
  return t ? t->gameObject() : nullptr;
}

// A control picture switched off must neither draw nor take touches, icons on it included.
void Tutorials::ControlsOn(bool on) {
  if (!on) {
    for (const vz::Ref<vz::ui::Image>* img : {&moverope, &info, &health, &pause}) {
      vz::ui::Image* image = img->get();
      if (!image) continue;
      for (vz::ui::Graphic* g : image->gameObject()->GetComponentsInChildren<vz::ui::Graphic>(true))
        if (g->enabled()) {
          g->SetEnabled(false);
          switchedOff_.emplace_back(g);
        }
    }
    return;
  }
  for (auto& g : switchedOff_)
    if (g) g->SetEnabled(true);
  switchedOff_.clear();
}

void Tutorials::StartMission() {
  ended_ = true;
  MissionEvents* qm = MissionEvents::On(gameObject());
  if (!qm) qm = MissionEvents::Find();
  if (qm) qm->StartMission(vz::PrefStore::GetInt("Quest"));
  else vz::LogOnce("Tutorials.noController", "Tutorials: no QuestManager in the scene: no mission starts");
}

void Tutorials::FindDefaults() {
  vz::World* w = vz::World::Current();
  if (!w) return;
  if (!tutorialPanel) tutorialPanel = w->FindAny(kDefaultPanel);
  if (!SkipButton) SkipButton = w->FindAny(kDefaultSkip);
}

void Tutorials::tutorialOk() {
  // Once the mission runs, a late page call (the hero's attack, a double tap) must not start it again.
  if (ended_) return;
  // The attack page turns itself a moment after the first punch; a NEXT pressed before that already
  // turned it, and the late turn would skip the page after it.
  CancelInvoke("tutorialOk");
  FindDefaults();
  vz::PrefStore::SetInt("Tutorial", 0);
  SetActive(panel, false);
  ControlsOn(false);
  if (progress >= pageCount()) {
    SetActive(tutorialPanel, false);
    // The skip button only makes sense beside a page; left on screen it would restart the mission.
    SetActive(SkipButton, false);
    // Controls come back before the mission starts, so its intro can hide them again.
    SetActive(panel, true);
    ControlsOn(true);
    StartMission();
    return;
  }
  SetActive(tutorialPanel, true);
  SetActive(SkipButton, true);
  if (vz::GameObject* page = Page(progress)) page->SetActive(true);
  if (progress > 0)
    if (vz::GameObject* prev = Page(progress - 1)) prev->SetActive(false);
  progress += 1;
}

void Tutorials::Skip() {
  if (ended_) return;
  FindDefaults();
  SetActive(SkipButton, false);
  SetActive(tutorialPanel, false);
  progress = 1;
  SetActive(panel, true);
  ControlsOn(true);
  vz::PrefStore::SetInt("Tutorial", 0);
  StartMission();
}
