// The main menu's controller.
#include "game/frontend/mainmenu.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/App.h"
#include "engine/prefs/PrefStore.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/frontend/Adids.h"
#include "game/base/FreeCoins.h"
#include "game/frontend/RateUsStarManager.h"
#include "game/frontend/menuinapp.h"
#include "game/services/GameAnalytics.h"
#include "game/services/MaxSDKManager.h"

using vz::PrefStore;

namespace {

// Start puts the carousel on hero 0, LPC moves along it, and RefreshCarousel picks Play or buy
// from the saved key named after the hero's preview object. Update polls the balance and the
// free-coin cooldown each frame, and LateUpdate hides the models behind open panels. The rewarded
// video's callback only opens a popup; coins are credited when Update finds WatchYes at 1. The
// static counters carries the chosen hero to the shop, and PlayLevel saves it before changing
// scene.
MaxSDKManager* Ads() {
  MaxSDKManager* ads = MaxSDKManager::instance.get();
  if (!ads) vz::LogOnce("mainmenu.ads", "Main menu: no ad manager in the scene; ad calls skipped");
  return ads;
}

void SetActive(const vz::Ref<vz::GameObject>& r, bool on) {
  if (auto* go = r.get()) go->SetActive(on);
}

void SetCanvas(const vz::Ref<vz::ui::Canvas>& c, bool on) {
  if (auto* cv = c.get()) {
    cv->SetEnabled(on);
    cv->gameObject()->SetActive(on);
  }
}

}  // namespace

void mainmenu::Awake() { instance = vz::Ref<mainmenu>(this); }

void mainmenu::OnDestroy() {
  // Clears the reference only while it still points here, so a newer menu that registered in Awake
  // before this one was destroyed keeps its place.
  if (instance.get() == this) instance = {};
}

void mainmenu::Start() {
  if (auto* ads = Ads()) ads->hidebanner2();
  // counters is static and would otherwise keep the hero index of an earlier visit, while Prev and
  // the name label are set up for index 0.
  counters = 0;
  if (auto* r = Reward1.get()) r->gameObject()->SetActive(false);
  // Written only when the key is absent, so a stored value, even 0, survives later menu starts.
  if (!PrefStore::HasKey("Tutorial")) PrefStore::SetInt("Tutorial", 1);
  SetActive(buyButton, false);
  SetActive(Playbutton, false);
  SetActive(Resetbutton, false);
  SetActive(Exitbutton, false);
  // The time scale is global, so a value left by another scene would still hold here.
  vz::Time::timeScale = 1;
  Invoke("ResetShow", 0);
  Invoke("PlayShow", 0);
  if (auto* a = audio.get()) a->volume = 1;
  SetActive(exitscreen, false);
  if (auto* p = Prev.get()) p->interactable = false;
  // This only reports the short list; the range checks in Costume and LPC keep it from being
  // indexed past its end.
  if (playercostume.size() < 3) vz::LogError("Main menu: the carousel needs three heroes, it has ", playercostume.size());
  // Only the hero in view stands on the stage.
  for (int i = 0; i < int(playercostume.size()); ++i)
    if (auto* go = Costume(i)) go->SetActive(i == counters);
  if (auto* t = heroName.get(); t && !heroNames.empty()) t->text = heroNames[0];
  ShowBalance();
  StopWatchVideo();
}

void mainmenu::Update() {
  ShowBalance();
  // The flag is cleared before CoinSystem runs, so setting it once leads to one credit attempt and
  // not one per frame.
  if (PrefStore::GetInt("WatchYes") == 1) {
    PrefStore::SetInt("WatchYes", 0);
    CoinSystem();
  }
  StopWatchVideo();
}

// After the frame's clicks and updates, so a panel never shows a frame with the models over it.
void mainmenu::LateUpdate() {
  const bool covered = StageCovered();
  // Models is touched only when the covered state changes, so an active state set elsewhere stands
  // until the next change.
  if (covered == modelsOff_) return;
  modelsOff_ = covered;
  SetActive(Models, !covered);
}

