// The loadout screen: start, each frame, panels, choosers, preview toggles, offer, free coins, Play.
#include "game/powers/ChangeGadgets.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/PrefStore.h"
#include "game/audio/AudioLinks.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/base/FreeCoins.h"
#include "game/base/Services.h"

using vz::GameObject;
using vz::PrefStore;

namespace {

// An unset reference is skipped, so content may leave out objects this screen can do without.
void SetActive(const vz::Ref<GameObject>& o, bool on) {
  if (o) o->SetActive(on);
}

void SetAll(const std::vector<vz::Ref<GameObject>>& list, bool on) {
  for (const auto& o : list) SetActive(o, on);
}

// Shows list[index] when it exists; an index outside the list shows nothing.
void ShowAt(const std::vector<vz::Ref<GameObject>>& list, int index) {
  if (index >= 0 && index < int(list.size())) SetActive(list[size_t(index)], true);
}

}  // namespace

// The order is a contract: Weapon_Change and WeaponCount index this table, and Weapon_Change tests
// for number 4, "Sword", directly.
const std::vector<std::string>& ChangeGadgets::GadgetNames() {
  static const std::vector<std::string> names = {"Shield", "Claws", "Hammer", "Web", "Sword"};
  return names;
}

// With five entries, 3 comes back as 3, while 7 or -1 gives 0. An empty list also gives 0, which
// is not a valid index there, so callers still have to check for emptiness before indexing. The
// log key holds the list name and the value, so each different bad value is reported once.
int ChangeGadgets::SafeIndex(int value, int count, const char* what) {
  if (value >= 0 && value < count) return value;
  vz::LogOnce(vz::Str("ChangeGadgets.index.", what, ".", value), "Loadout: ", what, " index ", value, " is not one of the ",
              count, " listed; the first is used");
  return 0;
}

// The set-up runs on the first enable only; started_ keeps a later disable and enable from
// repeating it. The stored defaults have to be written before ShowLocks reads them, and each list
// is switched off as a whole before the chosen entry is switched on.
void ChangeGadgets::OnEnable() {
  if (started_) return;
  started_ = true;
  // The mute setting is read through a link that may be null, and it is applied here once, not
  // followed each frame.
  if (bool* mute = audiolinks::soundimage_ismute.Get(); mute && *mute)
    if (auto* a = GetComponent<vz::AudioSource>()) a->mute = true;
  if (MainCanvas)
    if (auto* c = MainCanvas->GetComponent<vz::ui::Canvas>()) c->SetEnabled(true);
  SetActive(Player, true);

  // -1 means that no level has been announced yet, so even level 0 counts as new for the unlock
  // pop-up, which compares with "less than".
  if (!PrefStore::HasKey("UnlockedObjects")) PrefStore::SetInt("UnlockedObjects", -1);
  SetAll(UnlockedObjects_Images, false);
  // Index 0 is the highest open item at the start, so the first entry of each list is available
  // from the beginning.
  for (const char* key : {"PlayerTypeObjects", "HeadObjects", "WeaponsObjects"})
    if (!PrefStore::HasKey(key)) PrefStore::SetInt(key, 0);

  // All overlays go on first because ShowLocks only ever hides them.
  SetAll(Locked_PlayerTypeObjects, true);
  SetAll(Locked_HeadObjects, true);
  SetAll(Locked_WeaponsObjects, true);
  ShowLocks(Locked_PlayerTypeObjects, "PlayerTypeObjects");
  ShowLocks(Locked_HeadObjects, "HeadObjects");
  ShowLocks(Locked_WeaponsObjects, "WeaponsObjects");

  SetAll(HeadObjects, false);
  SetAll(WeaponsObjects, false);
  // A choice left from another build or a bad script must still dress the preview with something.
  HeadCount = SafeIndex(HeadCount, int(HeadObjects.size()), "head item");
  WeaponCount = SafeIndex(WeaponCount, int(WeaponsObjects.size()), "gadget");
  glasssss = !glasssss;
  // The direct index needs the emptiness check: SafeIndex returns 0 even for a list with no
  // entries.
  if (!HeadObjects.empty()) SetActive(HeadObjects[size_t(HeadCount)], glasssss);
  ShowAt(WeaponsObjects, WeaponCount);
  // With no outfits listed, the block is skipped and ClothsCount keeps its value instead of being
  // forced to 0.
  if (!ClothesObjects.empty()) {
    ClothsCount = SafeIndex(ClothsCount, int(ClothesObjects.size()), "outfit");
    SetAll(ClothesObjects, false);
    ShowAt(ClothesObjects, ClothsCount);
  }
  ShowBalance();
}

