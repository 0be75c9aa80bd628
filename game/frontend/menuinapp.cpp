// The character shop.
#include "game/frontend/menuinapp.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/PrefStore.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Text.h"
#include "game/base/FreeCoins.h"
#include "game/frontend/mainmenu.h"
#include "game/services/MaxSDKManager.h"

using vz::PrefStore;

namespace {

// Sells heroes 1 and 2 for the coins under TotalScore. bikeselect takes the hero from the main
// menu's counters and leads either through BUYCAR to Buy or to the not-enough screen, while
// nextteam and backteam browse with indices of their own. Refresh copies the saved values into
// fields every frame, so a lasting change has to go to PrefStore, not to the fields. Ownership is
// kept under two keys: car1 or car2 for this shop, and the preview object's name for the main
// menu.
void SetActive(const vz::Ref<vz::GameObject>& r, bool on) {
  if (auto* go = r.get()) go->SetActive(on);
}

// The key of the main menu's hero i: its preview object's name ("" when there is none).
std::string HeroKey(int i) {
  mainmenu* m = mainmenu::instance.get();
  // Callers test for an empty result before saving, so without a menu or a preview object no
  // ownership key is written.
  if (!m || i < 0 || i >= int(m->playercostume.size())) return {};
  auto* go = m->playercostume[size_t(i)].get();
  return go ? std::string(go->name) : std::string();
}

}  // namespace

void menuinapp::Awake() { playinstance = vz::Ref<menuinapp>(this); }

void menuinapp::OnDestroy() {
  if (playinstance.get() == this) playinstance = {};
}

void menuinapp::Start() {
  if (auto* ads = MaxSDKManager::instance.get()) ads->hidebanner2();
  vz::Time::timeScale = 1;
  // count is static and would otherwise carry over from an earlier visit.
  count = 0;
  if (auto* a = audio.get()) a->volume = 1;
  Refresh();
  ShowScore();
  if (auto* c = carprice.get()) c->text = "FREE";
  SetActive(buy, false);
}

void menuinapp::Refresh() {
  purchasedcar1 = PrefStore::GetInt("car1");
  purchasedcar2 = PrefStore::GetInt("car2");
  purchasedcar3 = PrefStore::GetInt("car3");
  scorecount = PrefStore::GetInt("TotalScore");
}

void menuinapp::Update() { Refresh(); }

void menuinapp::ShowScore() {
  if (auto* s = score.get()) s->text = std::to_string(freecoins::Balance());
}

void menuinapp::bikeselect() {
  const int c = mainmenu::counters;
  // The choice is stored because BUYCAR works from count2 and does not read counters again.
  count2 = c;
  // Hero 0 has no price here, so enough stays false for it whatever the balance.
  const bool enough = (c == 2 && scorecount >= kPriceHero2) || (c == 1 && scorecount >= kPriceHero1);
  if (enough) {
    if (std::string key = HeroKey(c); !key.empty()) PrefStore::SetInt(key, 1);
    SetActive(buycar, true);
    SetActive(maincanvas, false);
    BUYCAR();
    return;
  }
  vz::Log("Shop: not enough coins for hero ", c, " (", scorecount, " coins)");
  SetActive(notEnoughscr, true);
  SetActive(maincanvas, false);
  SetActive(Models, false);
}

void menuinapp::Buy(int index, int cost) {
  // Checked again at the moment of paying: a balance that fell since the attempt never goes below 0.
  if (scorecount < cost) {
    vz::LogWarning("Shop: the balance ", scorecount, " no longer covers ", cost, "; nothing bought");
    // bikeselect has hidden the main canvas by now; without this line a refused purchase would
    // leave it hidden.
    SetActive(maincanvas, true);
    return;
  }
  // Any index but 1 is recorded as car2, so callers must pass only 1 or 2, as BUYCAR does.
  PrefStore::SetInt(index == 1 ? "car1" : "car2", 1);
  // The check above keeps this from going negative: 1800 coins and a cost of 1500 leave 300.
  PrefStore::SetInt("TotalScore", scorecount - cost);
  PrefStore::SetInt("PlayerOne", index);
  scorecount = PrefStore::GetInt("TotalScore");
  ShowScore();
  // RefreshCarousel tests this key and not car1 or car2; without it the main menu would still
  // offer the hero for sale.
  if (std::string key = HeroKey(index); !key.empty()) PrefStore::SetInt(key, 1);
  SetActive(buy, false);
  if (auto* c = carprice.get()) c->text = "FREE";
  SetActive(play, true);
  SetActive(maincanvas, true);
  vz::Log("Shop: hero ", index, " bought for ", cost, " coins");
}

void menuinapp::BUYCAR() {
  // The balance is read afresh, since the cached one may date from the last Update.
  scorecount = PrefStore::GetInt("TotalScore");
  SetActive(buycar, false);
  if (count2 == 1) Buy(1, kPriceHero1);
  else if (count2 == 2) Buy(2, kPriceHero2);
}

void menuinapp::DNTBUYCAR() {
  SetActive(buycar, false);
  SetActive(maincanvas, true);
}

