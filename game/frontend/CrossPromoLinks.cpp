// The promotion button's link, wired once however often the button is shown.
#include "game/frontend/CrossPromoLinks.h"

#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "engine/platform/Url.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Button.h"

VZ_ENUM(CrossPromoLinks::Games, {{"Game1", CrossPromoLinks::Games::Game1},
                                 {"Game2", CrossPromoLinks::Games::Game2},
                                 {"Game3", CrossPromoLinks::Games::Game3},
                                 {"Game4", CrossPromoLinks::Games::Game4},
                                 {"Game5", CrossPromoLinks::Games::Game5}});

std::string CrossPromoLinks::SettingFor(Games g) { return "promo.game" + std::to_string(int(g) + 1); }

void CrossPromoLinks::OnEnable() {
  btn = GetComponent<vz::ui::Button>();
  url = vz::platform::Settings::Get(SettingFor(gamename), "");
  // The cycle shows and hides the button every few seconds: one listener for its whole life, so a
  // click opens the page once.
  if (auto* b = btn.get(); b && !listening_) {
    vz::Ref<CrossPromoLinks> self(this);
    b->AddListener([self] {
      if (CrossPromoLinks* c = self.get()) c->OpenGame();
    });
    listening_ = true;
  }
}

void CrossPromoLinks::OpenGame() {
  if (url.empty()) {
    vz::LogWarning("CrossPromoLinks: no store link set for ", SettingFor(gamename));
    return;
  }
  vz::platform::OpenURL(url);
}

VZ_REFLECT(CrossPromoLinks) {
  VZ_FIELD(gamename);
  VZ_FIELD(btn);
  VZ_FIELD(url);
  t.Op("OpenGame", &CrossPromoLinks::OpenGame);
}
