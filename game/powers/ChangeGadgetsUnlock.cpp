// The unlock pop-up: one instance across scenes, filled into the mission controller's unlock call.
#include "game/powers/ChangeGadgetsUnlock.h"

#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Canvas.h"

// Keeps one pop-up alive across scenes and shows it for a few seconds when a mission unlocks
// something. The first copy to wake takes `instance` and survives scene loads; a later copy marks
// itself duplicate_ and destroys itself, and that flag keeps its other methods from acting.
// UnlockedObjects starts the Announce coroutine, which compares the level with the stored one to
// decide whether a picture is due.
void ChangeGadgetsUnlock::Awake() {
  if (ChangeGadgetsUnlock* other = instance.get(); other && other != this) {
    duplicate_ = true;
    vz::Destroy(gameObject());
    return;
  }
  instance = this;
  vz::DontDestroyOnLoad(gameObject());
}

// Only the first enable hides the canvas; a later one must not close an announcement in progress.
void ChangeGadgetsUnlock::OnEnable() {
  if (duplicate_ || enabledOnce_) return;
  enabledOnce_ = true;
  SetCanvas(false);
}

// A duplicate being destroyed must not clear the reference to the surviving pop-up.
void ChangeGadgetsUnlock::OnDestroy() {
  if (instance.get() == this) instance = nullptr;
}

void ChangeGadgetsUnlock::SetCanvas(bool on) {
  if (!MainCanvas) return;
  if (auto* c = MainCanvas->GetComponent<vz::ui::Canvas>()) c->SetEnabled(on);
}

void ChangeGadgetsUnlock::UnlockedObjects(int Number, int LevelNumber, int show) {
  if (duplicate_ || show == 0) return;
  number = Number;
  levelnumber = LevelNumber;
  StartCoroutine(Announce(Number, LevelNumber), "Announce");
}

vz::Coroutine ChangeGadgetsUnlock::Announce(int Number, int LevelNumber) {
  co_await vz::Wait{1.0f};
  SetCanvas(true);
  // With 3 stored, level 4 stores 4 and shows its picture; level 3 again skips this block, so no
  // picture or caption is switched on.
  if (vz::PrefStore::GetInt("UnlockedObjects", -1) < LevelNumber) {
    vz::PrefStore::SetInt("UnlockedObjects", LevelNumber);
    for (const auto& img : UnlockedObjects_Images)
      if (img) img->SetActive(false);
    // Number comes from the caller, so both its range and the slot are checked; the caption
    // appears even without a picture.
    if (Number >= 0 && Number < int(UnlockedObjects_Images.size()) && UnlockedObjects_Images[size_t(Number)])
      UnlockedObjects_Images[size_t(Number)]->SetActive(true);
    else
      vz::LogOnce(vz::Str("ChangeGadgetsUnlock.picture.", Number), "Unlock pop-up: no picture ", Number, " (",
                  UnlockedObjects_Images.size(), " listed)");
    if (UnlockedText) UnlockedText->SetActive(true);
    vz::Log("Unlock pop-up: level ", LevelNumber, " announced");
  }
  co_await vz::Wait{3.0f};
  SetCanvas(false);
  for (const auto& img : UnlockedObjects_Images)
    if (img) img->SetActive(false);
  if (UnlockedText) UnlockedText->SetActive(false);
}

namespace {
// The static reference would otherwise carry over from one world to the next.
const bool kInstanceReset = (vz::TypeRegistry::AddStaticReset([] { ChangeGadgetsUnlock::instance = nullptr; }), true);
}  // namespace

VZ_REFLECT(ChangeGadgetsUnlock) {
  VZ_FIELD(UnlockedObjects_Images);
  VZ_FIELD(UnlockedText);
  VZ_FIELD(MainCanvas);
  VZ_FIELD(number);
  VZ_FIELD(levelnumber);
}
