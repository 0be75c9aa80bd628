// The loadout screen: panels, choice of head item, outfit and gadget on a turning preview hero, locks
// from the stored unlocks, the coin balance, unlock everything for coins, free coins, Play.
//
// The choice travels into play in the class-wide fields below (process lifetime, never stored); what is
// unlocked lives in the store ("PlayerTypeObjects", "HeadObjects", "WeaponsObjects", "UnlockedObjects").
// Content: content/scenes/InAppPurchase.json (written by tools/content/loadout.py).
#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/World.h"
#include "engine/platform/DateTime.h"

namespace vz::ui {
class Text;
class Button;
}  // namespace vz::ui

class ChangeGadgets : public vz::Component {
 public:
  // ---- the choice, class-wide ----
  static inline std::string weapon = "Shield";
  static inline int WeaponCount = 0;
  static inline int HeadCount = 0;
  static inline int ClothsCount = 0;
  static inline bool glasssss = false;
  static inline bool swordcheck = false;
  static inline bool headpannel = false;
  static inline bool waeaponepannel = false;
  static inline vz::platform::DateTime nexttade{};

  // The gadget names by loadout index: "Shield", "Claws", "Hammer", "Web", "Sword".
  static const std::vector<std::string>& GadgetNames();
  // The stored index made safe for a list of `count` entries: a value outside it is logged and 0.
  static int SafeIndex(int value, int count, const char* what);

  // ---- content ----
  vz::Ref<vz::GameObject> unlock;
  vz::Asset<vz::AudioClip> sound_touch;
  vz::Ref<vz::GameObject> glass, Bag, Crown;
  vz::Ref<vz::GameObject> shield, sword, map, knife, hammer;
  bool hy = false, by = false;
  vz::Ref<vz::ui::Text> coinstimer;
  vz::Ref<vz::GameObject> CoinButton;
  vz::Ref<vz::ui::Text> ScoreTxt, score, score1;
  vz::Ref<vz::GameObject> shop, buyPopup, unlockAllbtn;
  vz::Ref<vz::GameObject> MainCanvas, Player;
  vz::Ref<vz::GameObject> PlayerTypePanel, HeadPanel, ClothPanel, WeaponPanel;
  std::vector<vz::Ref<vz::GameObject>> PlayerTypeObjects, HeadObjects, ClothesObjects, WeaponsObjects;
  std::vector<vz::Ref<vz::GameObject>> Locked_PlayerTypeObjects, Locked_HeadObjects, Locked_ClothesObjects, Locked_WeaponsObjects;
  std::vector<vz::Ref<vz::GameObject>> UnlockedObjects_Images;

  static constexpr int kUnlockAllPrice = 5000;

  void OnEnable() override;
  void Update() override;

  // ---- button operations ----
  void AllPanels_Off();
  void PlayerTypePanel_On();
  void HeadPanel_On();
  void WeaponPanel_On();
  void Head_Change(int Number);
  void Cloths_Change(int Number);
  void Weapon_Change(int Number);
  void headagain();
  void glasses();
  void Bags();
  void crown();
  void Shieldchange();
  void swordchange();
  void hammerchange();
  void knifechange();
  void mapchange();
  void unweapone();
  void showunlock();
  void hideunlock();
  void unlockAllShop();
  void UnlockAll();
  void hideBuyPopup();
  void hideShop();
  void Reset();
  void freeCoin();
  // Asks the ad manager for a rewarded video; its pay-out comes back as a free-coin credit next frame.
  void WatchFreeCoinVideo();
  void playlevel();
  void Play_ButtonClickSound();
  void SendActionButtonPressedEvent(const std::string& buttonName);

 private:
  bool started_ = false;
  void ShowLocks(const std::vector<vz::Ref<vz::GameObject>>& locks, const char* key);
  void HandItem(vz::GameObject* shown);
  void SetCoinButton(bool on);
  void ShowBalance();
};
