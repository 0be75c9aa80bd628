// A promotion button: opens the store page of one of the five promoted games.
#pragma once
#include <string>

#include "engine/core/World.h"

namespace vz::ui {
class Button;
}

class CrossPromoLinks : public vz::Component {
 public:
  enum class Games { Game1, Game2, Game3, Game4, Game5 };
  Games gamename = Games::Game1;
  vz::Ref<vz::ui::Button> btn;
  // The chosen game's store link: the setting "promo.game1" ... "promo.game5".
  std::string url;

  static std::string SettingFor(Games g);

  void OnEnable() override;
  void OpenGame();

 private:
  bool listening_ = false;
};
