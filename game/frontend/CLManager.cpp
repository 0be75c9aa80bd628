// The level select.
#include "game/frontend/CLManager.h"

#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/soundimage.h"
#include "game/frontend/Adids.h"
#include "game/base/FreeCoins.h"
#include "game/services/MaxSDKManager.h"

using vz::PrefStore;

namespace {
// A button's marks are optional content: a missing one is simply not shown.
void ShowChild(vz::GameObject* button, const char* name, bool on) {
  if (vz::Transform* child = button->transform()->Find(name)) child->gameObject()->SetActive(on);
}
}  // namespace

void CLManager::Start() {
  if (auto* ads = MaxSDKManager::instance.get()) ads->hidebanner2();
  if (!audio) audio = vz::Ref<vz::AudioSource>(GetComponent<vz::AudioSource>());
  if (soundimage::ismute && audio) audio->mute = true;
  level = PrefStore::GetInt(levelKey);
  const int saved = PrefStore::GetInt("SavedQuest");
  vz::Transform* c = container.get();
  if (!c) {
    vz::LogError("Level select: no container of level buttons");
    return;
  }
  for (int i = 0; i < c->childCount(); ++i) {
    vz::GameObject* button = c->GetChild(i)->gameObject();
    auto* img = button->GetComponent<vz::ui::Image>();
    const bool open = saved >= i;
    if (img && open && i < int(levelIcons.size())) img->sprite = levelIcons[size_t(i)];
    if (img && !open) img->sprite = lockImage;
    // The level's number sits on an open button only; a locked one shows the lock alone.
    ShowChild(button, "Number", open);
    // Levels below the highest reached are behind the player (finished or skipped); the highest reached
    // is the one to play next.
    ShowChild(button, "Done", saved > i);
    ShowChild(button, "Next", saved == i);
  }
}

void CLManager::Update() {
  if (auto* t = ScoreTxt2.get()) t->text = std::to_string(freecoins::Balance());
}

void CLManager::setLevel(int selectedLevel) {
  const int saved = PrefStore::GetInt("SavedQuest");
  if (selectedLevel < 0 || saved < selectedLevel || totalLevels < selectedLevel) {
    vz::Log("Level select: level ", selectedLevel, " is locked");
    return;
  }
  PrefStore::SetInt(levelKey, selectedLevel);
  vz::SceneManager::LoadScene("Loading");
}

void CLManager::backscene() { vz::SceneManager::LoadScene("InAppPurchase"); }

void CLManager::Ratus() { Adids::OpenStorePage(); }

VZ_REFLECT(CLManager) {
  VZ_FIELD(level);
  VZ_FIELD(ScoreTxt2);
  VZ_FIELD(levelKey);
  VZ_FIELD(levelIcons);
  VZ_FIELD(container);
  VZ_FIELD(lockImage);
  VZ_FIELD(totalLevels);
  VZ_FIELD(audio);
  t.Op("setLevel", &CLManager::setLevel);
  t.Op("backscene", &CLManager::backscene);
  t.Op("Ratus", &CLManager::Ratus);
}
