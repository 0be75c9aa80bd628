// The main menu's back key (toggles the close menu) and the more-games link.
#pragma once
#include "engine/core/World.h"

class MainMenu : public vz::Component {
 public:
  vz::Ref<vz::GameObject> preCloseMenu;

  void Update() override;
  // Opens the maker's page on the store (the setting "store.developerPage").
  void MoreGames();
};