// Back from the not-enough screen the hero on sale stands on the stage again, not an empty platform.
void menuinapp::OK() {
  SetActive(notEnoughscr, false);
  SetActive(buycar, false);
  SetActive(maincanvas, true);
  SetActive(Models, true);
}

void menuinapp::popupok() {
  SetActive(notEnoughscr, false);
  SetActive(maincanvas, true);
  SetActive(Models, true);
}

void menuinapp::buyflycar() {
  SetActive(notEnoughscr, true);
  SetActive(maincanvas, false);
}

void menuinapp::nextteam() {
  vz::Log("value of count next", count);
  // The index runs from 0 to 2, and a step past the end changes nothing.
  if (p >= 2) return;
  if (auto* c = carprice.get()) c->text = "Free";
  q = p;
  p++;
  count++;
  const char* key = p == 1 ? "car1" : "car2";
  // On the first step the index goes from 0 to 1, so car1 is read: 0 shows the price and the buy
  // button, 1 keeps "Free" and shows Play. Any other value leaves both buttons as they were.
  const int rec = PrefStore::GetInt(key);
  if (rec == 1) {
    SetActive(play, true);
    SetActive(buy, false);
  } else if (rec == 0) {
    if (auto* c = carprice.get()) c->text = p == 1 ? "1,500" : "2,000";
    SetActive(play, false);
    SetActive(buy, true);
  }
  if (p == 2) SetActive(next, false);
}

void menuinapp::backteam() {
  vz::Log("value of count back", count);
  if (p <= 0) return;
  q = p;
  p--;
  count--;
  if (auto* c = carprice.get()) c->text = "Free";
  if (p == 1) {
    const int rec = PrefStore::GetInt("car1");
    if (rec == 1) {
      SetActive(play, true);
      SetActive(buy, false);
    } else if (rec == 0) {
      if (auto* c = carprice.get()) c->text = "1,500";
      SetActive(play, false);
      SetActive(buy, true);
    }
    // nextteam hid this button at index 2; stepping back to 1 is where it returns.
    SetActive(next, true);
  } else if (p == 0) {
    // Entry 0 is free, so Play shows without looking up a key.
    SetActive(buy, false);
    SetActive(play, true);
  }
}

void menuinapp::ifVideoWatched() {
  scorecount = PrefStore::GetInt("TotalScore");
  // The video unlocks the entry without taking coins: a count of 2 sets car2. At count 0 there is
  // nothing to unlock, and only the screens are switched back.
  if (count >= 1 && count <= 8) {
    PrefStore::SetInt("car" + std::to_string(count), 1);
    ShowScore();
    SetActive(buy, false);
    SetActive(play, true);
  }
  SetActive(notEnoughscr, false);
  SetActive(maincanvas, true);
}

void menuinapp::ifVideoNotWatched() {
  if (count >= 1 && count <= 3) {
    PrefStore::SetInt("car" + std::to_string(count), 0);
    ShowScore();
    SetActive(buy, false);
    SetActive(play, true);
  }
  SetActive(notEnoughscr, false);
  SetActive(maincanvas, true);
}

void menuinapp::playlevel() {
  // The hero saved is the main menu's carousel choice, not this shop's own count.
  PrefStore::SetInt("PlayerCounter", mainmenu::counters);
  vz::Log("valueeeee", mainmenu::counters);
  vz::SceneManager::LoadScene("InAppPurchase");
  vz::Time::timeScale = 1;
}

void menuinapp::Backlevel() { vz::SceneManager::LoadScene("MainMenu"); }

VZ_REFLECT(menuinapp) {
  VZ_FIELD(Models);
  t.Static("count", &menuinapp::count);
  VZ_FIELD(count2);
  VZ_FIELD(score);
  VZ_FIELD(carprice);
  VZ_FIELD(buycar);
  VZ_FIELD(maincanvas);
  VZ_FIELD(notEnoughscr);
  VZ_FIELD(buy);
  VZ_FIELD(play);
  VZ_FIELD(next);
  VZ_FIELD(purchasedcar1);
  VZ_FIELD(purchasedcar2);
  VZ_FIELD(purchasedcar3);
  VZ_FIELD(audio);
  VZ_FIELD(scorecount);
  VZ_FIELD(p);
  VZ_FIELD(q);
  // Empties the static reference on a reset, so no earlier shop stays reachable through it.
  vz::TypeRegistry::AddStaticReset([] { menuinapp::playinstance = {}; });
  t.Op("bikeselect", &menuinapp::bikeselect);
  t.Op("BUYCAR", &menuinapp::BUYCAR);
  t.Op("DNTBUYCAR", &menuinapp::DNTBUYCAR);
  t.Op("OK", &menuinapp::OK);
  t.Op("popupok", &menuinapp::popupok);
  t.Op("buyflycar", &menuinapp::buyflycar);
  t.Op("nextteam", &menuinapp::nextteam);
  t.Op("backteam", &menuinapp::backteam);
  t.Op("ifVideoWatched", &menuinapp::ifVideoWatched);
  t.Op("ifVideoNotWatched", &menuinapp::ifVideoNotWatched);
  t.Op("playlevel", &menuinapp::playlevel);
  t.Op("Backlevel", &menuinapp::Backlevel);
}