bool mainmenu::StageCovered() const {
  for (const auto& r : stagePanels) {
    const vz::GameObject* go = r.get();
    if (!go || !go->activeInHierarchy()) continue;
    const auto* cv = go->GetComponent<vz::ui::Canvas>();
    // A panel without a Canvas covers the stage whenever it is active; one with a disabled Canvas
    // draws nothing and does not count.
    if (!cv || cv->enabled()) return true;
  }
  return false;
}

void mainmenu::ShowBalance() {
  if (auto* t = ScoreTxt.get()) t->text = std::to_string(freecoins::Balance());
}

// Returns null both for an index out of range and for an empty entry, so callers need a single
// check.
vz::GameObject* mainmenu::Costume(int i) const {
  return i >= 0 && i < int(playercostume.size()) ? playercostume[size_t(i)].get() : nullptr;
}

void mainmenu::Play_ButtonClickSound() {
  if (auto* a = audio.get()) a->PlayOneShot(sound_touch, 0.7f);
}

void mainmenu::PlayShow() {
  Play_ButtonClickSound();
  SetActive(Playbutton, true);
  // The first hero costs nothing: storing 1 under its name makes RefreshCarousel treat it as
  // owned. Start schedules this call each time, so the key returns at the next menu start after
  // Reset has erased it.
  if (auto* first = Costume(0)) PrefStore::SetInt(first->name, 1);
}

void mainmenu::ResetShow() {
  Play_ButtonClickSound();
  SetActive(Resetbutton, true);
  SetActive(Exitbutton, true);
}

void mainmenu::LPC(int step) {
  const int n = int(playercostume.size());
  // The index is capped at 2 even if the list is longer: with five heroes and counters at 2, a
  // step of 1 gives 3 and is refused. RefreshCarousel disables Next at that same index, so the two
  // limits must change together.
  const int next = counters + step;
  // The arrows stop at the ends; a step past them (a script, a stale button) is refused, not wrapped.
  if (next < 0 || next >= n || next > 2) {
    vz::LogWarning("Main menu: no hero at carousel index ", next);
    return;
  }
  // The old hero is hidden before counters changes, because counters is what finds it.
  if (auto* go = Costume(counters)) go->SetActive(false);
  counters = next;
  if (auto* go = Costume(counters)) go->SetActive(true);
  RefreshCarousel();
}

void mainmenu::RefreshCarousel() {
  // A hero without a name blanks the label, so the previous hero's name does not linger.
  if (auto* t = heroName.get()) t->text = counters < int(heroNames.size()) ? heroNames[size_t(counters)] : std::string();
  if (auto* p = Prev.get()) p->interactable = counters > 0;
  if (auto* nx = Next.get()) nx->interactable = counters < 2;
  vz::GameObject* go = Costume(counters);
  // Only a stored 1 means owned; a missing preview object counts as not owned and leads to the buy
  // button.
  const bool owned = go && PrefStore::GetInt(go->name) == 1;
  menuinapp* shop = menuinapp::playinstance.get();
  if (owned) {
    SetActive(Playbutton, true);
    SetActive(buyButton, false);
    if (shop && shop->carprice) shop->carprice->text = "FREE";
  } else {
    SetActive(Playbutton, false);
    SetActive(buyButton, true);
    // This price is for display only. The shop charges its own kPriceHero1 and kPriceHero2, so a
    // price change has to be made in both places.
    const int p = counters < int(price.size()) ? price[size_t(counters)] : 0;
    if (shop && shop->carprice) shop->carprice->text = std::to_string(p);
  }
}

void mainmenu::SendActionButtonPressedEvent(const std::string& buttonName) { services::SendActionButtonPressedEvent(buttonName); }

void mainmenu::PlayLevel() {
  SendActionButtonPressedEvent("Play_Button");
  Play_ButtonClickSound();
  PrefStore::SetInt("PlayerCounter", counters);
  vz::SceneManager::LoadScene("InAppPurchase");
}