// The stored number is the highest open index, not a count: 2 with five overlays hides 0, 1 and 2
// and leaves 3 and 4 showing. A stored 9 stops at the end of the list.
void ChangeGadgets::ShowLocks(const std::vector<vz::Ref<GameObject>>& locks, const char* key) {
  // Hides the overlays 0..stored; a negative stored value unlocks nothing, a large one everything listed.
  int upTo = PrefStore::GetInt(key);
  if (upTo < 0)
    vz::LogOnce(vz::Str("ChangeGadgets.negative.", key), "Loadout: \"", key, "\" is ", upTo, ": only the first item is open");
  upTo = std::max(upTo, 0);
  for (int i = 0; i <= upTo && i < int(locks.size()); ++i) SetActive(locks[size_t(i)], false);
}

void ChangeGadgets::ShowBalance() {
  std::string coins = std::to_string(freecoins::Balance());
  if (score) score->text = coins;
  if (score1) score1->text = coins;
}

// The button stays visible and only stops reacting to presses.
void ChangeGadgets::SetCoinButton(bool on) {
  if (!CoinButton) return;
  if (auto* b = CoinButton->GetComponent<vz::ui::Button>()) b->interactable = on;
}

// Frame both advances the stored free-coin cycle and reports what changed, so it is called once
// per frame and its result is kept in v. The blocks run in order: a credit hides the timer, and if
// that same credit started the cool-down, the cooling block shows it again at once.
void ChangeGadgets::Update() {
  freecoins::View v = freecoins::Frame(vz::platform::Now());
  if (v.credited) {
    if (ScoreTxt) ScoreTxt->text = std::to_string(freecoins::Balance());
    if (coinstimer) coinstimer->gameObject()->SetActive(false);
    // watchtime is 1 only during a cool-down, when Firstdate holds its end; an unreadable date
    // leaves nexttade as it was.
    if (PrefStore::GetInt("watchtime") == 1)
      if (auto end = vz::platform::ParseDateTime(PrefStore::GetString("Firstdate"))) nexttade = *end;
  }
  if (v.cooling) {
    if (coinstimer) {
      coinstimer->gameObject()->SetActive(true);
      coinstimer->text = v.timerText;
    }
    SetCoinButton(false);
  }
  // Frame clears cooling when it sets ended, so this cannot undo the block above in the same
  // frame.
  if (v.ended) {
    if (coinstimer) coinstimer->gameObject()->SetActive(false);
    SetCoinButton(true);
  }
  // Refreshed every frame, so a change of balance reaches the labels without a call from whatever
  // made it.
  ShowBalance();
  // UnlockAll stores 1 under this key, so the button also stays hidden after the scene is loaded
  // again.
  if (PrefStore::GetInt("PlayerTypeObjects") == 1) SetActive(unlockAllbtn, false);
}

// ---- panels ----

void ChangeGadgets::AllPanels_Off() {
  SetActive(PlayerTypePanel, false);
  SetActive(HeadPanel, false);
  SetActive(ClothPanel, false);
  SetActive(WeaponPanel, false);
}

// Unlike the head and weapon buttons this one does not toggle: pressing it again leaves the panel
// open. The overlays are refreshed so that unlocks stored since the start appear.
void ChangeGadgets::PlayerTypePanel_On() {
  SetActive(PlayerTypePanel, true);
  SetActive(HeadPanel, false);
  SetActive(ClothPanel, false);
  SetActive(WeaponPanel, false);
  ShowLocks(Locked_PlayerTypeObjects, "PlayerTypeObjects");
}

// The toggles follow what is on screen: a chooser closes the panels without touching the flags, and
// the next press must open the panel again rather than "close" a hidden one.
void ChangeGadgets::HeadPanel_On() {
  headpannel = !(HeadPanel && HeadPanel->activeSelf());
  SetActive(PlayerTypePanel, false);
  SetActive(ClothPanel, false);
  SetActive(WeaponPanel, false);
  SetActive(HeadPanel, headpannel);
  ShowLocks(Locked_HeadObjects, "HeadObjects");
}

