// The mission controller: one mission per visit of the gameplay scene, from intro to result or failure.
#include "game/missions/QuestManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Settings.h"
#include "engine/platform/Url.h"
#include "engine/prefs/PrefStore.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIAnimation.h"
#include "game/missions/CLProgress.h"
#include "game/hud/CanvasScript.h"
#include "game/missions/CollectionQuest.h"
#include "game/missions/QuestProgress.h"
#include "game/hud/Tutorials.h"
#include "game/hud/arrow.h"
#include "game/hud/gameplay.h"
#include "engine/reflect/Links.h"
#include "game/missions/Quests.h"
#include "game/missions/CutsceneManager.h"
#include "game/frontend/RateUsStarManager.h"
#include "game/services/GameAnalytics.h"
#include "game/services/MaxSDKManager.h"

using vz::GameObject;
using vz::PrefStore;
namespace links = vz::links;

namespace {

constexpr float kFirstSlot = 190.13f;
constexpr float kSlotStep = 87.36f;
constexpr float kIntroSeconds = 4.0f;

void SetActive(const vz::Ref<GameObject>& go, bool on) {
  if (GameObject* g = go.get()) g->SetActive(on);
}

template <class C>
void Enable(const vz::Ref<C>& c, bool on) {
  if (C* p = c.get()) p->SetEnabled(on);
}

// The component of that type on the object or below it (heroes carry theirs on child models).
vz::Component* OnOrBelow(const GameObject* go, std::string_view type) {
  if (!go) return nullptr;
  if (vz::Component* c = links::On(go, type)) return c;
  for (int i = 0; i < go->transform()->childCount(); ++i)
    if (vz::Component* c = OnOrBelow(go->transform()->GetChild(i)->gameObject(), type)) return c;
  return nullptr;
}

MaxSDKManager* Ads() {
  MaxSDKManager* ads = MaxSDKManager::instance.get();
  if (!ads) vz::LogOnce("QuestManager.ads", "No ad manager in the scene: ad calls skipped");
  return ads;
}

bool IsMissionWithContent(int n) { return n >= 0 && n <= 9; }

// Each mission moment is logged too, so a run's events can be read back from its log.
void StoryEvent(const char* moment, int questId) {
  services::SendStoryModeLevel(moment, questId);
  vz::Log("Analytics: Story_Mode_Level ", moment, " = ", questId + 1);
}
void PlainEvent(const std::string& name) { vz::Log("Analytics: ", name); }

}  // namespace

// ======================================================================================
// Creation and mission start
// ======================================================================================

void QuestManager::Awake() {
  audioSource = GetComponent<vz::AudioSource>();
  if (!GetComponent<CLProgress>()) {
    vz::LogOnce("QuestManager.clprogress", "GameManager has no CLProgress: one was added");
    gameObject()->AddComponent<CLProgress>();
  }
}

void QuestManager::Start() {
  if (MaxSDKManager* ads = Ads()) ads->hidebanner();

  bool* glasses = links::StaticBool("ChangeGadgets", "glasssss");
  SetActive(glass, glasses && *glasses);

  if (bool* mute = links::StaticBool("soundimage", "ismute"); mute && *mute && audioSource) audioSource->mute = true;
  vz::platform::SetOrientationLock(vz::platform::Orientation::Landscape);

  celebrate = false;
  death = false;
  SetActive(mate, false);
  SetActive(TargetPoint, false);
  SetActive(CutSceneCam, false);

  canvasScript = vz::FindObjectOfType<CanvasScript>();
  questProgress = vz::FindObjectOfType<QuestProgress>();
  if (!questProgress) vz::LogOnce("QuestManager.orbit", "No QuestProgress in the scene: no celebration camera");
  statusC = links::InScene("StatusC");
  playerClass = links::InScene("PlayerInputControllerC");

  SetActive(zone1enemies, false);
  SetActive(zone2enemies, false);
  lastQuest = false;
  SetActive(gameOver, false);

  // The main menu creates the key; a first play that starts here has not had the tutorial either.
  if (!PrefStore::HasKey("Tutorial") || PrefStore::GetInt("Tutorial") == 1) {
    tutorial = true;
    state = MissionState::Tutorial;
    if (Tutorials* tutorials = GetComponent<Tutorials>()) {
      tutorials->tutorialOk();
    } else {
      // Without the tutorial pages nothing would ever start the mission.
      vz::LogOnce("QuestManager.tutorials", "No Tutorials on GameManager: the tutorial is skipped");
      PrefStore::SetInt("Tutorial", 0);
      tutorial = false;
      getQuest(PrefStore::GetInt("Quest"));
    }
    return;
  }
  tutorial = false;
  getQuest(PrefStore::GetInt("Quest"));
}

void QuestManager::getQuest(int n) {
  if (PrefStore::GetInt("FreeMode") == 1) n = 10;
  questId = n;
  Quests* list = MissionList();
  bool exists = list && list->setQuest(questId);

  disableEnemies();
  activatingEnemies(questId);
  settingPositions(questId);

  SetActive(TargetPoint, true);
  if (IsMissionWithContent(n)) {
    if (size_t(n) < points.size() && points[size_t(n)] && TargetPoint)
      TargetPoint->transform()->SetPosition(points[size_t(n)]->position());
  } else if (n == 10) {
    SetActive(TargetPoint, false);
  }
  bool intro = n >= 0 && n <= 10;
  state = intro ? MissionState::Intro : MissionState::Playing;
  if (intro) StartCoroutine(IntroSequence(n, kIntroSeconds), "IntroSequence");

  if (exists) {
    startQuest = true;
    target = list->getQuestTarget();
    Amount = list->getQuestTargetAmount();
    showTargets();
  } else {
    if (!intro) state = MissionState::Completed;
    StartCoroutine(GameCompleted(), "GameCompleted");
  }
}