void mainmenu::unlocallresetpannel() {
  Play_ButtonClickSound();
  // The native ad opened with this panel is hidden again on both ways out, Reset and noooexit.
  if (auto* ads = Ads()) ads->ShowNative();
  SetActive(Resetpannel, true);
}

void mainmenu::Reset() {
  if (auto* ads = Ads()) ads->HideNative();
  SetActive(Resetpannel, false);
  Play_ButtonClickSound();
  PrefStore::SetInt("SavedQuest", 0);
  PrefStore::SetInt("Quest", 0);
  PrefStore::SetInt("Tutorial", 1);
  PrefStore::DeleteKey("FreeModeLock");
  // Erases every saved key, the heroes' ownership and the free-coin date included, not just the
  // game progress.
  PrefStore::DeleteAll();
  // Written after DeleteAll so that they survive it: the shop then finds explicit zeros for these
  // cars and the balance.
  PrefStore::SetInt("car1", 0);
  PrefStore::SetInt("car2", 0);
  PrefStore::SetInt("car3", 0);
  PrefStore::SetInt("TotalScore", 0);
  vz::Log("Main menu: progress reset");
}

void mainmenu::noooexit() {
  Play_ButtonClickSound();
  if (auto* ads = Ads()) ads->HideNative();
  SetActive(Resetpannel, false);
}

void mainmenu::Exitscreen() {
  if (auto* ads = Ads()) {
    ads->ShowInterstitial();
    ads->ShowNative();
  }
  if (auto* r = Reward1.get()) r->gameObject()->SetActive(false);
  Play_ButtonClickSound();
  SetActive(exitscreen, true);
}

void mainmenu::Exit() { vz::platform::Quit(); }

void mainmenu::noexit() {
  if (auto* ads = Ads()) ads->HideNative();
  Play_ButtonClickSound();
  SetActive(exitscreen, false);
}

void mainmenu::unlock() {
  Play_ButtonClickSound();
  SetActive(Unlock, true);
}

void mainmenu::close() {
  Play_ButtonClickSound();
  SetActive(Unlock, false);
}

void mainmenu::DailyRewaRd() {
  Play_ButtonClickSound();
  // SetCanvas switches both the canvas and its object on, so the panel also reopens after
  // Exitscreen or openrateus has deactivated the object alone.
  SetCanvas(Reward1, true);
}

void mainmenu::closeRewaRd() {
  Play_ButtonClickSound();
  SetCanvas(Reward1, false);
}

void mainmenu::openrateus() {
  Play_ButtonClickSound();
  if (auto* r = Reward1.get()) r->gameObject()->SetActive(false);
  SetCanvas(rate, true);
  // The panel is switched on first, and the coroutine is started on the star manager, not on this
  // menu.
  if (auto* stars = RateUsStarManager::instance.get()) stars->StartCoroutine(stars->test(), "test");
  else vz::LogWarning("Main menu: no rate-us panel to animate");
}

void mainmenu::rateex() {
  Play_ButtonClickSound();
  vz::Time::timeScale = 1;
  SetCanvas(rate, false);
}

void mainmenu::Rateus() {
  Play_ButtonClickSound();
  Adids::OpenStorePage();
}

void mainmenu::freeCoin() {
  Play_ButtonClickSound();
  if (auto* ads = Ads()) {
    // The callback holds a Ref instead of a raw this: the video may end after the menu is gone,
    // and get() then yields null and the popup is skipped.
    vz::Ref<mainmenu> self(this);
    ads->ShowRewardedAd([self] {
      if (auto* m = self.get()) m->rewardedpopup();
    });
  }
}

void mainmenu::rewardedpopup() { SetActive(aftervideo, true); }

void mainmenu::Closeaftervideo1() {
  Play_ButtonClickSound();
  SetActive(aftervideo, false);
}

