// The main menu's back key and more-games link.
#include "game/frontend/MainMenu.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Settings.h"
#include "engine/platform/Url.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"

namespace {
// On screen: active, and its canvas (when it is one) drawn.
bool Open(const vz::GameObject* go) {
  if (!go || !go->activeInHierarchy()) return false;
  const auto* c = go->GetComponent<vz::ui::Canvas>();
  return !c || c->enabled();
}
}  // namespace

void MainMenu::Update() {
  if (vz::Input::GetKeyDown(vz::KeyCode::Escape)) Back();
}

void MainMenu::Back() {
  vz::GameObject* leave = preCloseMenu.get();
  if (leave && leave->activeSelf()) {
    leave->SetActive(false);
    return;
  }
  for (const MenuBackPanel& p : backPanels) {
    if (!Open(p.panel.get())) continue;
    // The panel on top keeps the key while its button is away (a panel may hide it for a moment).
    if (vz::ui::Button* b = p.close.get(); b && b->gameObject()->activeInHierarchy() && b->interactable) b->Click();
    return;
  }
  // Only over the menu itself: not behind the logo, the loading bar, the privacy panel or the story.
  if (!leave) return;
  vz::Transform* parent = leave->transform()->parent();
  if (parent && !parent->gameObject()->activeInHierarchy()) return;
  leave->SetActive(true);
}

void MainMenu::MoreGames() {
  std::string page = vz::platform::Settings::Get("store.developerPage");
  if (page.empty()) page = "market://search?q=pub:Vadazu";
  vz::platform::OpenURL(page);
}

VZ_REFLECT(MenuBackPanel) {
  VZ_FIELD(panel);
  VZ_FIELD(close);
}

VZ_REFLECT(MainMenu) {
  VZ_FIELD(preCloseMenu);
  VZ_FIELD(backPanels);
  t.Op("Back", &MainMenu::Back);
  t.Op("MoreGames", &MainMenu::MoreGames);
}