vz::Coroutine QuestManager::IntroSequence(int quest, float time) {
  if (Flying()) links::CallOn(gameObject(), "Tranformation", "freeze");
  SetHeroTag(ActiveHero(), "Nothing");
  SetActive(TargetPoint, false);

  vz::Component* dogs = links::On(gameObject(), "dogsactive");
  CutsceneManager* cutscene = CutSceneCam ? CutSceneCam->GetComponent<CutsceneManager>() : nullptr;
  bool camerasHidden = false;
  if (cutscene) {
    CutSceneCam->SetActive(true);
    cutscene->StartCutscene(quest, time);
  } else {
    vz::LogOnce("QuestManager.cutscene", "No CutsceneManager on CutSceneCam: the intro shot is skipped");
  }
  hideGUI();
  // The play controls hide no action buttons or other overlays; the shot shows none, so they go too.
  Enable(otherBtnCanvas, false);
  HideForShot();
  // The hero's cameras give way only to a cutscene camera, or the screen would stay empty.
  if (GameObject* cams = links::ObjectField(dogs, "cams"); cams && cutscene) {
    cams->SetActive(false);
    camerasHidden = true;
  }

  co_await vz::Wait{time};

  if (camerasHidden)
    if (GameObject* cams = links::ObjectField(links::On(gameObject(), "dogsactive"), "cams")) cams->SetActive(true);
  if (!succeeded_) {
    // A mission already won during its intro goes straight on with its celebration.
    // No mission behind it (the game is completed): no marker leading nowhere.
    if (questId != 10 && startQuest) SetActive(TargetPoint, true);
    showGUI();
    if (!death) Enable(otherBtnCanvas, true);
    ShowAfterShot();
    if (state == MissionState::Intro) state = MissionState::Briefing;
    Quests* list = MissionList();
    showInfoBox(list ? list->quest : std::string(), quest);
  }
  if (Flying()) links::CallOn(gameObject(), "Tranformation", "unFreeze");
  AfterCutScene();
}

void QuestManager::showInfoBox(const std::string& statement, int quest) {
  Play_ButtonClickSound();
  SetActive(infoBox, true);
  ShowNative();
  if (infoBoxTitle) infoBoxTitle->text = quest == 10 ? std::string("FREE ROAM") : "MISSION " + std::to_string(quest + 1);
  if (infoBoxText) infoBoxText->text = statement;
  else vz::LogOnce("QuestManager.infoBoxText", "QuestManager: infoBoxText is not assigned");
  StartCoroutine(HideOkForAWhile(), "HideOkForAWhile");
}

vz::Coroutine QuestManager::HideOkForAWhile() {
  Play_ButtonClickSound();
  SetActive(infoBoxOk, false);
  co_await vz::Wait{2.5f};
  SetActive(infoBoxOk, true);
}

void QuestManager::StartOk() {
  StoryEvent("Start", questId);
  // Game time runs again before an interstitial may stop it, not behind it.
  vz::Time::timeScale = 1.0f;
  ShowInterstitialWhenReady();
  HideNative();
  SetActive(infoBox, false);
  Play_ButtonClickSound();
  SetHeroTag(ActivePlayerList(), "Player");
  startok = true;
  if (state == MissionState::Briefing || state == MissionState::Intro) state = MissionState::Playing;
  services::SendLevelPlay(PrefStore::GetInt("SavedQuest"));
  PlainEvent("Level Play" + std::to_string(PrefStore::GetInt("SavedQuest")));
}

// ======================================================================================
// Per-frame step and countdown
// ======================================================================================

void QuestManager::Update() {
  if (vz::Input::GetAxis("Vertical") < 0) {
    IsMoving = true;
    if (vz::AudioSource* a = audioSource.get()) {
      if (a->isPlaying()) a->Stop();
      else a->Play();
    }
  }
  bool cheat = vz::Input::GetKeyDown("L");
  if (cheat) counter = 0;
  // The phone's back key (Escape on a keyboard) pauses a mission in play, and closes the pause window.
  if (vz::Input::GetKeyDown(vz::KeyCode::Escape)) {
    if (state == MissionState::Paused && showWindow) Resume();
    else if (state == MissionState::Playing && vz::Time::timeScale > 0) PauseMenu();
  }
  if (!startQuest) return;

  if (allowTimer) {
    if (timerCount > 0) {
      allowTimer = false;
      if (timerText) timerText->text = std::to_string(timerCount);
      StartCoroutine(
          [](vz::Ref<QuestManager> self) -> vz::Coroutine {
            co_await vz::Wait{1.0f};
            if (QuestManager* q = self.get()) {
              q->timerCount -= 1;
              q->allowTimer = true;
            }
          }(this),
          "TimerTick");
    } else {
      allowTimer = false;
      SetActive(timerLabel, false);
      if (auto* collection = GetComponent<CollectionQuest>()) collection->removeOnTimeUp();
      StartCoroutine(TimeUp(), "TimeUp");
      timerCount = 140;
    }
  }

  for (int a : Amount) counter += a == 0;
  if (building) building->SetActive(questId == 0);
  if (cheat) {
    startQuest = true;
    counter = int(Amount.size());
  }
  // A hero lying dead does not win; the failure panel is on its way.
  if (counter == int(Amount.size()) && questId >= 0 && questId <= 15 && !death) {
    if (questId == 0) SetActive(building, true);
    if (questId == 8) SetActive(timerLabel, false);
    startQuest = false;
    questSuccessfull();
  }
  counter = 0;
}