void mainmenu::CoinSystem() {
  // Credit decides whether coins are due; when it returns false, the label and the timer stay
  // untouched.
  if (freecoins::Credit(vz::platform::Now())) {
    ShowBalance();
    if (auto* t = coinstimer.get()) t->gameObject()->SetActive(false);
  }
}

void mainmenu::StopWatchVideo() {
  const auto now = vz::platform::Now();
  freecoins::View v = freecoins::Update(now);
  if (auto* t = coinstimer.get()) {
    t->gameObject()->SetActive(v.cooling);
    if (v.cooling) t->text = v.timerText;
  }
  if (auto* cb = CoinButton.get()) {
    // The Button may sit on the object itself or on a child; either way it is clickable only
    // outside the cooldown.
    if (auto* b = cb->GetComponent<vz::ui::Button>()) b->interactable = !v.cooling;
    else if (auto* bc = cb->GetComponentInChildren<vz::ui::Button>()) bc->interactable = !v.cooling;
  }
  if (v.cooling) {
    // A date that cannot be parsed leaves nexttade at its previous value.
    if (auto end = vz::platform::ParseDateTime(PrefStore::GetString("Firstdate"))) nexttade = *end;
  }
}

VZ_REFLECT(mainmenu) {
  VZ_FIELD(Models);
  VZ_FIELD(stagePanels);
  VZ_FIELD(price);
  VZ_FIELD(playercostume);
  t.Static("counters", &mainmenu::counters);
  VZ_FIELD(Resetpannel);
  VZ_FIELD(aftervideo);
  VZ_FIELD(Unlock);
  VZ_FIELD(Reward1);
  VZ_FIELD(rate);
  VZ_FIELD(exitscreen);
  VZ_FIELD(sound_touch);
  VZ_FIELD(audio);
  VZ_FIELD(Playbutton);
  VZ_FIELD(buyButton);
  VZ_FIELD(Resetbutton);
  VZ_FIELD(Exitbutton);
  VZ_FIELD(coinstimer);
  VZ_FIELD(CoinButton);
  VZ_FIELD(ScoreTxt);
  VZ_FIELD(Next);
  VZ_FIELD(Prev);
  VZ_FIELD(heroNames);
  VZ_FIELD(heroName);
  // These statics outlive any one menu, so the reset empties them; counters is registered through
  // t.Static instead.
  vz::TypeRegistry::AddStaticReset([] {
    mainmenu::instance = {};
    mainmenu::nexttade = {};
  });
  t.Op("PlayShow", &mainmenu::PlayShow);
  t.Op("ResetShow", &mainmenu::ResetShow);
  t.Op("LPC", &mainmenu::LPC);
  t.Op("PlayLevel", &mainmenu::PlayLevel);
  t.Op("unlocallresetpannel", &mainmenu::unlocallresetpannel);
  t.Op("Reset", &mainmenu::Reset);
  t.Op("noooexit", &mainmenu::noooexit);
  t.Op("Exitscreen", &mainmenu::Exitscreen);
  t.Op("Exit", &mainmenu::Exit);
  t.Op("noexit", &mainmenu::noexit);
  t.Op("unlock", &mainmenu::unlock);
  t.Op("close", &mainmenu::close);
  t.Op("DailyRewaRd", &mainmenu::DailyRewaRd);
  t.Op("closeRewaRd", &mainmenu::closeRewaRd);
  t.Op("openrateus", &mainmenu::openrateus);
  t.Op("rateex", &mainmenu::rateex);
  t.Op("Rateus", &mainmenu::Rateus);
  t.Op("freeCoin", &mainmenu::freeCoin);
  t.Op("rewardedpopup", &mainmenu::rewardedpopup);
  t.Op("Closeaftervideo1", &mainmenu::Closeaftervideo1);
  t.Op("CoinSystem", &mainmenu::CoinSystem);
  t.Op("StopWatchVideo", &mainmenu::StopWatchVideo);
  t.Op("Play_ButtonClickSound", &mainmenu::Play_ButtonClickSound);
  t.Op("SendActionButtonPressedEvent", &mainmenu::SendActionButtonPressedEvent);
}
