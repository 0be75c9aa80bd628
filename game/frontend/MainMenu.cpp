// The main menu's back key and more-games link.
#include "game/frontend/MainMenu.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Settings.h"
#include "engine/platform/Url.h"
#include "engine/reflect/Reflect.h"

void MainMenu::Update() {
  if (!vz::Input::GetKeyDown(vz::KeyCode::Escape)) return;
  if (auto* m = preCloseMenu.get()) m->SetActive(!m->activeSelf());
}

void MainMenu::MoreGames() {
  std::string page = vz::platform::Settings::Get("store.developerPage");
  if (page.empty()) page = "market://search?q=pub:Vadazu";
  vz::platform::OpenURL(page);
}

VZ_REFLECT(MainMenu) {
  VZ_FIELD(preCloseMenu);
  t.Op("MoreGames", &MainMenu::MoreGames);
}