vz::Coroutine QuestManager::TimeUp() {
  pause = true;
  SetBannerText("TIME UP !");
  PlayClip(gameOverPanel.get(), "GameOver_Open");
  co_await vz::Wait{2.0f};
  PlayClip(gameOverPanel.get(), "GameOver_Close");
  co_await vz::Wait{1.0f};
  if (auto* notifier = dynamic_cast<CanvasScript*>(canvasScript.get())) notifier->TimeUpStartAgain();
  pivotPoint = kFirstSlot;
  pause = false;
  getQuest(questId);
}

// ======================================================================================
// Success and the result panel
// ======================================================================================

void QuestManager::questSuccessfull() {
  succeeded_ = true;
  if (questId == 8 || questId == 9) allowTimer = false;
  state = MissionState::Celebrating;
  StartCoroutine(SuccessSequence(), "SuccessSequence");
  disableArrow();
}

vz::Coroutine QuestManager::SuccessSequence() {
  Enable(hudCanvas, false);
  Enable(otherBtnCanvas, false);
  HideForShot();
  // The joystick and the last enemy's bar go with the rest of the HUD, not seconds later.
  if (canvas) canvas->gameObject()->SetActive(false);
  for (const auto& p : players)
    if (p) links::CallOn(p.get(), "EnemyHealthBarC", "Hide");
  float d = 5.0f;
  if (Flying()) {
    links::CallOn(gameObject(), "Tranformation", "RotCamSwitch");
    d = 1.0f;
  }
  co_await vz::Wait{2.0f};
  if (auto* orbit = dynamic_cast<QuestProgress*>(questProgress.get())) orbit->EnableRotateCamera();
  PlayOneShot(successSound, 0.8f);
  if (GameObject* model = links::ObjectField(links::On(gameObject(), "dogsactive"), "MainModel"))
    links::Call(OnOrBelow(model, "Animator"), "Play", vz::Arg::String("success"), "Animator");
  hideGUI();
  co_await vz::Wait{d};
  if (auto* orbit = dynamic_cast<QuestProgress*>(questProgress.get())) orbit->DisableRotateCamera();
  co_await vz::Wait{1.0f};
  showSuccessBox();
}

void QuestManager::showSuccessBox() {
  Play_ButtonClickSound();
  StoryEvent("Success", questId);
  if (questId == 2 || questId == 10) {
    SetActive(rateBox, true);
    vz::Component* stars = RateUsStarManager::instance.get();
    links::Call(stars ? stars : links::InScene("RateUsStarManager"), "test", {}, "RateUsStarManager");
  } else {
    SetActive(successBox, true);
    ShowNative();
  }
  doublePaid_ = false;
  if (Doublereward) {
    Doublereward->interactable = true;
    Doublereward->gameObject()->SetActive(true);
  }
  if (rewardAmount) rewardAmount->text = "+500 COINS";
  SetActive(OkPanell, false);
  resultShown_ = true;
  state = MissionState::Result;
  services::SendLevelSuccess();
  PlainEvent("Level Success");
}

void QuestManager::hideSuccessStartNext() {
  Play_ButtonClickSound();
  ShowInterstitialWhenReady();
  HideNative();
  vz::Time::timeScale = 1.0f;
  SetActive(successBox, false);
  SetActive(rateBox, false);
  questProgression(1);
}

void QuestManager::successHome() {
  StoryEvent("SuccessHome", questId);
  Play_ButtonClickSound();
  HideNative();
  questProgression(1);
  PrefStore::SetInt("Quest", questId);
  LoadScene("MainMenu");
}

void QuestManager::RateUs() {
  Play_ButtonClickSound();
  vz::platform::OpenURL(storeLinkPrefix + vz::platform::Settings::Get("store.packageName"));
  SetActive(rateBox, false);
  questProgression(0);
  vz::Time::timeScale = 1.0f;
}

void QuestManager::DoubleScore() {
  HideNative();
  if (doublePaid_) return;
  MaxSDKManager* ads = Ads();
  if (!ads) return;
  vz::Ref<QuestManager> self(this);
  ads->ShowRewardedAd([self] {
    if (QuestManager* q = self.get()) q->DualScore();
  });
}

void QuestManager::DualScore() {
  // The reward is paid once per panel, however often the video's completion arrives.
  if (doublePaid_) return;
  doublePaid_ = true;
  PrefStore::SetInt("TotalScore", PrefStore::GetInt("TotalScore") + 500);
  SetActive(OkPanell, true);
  // Paid: the button goes (its place shows the note) and the amount says what was earned.
  if (Doublereward) {
    Doublereward->interactable = false;
    Doublereward->gameObject()->SetActive(false);
  }
  if (rewardAmount) rewardAmount->text = "+1000 COINS";
}

// ======================================================================================
// Progression and unlocks
// ======================================================================================