// Works like HeadPanel_On: the flag is taken from the panel's real state, and a panel that is not
// set reads as closed, which makes the flag true.
void ChangeGadgets::WeaponPanel_On() {
  waeaponepannel = !(WeaponPanel && WeaponPanel->activeSelf());
  SetActive(PlayerTypePanel, false);
  SetActive(HeadPanel, false);
  SetActive(ClothPanel, false);
  SetActive(WeaponPanel, waeaponepannel);
  ShowLocks(Locked_WeaponsObjects, "WeaponsObjects");
}

// ---- choosers: they do not consult the locks; a locked entry is marked by its overlay only ----

void ChangeGadgets::Head_Change(int Number) {
  // The panels close before the preview changes. An index outside the list leaves no head item
  // showing, yet HeadCount still takes it; SafeIndex corrects it when the screen next starts.
  AllPanels_Off();
  SetAll(HeadObjects, false);
  ShowAt(HeadObjects, Number);
  HeadCount = Number;
}

void ChangeGadgets::Cloths_Change(int Number) {
  AllPanels_Off();
  SetAll(ClothesObjects, false);
  ShowAt(ClothesObjects, Number);
  ClothsCount = Number;
}

// Keeps picture, name and index together: 2 shows the third object, sets weapon to "Hammer" and
// WeaponCount to 2. The picture list and the name table are checked separately, as their lengths
// may differ.
void ChangeGadgets::Weapon_Change(int Number) {
  AllPanels_Off();
  SetAll(WeaponsObjects, false);
  ShowAt(WeaponsObjects, Number);
  if (Number >= 0 && Number < int(GadgetNames().size())) {
    weapon = GadgetNames()[size_t(Number)];
    if (Number == 4) swordcheck = true;
  } else {
    vz::Log("Loadout: gadget ", Number, " is not in the gadget table; the gadget name stays ", weapon);
  }
  WeaponCount = Number;
}

// ---- preview toggles (one shared flag, as the screen has always had) ----

void ChangeGadgets::headagain() {
  SetActive(Bag, true);
  SetActive(glass, true);
}

// Putting the glasses on takes off the bag and the crown; taking them off does not bring those
// back.
void ChangeGadgets::glasses() {
  hy = !hy;
  SetActive(glass, hy);
  if (hy) {
    SetActive(Bag, false);
    SetActive(Crown, false);
  }
}

void ChangeGadgets::Bags() {
  hy = !hy;
  SetActive(Bag, hy);
}

void ChangeGadgets::crown() {
  hy = !hy;
  SetActive(Crown, hy);
}

// Shows one hand item and hides the others in a single pass. Null matches no object, so it empties
// the hand.
void ChangeGadgets::HandItem(GameObject* shown) {
  for (GameObject* o : {shield.get(), sword.get(), hammer.get(), map.get(), knife.get()})
    if (o) o->SetActive(o == shown);
}

// hy is shared with the other toggles. If the shield is showing with hy true, pressing the sword
// button flips hy to false and empties the hand; a second press shows the sword.
void ChangeGadgets::Shieldchange() {
  hy = !hy;
  HandItem(hy ? shield.get() : nullptr);
}

void ChangeGadgets::swordchange() {
  hy = !hy;
  HandItem(hy ? sword.get() : nullptr);
}

void ChangeGadgets::hammerchange() {
  hy = !hy;
  HandItem(hy ? hammer.get() : nullptr);
}

void ChangeGadgets::mapchange() {
  hy = !hy;
  HandItem(hy ? map.get() : nullptr);
}

void ChangeGadgets::knifechange() {
  by = !by;
  HandItem(by ? knife.get() : nullptr);
}

void ChangeGadgets::unweapone() { SetAll(WeaponsObjects, true); }

void ChangeGadgets::showunlock() {
  Play_ButtonClickSound();
  SetActive(unlock, true);
}

void ChangeGadgets::hideunlock() {
  Play_ButtonClickSound();
  SetActive(unlock, false);
}

// ---- unlock everything ----

void ChangeGadgets::unlockAllShop() {
  Play_ButtonClickSound();
  // A balance of exactly 5000 is enough and opens the purchase popup; 4999 opens the shop.
  if (PrefStore::GetInt("TotalScore") >= kUnlockAllPrice) SetActive(buyPopup, true);
  else SetActive(shop, true);
}

