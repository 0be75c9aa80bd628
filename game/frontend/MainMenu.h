// The main menu's back key (closes the open panel, or toggles the leave-the-game panel) and the more-games link.
#pragma once
#include <vector>

#include "engine/core/World.h"

namespace vz::ui {
class Button;
}

// A panel the back key closes, and the button that closes it (pressed as a tap would).
struct MenuBackPanel {
  vz::Ref<vz::GameObject> panel;
  vz::Ref<vz::ui::Button> close;
};

class MainMenu : public vz::Component {
 public:
  vz::Ref<vz::GameObject> preCloseMenu;
  // Topmost first: the back key closes the first one open before it toggles preCloseMenu.
  std::vector<MenuBackPanel> backPanels;

  void Update() override;
  // What the back key does: preCloseMenu open closes; else the topmost open panel closes as its own
  // button does; else, with the menu on screen, preCloseMenu opens.
  void Back();
  // Opens the maker's page on the store (the setting "store.developerPage").
  void MoreGames();
};