void QuestManager::questProgression(int val) {
  // Next, home and rate share one step: a second press must not pay or advance again.
  if (progressed_) {
    vz::Log("Mission progress already stored for this visit");
    return;
  }
  progressed_ = true;
  for (const auto& icon : animals) {
    if (!icon) continue;
    icon->SetActive(false);
    SetIconText(icon.get(), -1);
  }
  int n = questId;
  if (CLProgress* p = Progress()) p->updateLevel("Quest", n);
  questId = n + 1;
  PrefStore::SetInt("Quest", questId);
  PrefStore::SetInt("TotalScore", PrefStore::GetInt("TotalScore") + 500);
  UnlockObjects(val);
  LoadScene("InAppPurchase");
}

void QuestManager::UnlockObjects(int val) {
  struct Unlock {
    int mission;
    const char* key;
    int value, number;
  };
  static constexpr Unlock kUnlocks[] = {
      {1, "WeaponsObjects", 1, 2}, {3, "WeaponsObjects", 2, 5}, {4, "HeadObjects", 2, 0},
      {6, "WeaponsObjects", 3, 3}, {7, "HeadObjects", 2, 1},    {8, "WeaponsObjects", 4, 4},
  };
  for (const Unlock& u : kUnlocks) {
    if (u.mission != questId) continue;
    PrefStore::SetInt(u.key, u.value);
    Announce(u.number, u.mission, val);
  }
}

// ======================================================================================
// Failure, revive and skip
// ======================================================================================

void QuestManager::GameOver() {
  if (succeeded_) {
    vz::Log("The hero fell after the mission was won: no failure");
    return;
  }
  if (state == MissionState::Dying) return;  // one death, reported twice
  StoryEvent("Failed", questId);
  death = true;
  state = MissionState::Dying;
  Enable(hudCanvas, false);
  Enable(otherBtnCanvas, false);
  // The joystick would peek out from under the failure panel; revive gives it back.
  if (canvas) canvas->gameObject()->SetActive(false);
  services::SendLevelFailed();
  PlainEvent("Level Failed");
  PlayOneShot(failureSound, 1.0f);
  Invoke("showGameOver", 3.0f);
}

void QuestManager::showGameOver() {
  vz::Time::timeScale = 0.001f;
  state = MissionState::Failed;
  int& skips = SkipCounter();
  // After the first offer the panel still comes back, without revive, so the player is never stuck.
  SetActive(reviveButton, skips == 0);
  SetActive(gameOver, true);
  ShowNative();
  if (skips == 0) skips += 1;
}

void QuestManager::Revive() {
  GameObject* hero = ActivePlayerList();
  vz::Component* status = OnOrBelow(hero, "StatusC");
  if (!status) status = statusC.get();
  if (!links::Call(status, "Revive", {}, "StatusC")) {
    vz::Time::timeScale = 1.0f;
    if (hero) hero->SetActive(true);
  }
  SetActive(gameOver, false);
  HideNative();
  // The controls the failure step switched off come back with the hero.
  death = false;
  Enable(hudCanvas, true);
  Enable(otherBtnCanvas, true);
  if (canvas) canvas->gameObject()->SetActive(true);
  state = startQuest ? MissionState::Playing : MissionState::Briefing;
}

void QuestManager::Restart() {
  StoryEvent("Restart", questId);
  Play_ButtonClickSound();
  HideNative();
  ShowInterstitialWhenReady();
  PrefStore::SetString("Scene", "MainScene");
  if (GameObject* hero = ActivePlayerList()) vz::Destroy(hero);
  vz::Time::timeScale = 1.0f;
  LoadScene("Loading");
}

void QuestManager::Home() {
  StoryEvent("Home", questId);
  Play_ButtonClickSound();
  HideNative();
  PrefStore::SetInt("Quest", questId);
  vz::Time::timeScale = 1.0f;
  LoadScene("MainMenu");
}

void QuestManager::skipVideoWatched() {
  SetActive(skipPopUp, false);
  if (CLProgress* p = Progress()) p->updateLevel("Quest", questId);
  vz::Time::timeScale = 1.0f;
  SkipCounter() = 0;
  LoadScene("CrazyLevelScene");
}

void QuestManager::skipVideoNotWatched() {
  SetActive(skipPopUp, false);
  SetActive(noVideoPopUp, true);
}

void QuestManager::OkayNoVideo() {
  SetActive(noVideoPopUp, false);
  SetActive(gameOver, true);
}

void QuestManager::SkipWithVideo() {
  Play_ButtonClickSound();
  MaxSDKManager* ads = Ads();
  if (!ads) {
    skipVideoNotWatched();
    return;
  }
  vz::Ref<QuestManager> self(this);
  ads->ShowRewardedAd([self] {
    if (QuestManager* q = self.get()) q->skipVideoWatched();
  });
}

vz::Coroutine QuestManager::GameCompleted() {
  state = MissionState::Completed;
  disableArrow();
  SetBannerText("Game Completed !");
  PlayClip(gameOverPanel.get(), "GameOver_Open");
  co_await vz::Wait{3.0f};
  SetActive(panel, false);
  SetBannerText("FROM NOW, ROBOT RULES !");
  co_await vz::Wait{2.0f};
  PlayClip(gameOverPanel.get(), "GameOver_Close");
  co_await vz::Wait{2.0f};
  SetActive(completedPanel, true);
}

void QuestManager::FreeRoam() {
  PrefStore::SetInt("FreeMode", 1);
  vz::Time::timeScale = 1.0f;
  LoadScene("MainScene");
}