void ChangeGadgets::UnlockAll() {
  Play_ButtonClickSound();
  // The popup only opens with enough coins, but a second tap or a scripted call must not buy on credit.
  int coins = PrefStore::GetInt("TotalScore");
  if (coins < kUnlockAllPrice) {
    vz::Log("Loadout: unlock everything needs ", kUnlockAllPrice, " coins, the balance is ", coins, "; nothing bought");
    SetActive(buyPopup, false);
    SetActive(shop, true);
    return;
  }
  // The values are highest open indexes for ShowLocks: 4 opens gadgets 0 to 4, the whole name
  // table.
  PrefStore::SetInt("PlayerTypeObjects", 1);
  PrefStore::SetInt("HeadObjects", 2);
  PrefStore::SetInt("WeaponsObjects", 4);
  PrefStore::SetInt("UnlockedObjects", -1);
  // Uses the balance read for the check above: 6200 becomes 1200, and the result cannot fall below
  // 0.
  PrefStore::SetInt("TotalScore", coins - kUnlockAllPrice);
  SetActive(unlockAllbtn, false);
  SetActive(buyPopup, false);
  // This is the loadout's own scene, so loading it builds a fresh screen whose OnEnable redraws
  // the overlays from the new values.
  vz::SceneManager::LoadScene("InAppPurchase");
}

void ChangeGadgets::hideBuyPopup() { SetActive(buyPopup, false); }

void ChangeGadgets::hideShop() {
  Play_ButtonClickSound();
  SetActive(shop, false);
}

// Changes the stored unlocks only. The coins and the class-wide choice stay, and overlays already
// hidden on screen are not put back by this call.
void ChangeGadgets::Reset() {
  PrefStore::SetInt("PlayerTypeObjects", 0);
  PrefStore::SetInt("HeadObjects", 0);
  PrefStore::SetInt("WeaponsObjects", 0);
  PrefStore::SetInt("UnlockedObjects", -1);
}

void ChangeGadgets::freeCoin() { Play_ButtonClickSound(); }

// Grants nothing itself: the reward comes back through the store, so the credit follows the same
// path and limit in Frame as any other pay-out.
void ChangeGadgets::WatchFreeCoinVideo() {
  ports::Ads* ads = ports::AdsPort();
  if (!ads || !ads->Present()) {
    vz::LogOnce("ChangeGadgets.noAds", "Loadout: no ad manager in this run; no free-coin video");
    return;
  }
  // The ad manager stores "WatchYes" on the pay-out; Update turns it into the credit.
  ads->ShowRewarded({});
}

void ChangeGadgets::playlevel() {
  Play_ButtonClickSound();
  SendActionButtonPressedEvent("Play_Button");
  SetActive(Player, false);
  AllPanels_Off();
  vz::SceneManager::LoadScene("CrazyLevelScene");
  // timeScale is global and other screens set it to 0, so it is put back to 1 for the level.
  vz::Time::timeScale = 1;
}

// Silent when no clip is set or the object has no AudioSource, so the button operations can call
// it unconditionally.
void ChangeGadgets::Play_ButtonClickSound() {
  if (!sound_touch) return;
  if (auto* a = GetComponent<vz::AudioSource>()) a->PlayOneShot(sound_touch, 0.7f);
}

// Without an analytics port the event is dropped and the button still works.
void ChangeGadgets::SendActionButtonPressedEvent(const std::string& buttonName) {
  if (ports::Analytics* a = ports::AnalyticsPort()) a->ActionButtonPressed(buttonName);
}

namespace {
// The comma expression registers the reset while statics are initialised. Only nexttade is
// cleared; the choice fields are left alone because they must survive the change of scene into
// play.
const bool kNexttadeReset = (vz::TypeRegistry::AddStaticReset([] { ChangeGadgets::nexttade = {}; }), true);
}  // namespace

