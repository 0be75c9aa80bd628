// The immediate-mode overlay of the alternate shooter controls: kills, score, armour and weapon while
// playing, and the pause and game-over screens.
#pragma once
#include <functional>
#include <string>

#include "engine/core/World.h"
#include "engine/ui/GUI.h"

class GameManager;

class GameUI : public vz::Component {
 public:
  static constexpr int kPlaying = 0, kGameOver = 1, kPaused = 2;

  vz::ui::GUISkin skin;  // used when any of its styles is set
  std::string Logo;      // picture name
  int Mode = kPlaying;
  // ---- found in the scene ----
  vz::Ref<GameManager> gameManager;
  vz::Ref<vz::Component> controls;  // the shooter controls (PlayerControllers)

  // What the overlay reads from the shooter controls and their weapon controller; empty until the
  // flight kit provides them (the armour and weapon lines are then left out). Reset with each world.
  struct WeaponView {
    std::string icon;  // picture name, "" for none
    bool infiniteAmmo = false;
    int ammo = 0;
    bool reloading = false;
    float reloadProgress = 0;  // 0..1
  };
  struct ShooterLink {
    std::function<vz::Component*()> findControls;  // default: the scene's PlayerControllers
    std::function<int(vz::Component* controls)> hitPoints;
    std::function<bool(vz::Component* controls, WeaponView& out)> weapon;  // false: no weapon
  };
  static ShooterLink& link();

  void Start() override;
  void Update() override;
  void OnGUI() override;

 private:
  bool SkinSet() const;
  void SetControlsActive(bool on);
  void DrawMenu(const char* title, float W, float H);
};