// ======================================================================================
// Pause, info, play controls, eating, buttons
// ======================================================================================

void QuestManager::PauseMenu() {
  Play_ButtonClickSound();
  ShowNative();
  if (showWindow || vz::Time::timeScale == 0.0f) {
    vz::Time::timeScale = 1.0f;
    showWindow = pause = false;
    SetActive(pauseWindow, false);
    HideNative();
    if (state == MissionState::Paused) state = beforePause_;
  } else {
    vz::Time::timeScale = 0.0f;
    showWindow = pause = true;
    SetActive(pauseWindow, true);
    if (state != MissionState::Paused) beforePause_ = state;
    state = MissionState::Paused;
  }
}

void QuestManager::Resume() {
  Play_ButtonClickSound();
  HideNative();
  showWindow = pause = false;
  vz::Time::timeScale = 1.0f;
  SetActive(pauseWindow, false);
  if (state == MissionState::Paused) state = beforePause_;
}

void QuestManager::OpenInfoPanel() {
  Play_ButtonClickSound();
  ShowNative();
  SetActive(questInfoPanel, true);
  Quests* list = MissionList();
  if (questInfoText) questInfoText->text = list ? list->quest : std::string();
  vz::Time::timeScale = 0.0f;
}

void QuestManager::CloseInfoPanel() {
  vz::Time::timeScale = 1.0f;
  Play_ButtonClickSound();
  HideNative();
  SetActive(questInfoPanel, false);
}

void QuestManager::hideGUI() {
  if (canvas) canvas->gameObject()->SetActive(false);
  links::CallOn(gameObject(), "dogsactive", "disableComponents");
  Enable(hudCanvas, false);
}

void QuestManager::showGUI() {
  if (!Flying()) Enable(hudCanvas, true);
  links::CallOn(gameObject(), "dogsactive", "enableComponents");
  if (canvas) canvas->gameObject()->SetActive(true);
}

void QuestManager::HideOverlays(std::vector<vz::Ref<GameObject>>& into) {
  for (const auto& r : hiddenForShots)
    if (GameObject* g = r.get(); g && g->activeSelf()) {
      g->SetActive(false);
      into.push_back(r);
    }
}

void QuestManager::ShowOverlays(std::vector<vz::Ref<GameObject>>& from) {
  for (const auto& r : from)
    if (GameObject* g = r.get()) g->SetActive(true);
  from.clear();
}

void QuestManager::HideForShot() { HideOverlays(shotHid_); }
void QuestManager::ShowAfterShot() { ShowOverlays(shotHid_); }

void QuestManager::showEat() {
  if (!playerClass) playerClass = links::InScene("PlayerInputControllerC");
  if (bool* eats = links::BoolField(playerClass.get(), "eats")) *eats = true;
  else vz::LogOnce("QuestManager.eats", "No PlayerInputControllerC with eats: the eat flag is not set");
  SetActive(Eat, true);
  SetActive(eatBarFrame, true);
}

void QuestManager::hideEat() {
  SetActive(Eat, false);
  SetActive(eatBarFrame, false);
}

bool QuestManager::Eatbar() {
  // A small margin keeps float steps from granting a sixth bite.
  if (eatProgress > 0.2f + 1e-4f) {
    eatProgress -= 0.2f;
    if (EatBAR) EatBAR->fillAmount = eatProgress;
    allowEat = true;
    return true;
  }
  hideEat();
  eatProgress = 1.0f;
  allowEat = false;
  return false;
}

void QuestManager::Play_ButtonClickSound() { PlayOneShot(sound_touch, 0.7f); }
void QuestManager::Play_ButtonPunchSoundSound() { PlayOneShot(punchSound, 0.7f); }

void QuestManager::SendActionButtonPressedEvent(const std::string& buttonName) {
  services::SendActionButtonPressedEvent(buttonName);
}

void QuestManager::Hit() { links::Call(OnOrBelow(ActiveHero(), "AttackTriggerC"), "Hit", {}, "AttackTriggerC"); }

void QuestManager::startFuriousAttack() {
  links::Call(OnOrBelow(ActiveHero(), "FuriousAttack"), "showTargets", {}, "FuriousAttack");
}

// ======================================================================================
// Mission data: enemy groups, placement, target icons, counting
// ======================================================================================

GameObject* QuestManager::ZoneGroup(int zone) const {
  const vz::Ref<GameObject>* zones[] = {&zone1enemies, &zone2enemies, &zone3enemies, &zone4enemies, &zone5enemies,
                                        &zone6enemies, &zone7enemies, &zone8enemies, &zone9enemies, &zone10enemies};
  return zone >= 1 && zone <= 10 ? zones[zone - 1]->get() : nullptr;
}

void QuestManager::disableEnemies() {
  for (int z = 1; z <= 10; ++z)
    if (GameObject* g = ZoneGroup(z)) g->SetActive(false);
  SetActive(freeQuestenemies, false);
  if (TargetPoint)
    if (vz::Transform* area = TargetPoint->transform()->Find("Area")) area->gameObject()->SetActive(true);
  if (GameObject* a = ActiveArrow()) a->SetActive(false);
  SetActive(successTargetPoint, false);
  carMission = false;
  celebration = true;
}

void QuestManager::activatingEnemies(int quest) {
  if (IsMissionWithContent(quest)) {
    if (GameObject* g = ZoneGroup(quest + 1)) g->SetActive(true);
  } else if (quest == 10) {
    SetActive(freeQuestenemies, true);
  }
}