// Class-wide values go through t.Static, per-object content through VZ_FIELD and button operations
// through t.Op. Content refers to these names as text, so renaming one here also means changing
// the content that uses it.
VZ_REFLECT(ChangeGadgets) {
  t.Static("weapon", &ChangeGadgets::weapon);
  t.Static("WeaponCount", &ChangeGadgets::WeaponCount);
  t.Static("HeadCount", &ChangeGadgets::HeadCount);
  t.Static("ClothsCount", &ChangeGadgets::ClothsCount);
  t.Static("glasssss", &ChangeGadgets::glasssss);
  t.Static("swordcheck", &ChangeGadgets::swordcheck);
  t.Static("headpannel", &ChangeGadgets::headpannel);
  t.Static("waeaponepannel", &ChangeGadgets::waeaponepannel);
  VZ_FIELD(unlock);
  VZ_FIELD(sound_touch);
  VZ_FIELD(glass);
  VZ_FIELD(Bag);
  VZ_FIELD(Crown);
  VZ_FIELD(shield);
  VZ_FIELD(sword);
  VZ_FIELD(map);
  VZ_FIELD(knife);
  VZ_FIELD(hammer);
  VZ_FIELD(hy);
  VZ_FIELD(by);
  VZ_FIELD(coinstimer);
  VZ_FIELD(CoinButton);
  VZ_FIELD(ScoreTxt);
  VZ_FIELD(score);
  VZ_FIELD(score1);
  VZ_FIELD(shop);
  VZ_FIELD(buyPopup);
  VZ_FIELD(unlockAllbtn);
  VZ_FIELD(MainCanvas);
  VZ_FIELD(Player);
  VZ_FIELD(PlayerTypePanel);
  VZ_FIELD(HeadPanel);
  VZ_FIELD(ClothPanel);
  VZ_FIELD(WeaponPanel);
  VZ_FIELD(PlayerTypeObjects);
  VZ_FIELD(HeadObjects);
  VZ_FIELD(ClothesObjects);
  VZ_FIELD(WeaponsObjects);
  VZ_FIELD(Locked_PlayerTypeObjects);
  VZ_FIELD(Locked_HeadObjects);
  VZ_FIELD(Locked_ClothesObjects);
  VZ_FIELD(Locked_WeaponsObjects);
  VZ_FIELD(UnlockedObjects_Images);
  t.Op("AllPanels_Off", &ChangeGadgets::AllPanels_Off);
  t.Op("PlayerTypePanel_On", &ChangeGadgets::PlayerTypePanel_On);
  t.Op("HeadPanel_On", &ChangeGadgets::HeadPanel_On);
  t.Op("WeaponPanel_On", &ChangeGadgets::WeaponPanel_On);
  t.Op("Head_Change", &ChangeGadgets::Head_Change);
  t.Op("Cloths_Change", &ChangeGadgets::Cloths_Change);
  t.Op("Weapon_Change", &ChangeGadgets::Weapon_Change);
  t.Op("headagain", &ChangeGadgets::headagain);
  t.Op("glasses", &ChangeGadgets::glasses);
  t.Op("Bags", &ChangeGadgets::Bags);
  t.Op("crown", &ChangeGadgets::crown);
  t.Op("Shieldchange", &ChangeGadgets::Shieldchange);
  t.Op("swordchange", &ChangeGadgets::swordchange);
  t.Op("hammerchange", &ChangeGadgets::hammerchange);
  t.Op("knifechange", &ChangeGadgets::knifechange);
  t.Op("mapchange", &ChangeGadgets::mapchange);
  t.Op("unweapone", &ChangeGadgets::unweapone);
  t.Op("showunlock", &ChangeGadgets::showunlock);
  t.Op("hideunlock", &ChangeGadgets::hideunlock);
  t.Op("unlockAllShop", &ChangeGadgets::unlockAllShop);
  t.Op("UnlockAll", &ChangeGadgets::UnlockAll);
  t.Op("hideBuyPopup", &ChangeGadgets::hideBuyPopup);
  t.Op("hideShop", &ChangeGadgets::hideShop);
  t.Op("Reset", &ChangeGadgets::Reset);
  t.Op("freeCoin", &ChangeGadgets::freeCoin);
  t.Op("WatchFreeCoinVideo", &ChangeGadgets::WatchFreeCoinVideo);
  t.Op("playlevel", &ChangeGadgets::playlevel);
  t.Op("Play_ButtonClickSound", &ChangeGadgets::Play_ButtonClickSound);
  t.Op("SendActionButtonPressedEvent", &ChangeGadgets::SendActionButtonPressedEvent);
}