void QuestManager::settingPositions(int quest) {
  GameObject* arrowObject = ActiveArrow();
  if (arrowObject) arrowObject->SetActive(true);
  GameObject* hero = ActiveHero();
  if (IsMissionWithContent(quest)) {
    if (hero && size_t(quest) < zonePositions.size() && zonePositions[size_t(quest)]) {
      const vz::Transform& start = *zonePositions[size_t(quest)];
      hero->transform()->SetPosition(start.position());
      hero->transform()->SetRotation(start.rotation());
    }
    if ((quest == 3 || quest == 8 || quest == 9) && arrowObject) arrowObject->SetActive(false);
  } else if (quest == 10) {
    disableArrow();
    lastQuest = true;
    if (hero && zonePositions.size() > 5 && zonePositions[5]) hero->transform()->SetPosition(zonePositions[5]->position());
  }
}

void QuestManager::SetIconText(GameObject* icon, int amount) {
  if (!icon) return;
  if (auto* text = icon->GetComponentInChildren<vz::ui::Text>(true)) text->text = amount < 0 ? "" : std::to_string(amount);
}

void QuestManager::showTargets() {
  bool any = false;
  for (const auto& iconRef : animals) {
    GameObject* icon = iconRef.get();
    if (!icon) continue;
    for (size_t j = 0; j < target.size(); ++j) {
      if (icon->name != target[j]) continue;
      icon->SetActive(true);
      pivotPoint -= kSlotStep;
      vz::Vec3 local = icon->transform()->localPosition();
      pivot = {local.x, pivotPoint, 0};
      icon->transform()->SetLocalPosition(pivot);
      SetIconText(icon, j < Amount.size() ? Amount[j] : 0);
      any = true;
    }
  }
  setPanel(pivotPoint);
  if (panel && !succeeded_) panel->SetActive(any);
}

void QuestManager::setPanel(float pivotY) {
  // The panel hangs from its top edge; it grows downwards to hold every icon above its lowest slot.
  vz::ui::RectTransform* rect = panel ? panel->GetComponent<vz::ui::RectTransform>() : nullptr;
  if (!rect) return;
  if (panelBaseHeight_ < 0) panelBaseHeight_ = rect->sizeDelta.y;
  float needed = (kFirstSlot - pivotY) + 16.0f;
  rect->sizeDelta.y = std::max(panelBaseHeight_, needed);
}

vz::Vec3 QuestManager::setPivot(float X) {
  pivotPoint -= kSlotStep;
  return {X, pivotPoint, 0};
}

void QuestManager::CountDown(const std::string& name) {
  size_t n = std::min(target.size(), Amount.size());
  for (size_t i = 0; i < n; ++i) {
    if (target[i] != name || Amount[i] <= 0) continue;
    Amount[i] -= 1;
    for (const auto& icon : animals)
      if (icon && icon->name == name) {
        SetIconText(icon.get(), Amount[i]);
        break;
      }
  }
}

void QuestManager::targetKilled(const std::string& deadtarget) { CountDown(deadtarget); }
void QuestManager::reached(const std::string& targetName) { CountDown(targetName); }
void QuestManager::consumed(const std::string& targetName) { CountDown(targetName); }

void QuestManager::AfterCutScene() {
  if (questId == 4 && !randomObjects.empty()) SetActive(randomObjects[0], false);
}

void QuestManager::setArrowDirection(vz::Vec3 pos) {
  GameObject* a = ActiveArrow();
  if (!a) return;
  // The arrow component follows an object, so the point gets a marker of its own.
  if (!arrowGoal_) arrowGoal_ = GameObject::Create("ArrowGoal");
  GameObject* goal = arrowGoal_.get();
  goal->transform()->SetPosition(pos);
  a->transform()->LookAt(pos);
  if (auto* guide = a->GetComponent<::arrow>()) guide->setTarget(goal);
}

void QuestManager::disableArrow() {
  SetActive(TargetPoint, false);
  if (GameObject* a = ActiveArrow()) a->SetActive(false);
}

void QuestManager::enableChild1() {
  SetActive(childHorse1, true);
  if (bool* f = links::BoolField(OnOrBelow(childHorse1.get(), "AIfriendC"), "allowFollowing")) *f = true;
  else vz::LogOnce("QuestManager.child1", "childHorse1 has no AIfriendC: it does not follow");
}

void QuestManager::enableChild2() {
  SetActive(childHorse2, true);
  if (bool* f = links::BoolField(OnOrBelow(childHorse2.get(), "AIfriendC"), "allowFollowing")) *f = true;
  else vz::LogOnce("QuestManager.child2", "childHorse2 has no AIfriendC: it does not follow");
}

void QuestManager::showTarget(int quest) {
  for (size_t i = 0; i < 7 && i < targets.size(); ++i) SetActive(targets[i], false);
  auto show = [this](size_t i) {
    if (i < targets.size()) SetActive(targets[i], true);
  };
  switch (quest) {
    case 0:
    case 6:
      show(0);
      break;
    case 1:
    case 9:
      show(1);
      break;
    case 2:
      show(2);
      break;
    case 3:
    case 8:
      show(3);
      break;
    case 4:
    case 7:
      show(4);
      break;
    case 5:
      show(2);
      show(3);
      break;
    default:
      break;
  }
}

// ======================================================================================
// The active hero and links to neighbours
// ======================================================================================

int QuestManager::HeroIndex() const { return gameplay::count; }

namespace {
GameObject* Entry(const std::vector<vz::Ref<GameObject>>& list, int i) {
  return i >= 0 && size_t(i) < list.size() ? list[size_t(i)].get() : nullptr;
}
}  // namespace

GameObject* QuestManager::ActiveHero() const { return Entry(players, HeroIndex()); }
GameObject* QuestManager::ActivePlayerList() const { return Entry(playerList, HeroIndex()); }
GameObject* QuestManager::ActiveArrow() const { return Entry(arrow, HeroIndex()); }

bool QuestManager::Flying() const {
  bool* flying = links::BoolField(links::On(gameObject(), "Tranformation"), "flying");
  return flying && *flying;
}

int& QuestManager::SkipCounter() { return gameplay::skipCounter; }

// The ad takes the left of the screen and the panel the right; the map would sit on the panel.
void QuestManager::ShowNative() {
  HideOverlays(panelHid_);
  if (MaxSDKManager* ads = Ads()) ads->ShowNative();
}

void QuestManager::HideNative() {
  ShowOverlays(panelHid_);
  if (MaxSDKManager* ads = Ads()) ads->HideNative();
}

void QuestManager::ShowInterstitialWhenReady() {
  if (MaxSDKManager* ads = Ads(); ads && ads->IsInterLoaded()) ads->ShowInterstitial();
}

void QuestManager::PlayClip(GameObject* banner, const std::string& clip) {
  auto* anim = banner ? banner->GetComponent<vz::ui::UIAnimation>() : nullptr;
  if (!anim) {
    vz::LogOnce("QuestManager.bannerClip", "gameOverPanel has no UIAnimation: ", clip, " skipped");
    return;
  }
  anim->Play(clip);
}

void QuestManager::SetBannerText(const std::string& text) {
  if (!gameOverPanel) return;
  if (auto* t = gameOverPanel->GetComponentInChildren<vz::ui::Text>(true)) t->text = text;
}

void QuestManager::Announce(int number, int level, int show) {
  if (unlockAnnouncer) {
    unlockAnnouncer(number, level, show);
    return;
  }
  vz::LogOnce("QuestManager.announce", "No unlock announcement in this build: unlock of level ", level, " stored only");
}

void QuestManager::PlayOneShot(const vz::Asset<vz::AudioClip>& clip, float volume) {
  if (!audioSource || !clip) return;
  audioSource->PlayOneShot(clip, volume);
}

void QuestManager::SetHeroTag(GameObject* hero, const char* tag) {
  if (hero) hero->tag = tag;
}

CLProgress* QuestManager::Progress() { return GetComponent<CLProgress>(); }

Quests* QuestManager::MissionList() {
  Quests* q = GetComponent<Quests>();
  if (!q) vz::LogOnce("QuestManager.quests", "GameManager has no Quests: no mission can be loaded");
  return q;
}

void QuestManager::LoadScene(const char* name) {
  requestedScene = name;
  vz::Log("Mission controller: loading ", name);
  vz::SceneManager::LoadScene(name);
}

// ======================================================================================
// Registration
// ======================================================================================

VZ_ENUM(MissionState, {{"Idle", MissionState::Idle},
                       {"Tutorial", MissionState::Tutorial},
                       {"Intro", MissionState::Intro},
                       {"Briefing", MissionState::Briefing},
                       {"Playing", MissionState::Playing},
                       {"Paused", MissionState::Paused},
                       {"Celebrating", MissionState::Celebrating},
                       {"Result", MissionState::Result},
                       {"Dying", MissionState::Dying},
                       {"Failed", MissionState::Failed},
                       {"Completed", MissionState::Completed}});

VZ_REFLECT(QuestManager) {
  // state
  VZ_FIELD(questId);
  VZ_FIELD(target);
  VZ_FIELD(Amount);
  VZ_FIELD(counter);
  VZ_FIELD(startQuest);
  VZ_FIELD(tutorial);
  VZ_FIELD(death);
  VZ_FIELD(celebrate);
  VZ_FIELD(lastQuest);
  VZ_FIELD(carMission);
  VZ_FIELD(celebration);
  VZ_FIELD(showWindow);
  VZ_FIELD(pause);
  VZ_FIELD(startok);
  VZ_FIELD(pivotPoint);
  VZ_FIELD(pivot);
  VZ_FIELD(eatProgress);
  VZ_FIELD(allowEat);
  VZ_FIELD(IsMoving);
  VZ_FIELD(destinations);
  VZ_FIELD(allowTimer);
  VZ_FIELD(timerCount);
  VZ_FIELD(state);
  VZ_FIELD(requestedScene);
  // heroes and props
  VZ_FIELD(players);
  VZ_FIELD(playerList);
  VZ_FIELD(arrow);
  VZ_FIELD(mate);
  VZ_FIELD(childHorse1);
  VZ_FIELD(childHorse2);
  VZ_FIELD(glass);
  VZ_FIELD(building);
  VZ_FIELD(CutSceneCam);
  VZ_FIELD(TargetPoint);
  VZ_FIELD(successTargetPoint);
  // panels
  VZ_FIELD(pauseWindow);
  VZ_FIELD(infoBox);
  VZ_FIELD(infoBoxOk);
  VZ_FIELD(questInfoPanel);
  VZ_FIELD(successBox);
  VZ_FIELD(rateBox);
  VZ_FIELD(gameOver);
  VZ_FIELD(skipPopUp);
  VZ_FIELD(noVideoPopUp);
  VZ_FIELD(OkPanell);
  VZ_FIELD(Doublereward);
  VZ_FIELD(rewardAmount);
  VZ_FIELD(completedPanel);
  VZ_FIELD(gameOverPanel);
  VZ_FIELD(infoBoxText);
  VZ_FIELD(questInfoText);
  VZ_FIELD(infoBoxTitle);
  VZ_FIELD(reviveButton);
  VZ_FIELD(Eat);
  VZ_FIELD(EatBAR);
  VZ_FIELD(eatBarFrame);
  VZ_FIELD(hudCanvas);
  VZ_FIELD(otherBtnCanvas);
  VZ_FIELD(canvas);
  VZ_FIELD(hiddenForShots);
  VZ_FIELD(timerLabel);
  VZ_FIELD(timerText);
  VZ_FIELD(sound_touch);
  VZ_FIELD(punchSound);
  VZ_FIELD(successSound);
  VZ_FIELD(failureSound);
  // mission data
  VZ_FIELD(zonePositions);
  VZ_FIELD(points);
  VZ_FIELD(zone1enemies);
  VZ_FIELD(zone2enemies);
  VZ_FIELD(zone3enemies);
  VZ_FIELD(zone4enemies);
  VZ_FIELD(zone5enemies);
  VZ_FIELD(zone6enemies);
  VZ_FIELD(zone7enemies);
  VZ_FIELD(zone8enemies);
  VZ_FIELD(zone9enemies);
  VZ_FIELD(zone10enemies);
  VZ_FIELD(freeQuestenemies);
  VZ_FIELD(animals);
  VZ_FIELD(panel);
  VZ_FIELD(targets);
  VZ_FIELD(randomObjects);
  VZ_FIELD(storeLinkPrefix);

  t.Op("getQuest", &QuestManager::getQuest);
  t.Op("setQuestID", &QuestManager::setQuestID);
  t.Op("questSuccessfull", &QuestManager::questSuccessfull);
  t.Op("showSuccessBox", &QuestManager::showSuccessBox);
  t.Op("hideSuccessStartNext", &QuestManager::hideSuccessStartNext);
  t.Op("successHome", &QuestManager::successHome);
  t.Op("RateUs", &QuestManager::RateUs);
  t.Op("DoubleScore", &QuestManager::DoubleScore);
  t.Op("FreeRoam", &QuestManager::FreeRoam);
  t.Op("DualScore", &QuestManager::DualScore);
  t.Op("questProgression", &QuestManager::questProgression);
  t.Op("startNext", &QuestManager::startNext);
  t.Op("GameOver", &QuestManager::GameOver);
  t.Op("showGameOver", &QuestManager::showGameOver);
  t.Op("Revive", &QuestManager::Revive);
  t.Op("Restart", &QuestManager::Restart);
  t.Op("Home", &QuestManager::Home);
  t.Op("skipVideoWatched", &QuestManager::skipVideoWatched);
  t.Op("skipVideoNotWatched", &QuestManager::skipVideoNotWatched);
  t.Op("OkayNoVideo", &QuestManager::OkayNoVideo);
  t.Op("SkipWithVideo", &QuestManager::SkipWithVideo);
  t.Op("StartOk", &QuestManager::StartOk);
  t.Op("PauseMenu", &QuestManager::PauseMenu);
  t.Op("Resume", &QuestManager::Resume);
  t.Op("OpenInfoPanel", &QuestManager::OpenInfoPanel);
  t.Op("CloseInfoPanel", &QuestManager::CloseInfoPanel);
  t.Op("hideGUI", &QuestManager::hideGUI);
  t.Op("showGUI", &QuestManager::showGUI);
  t.Op("showEat", &QuestManager::showEat);
  t.Op("hideEat", &QuestManager::hideEat);
  t.Op("Eatbar", &QuestManager::Eatbar);
  t.Op("Play_ButtonClickSound", &QuestManager::Play_ButtonClickSound);
  t.Op("Play_ButtonPunchSoundSound", &QuestManager::Play_ButtonPunchSoundSound);
  t.Op("SendActionButtonPressedEvent", &QuestManager::SendActionButtonPressedEvent);
  t.Op("Hit", &QuestManager::Hit);
  t.Op("startFuriousAttack", &QuestManager::startFuriousAttack);
  t.Op("disableEnemies", &QuestManager::disableEnemies);
  t.Op("activatingEnemies", &QuestManager::activatingEnemies);
  t.Op("settingPositions", &QuestManager::settingPositions);
  t.Op("showTargets", &QuestManager::showTargets);
  t.Op("setPanel", &QuestManager::setPanel);
  t.Op("targetKilled", &QuestManager::targetKilled);
  t.Op("reached", &QuestManager::reached);
  t.Op("consumed", &QuestManager::consumed);
  t.Op("UnlockObjects", &QuestManager::UnlockObjects);
  t.Op("AfterCutScene", &QuestManager::AfterCutScene);
  t.Op("setArrowDirection", &QuestManager::setArrowDirection);
  t.Op("disableArrow", &QuestManager::disableArrow);
  t.Op("enableChild1", &QuestManager::enableChild1);
  t.Op("enableChild2", &QuestManager::enableChild2);
  t.Op("showTarget", &QuestManager::showTarget);
}
