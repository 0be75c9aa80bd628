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
#include "game/base/Counters.h"
#include "game/base/StoreLink.h"
#include "game/base/MissionTable.h"
#include "game/audio/AudioLinks.h"
#include "game/base/EngineLinks.h"
#include "game/base/Services.h"
#include "game/hero/HeroLinks.h"
#include "game/powers/PowerLinks.h"
#include "game/vehicles/VehicleLinks.h"
#include "game/missions/CLProgress.h"
#include "game/hud/CanvasScript.h"
#include "game/hud/MissionCelebration.h"
#include "game/missions/CollectionQuest.h"
#include "game/missions/QuestProgress.h"
#include "game/hud/TargetIcons.h"
#include "game/hud/Tutorials.h"
#include "game/hud/arrow.h"
#include "game/hud/gameplay.h"
#include "game/missions/Quests.h"
#include "game/missions/CutsceneManager.h"
#include "game/missions/PointsAndDestinations.h"
#include "game/missions/MissionAds.h"
#include "game/missions/MissionAnalytics.h"

using vz::GameObject;
using vz::PrefStore;
namespace mt = missiontable;

namespace {

// Runs a visit to the gameplay scene as a state machine. Start hands over to the tutorial or calls
// getQuest, which places the hero, wakes an enemy group and plays the intro shot where the mission
// has one; StartOk then begins play. Reports from play lower the numbers in Amount through
// CountDown, and Update declares success once they have all reached zero. Success and failure each
// pass through a timed step to a panel whose buttons store progress or load another scene. The
// flags startQuest, death and succeeded_ keep these paths from overtaking each other.
constexpr float kIntroSeconds = 4.0f;

// A reference that yields no object is ignored, so callers can pass optional scene objects
// unchecked.
void SetActive(const vz::Ref<GameObject>& go, bool on) {
  if (GameObject* g = go.get()) g->SetActive(on);
}

// Switches the component and not its object, so a canvas can stop drawing while the object it sits
// on stays active.
template <class C>
void Enable(const vz::Ref<C>& c, bool on) {
  if (C* p = c.get()) p->SetEnabled(on);
}

}  // namespace

// ======================================================================================
// Creation and mission start
// ======================================================================================

void QuestManager::Awake() {
  audioSource = GetComponent<vz::AudioSource>();
  // questProgression and skipVideoWatched record progress through this component and skip that
  // step without it, so it has to exist before a mission can end.
  if (!GetComponent<CLProgress>()) {
    vz::LogOnce("QuestManager.clprogress", "GameManager has no CLProgress: one was added");
    gameObject()->AddComponent<CLProgress>();
  }
}

void QuestManager::Start() {
  MissionAds::HideBanner();

  // The flag belongs to a class reached by name and may be absent; a missing flag counts as no
  // glasses.
  bool* glasses = powerlinks::ChangeGadgets_glasssss.Get();
  SetActive(glass, glasses && *glasses);

  if (bool* mute = audiolinks::soundimage_ismute.Get(); mute && *mute && audioSource) audioSource->mute = true;
  vz::platform::SetOrientationLock(vz::platform::Orientation::Landscape);

  celebrate = false;
  death = false;
  SetActive(mate, false);
  SetActive(TargetPoint, false);
  SetActive(CutSceneCam, false);

  canvasScript = vz::FindObjectOfType<CanvasScript>();
  questProgress = vz::FindObjectOfType<QuestProgress>();
  if (!questProgress) vz::LogOnce("QuestManager.orbit", "No QuestProgress in the scene: no celebration camera");
  // Kept as the fallback for JudgeStars and Revive when the hero's own object carries no StatusC.
  statusC = herolinks::StatusC.InScene();
  playerClass = herolinks::PlayerInputControllerC.InScene();

  SetActive(zone1enemies, false);
  SetActive(zone2enemies, false);
  lastQuest = false;
  SetActive(gameOver, false);

  // The main menu creates the key; a first play that starts here has not had the tutorial either.
  if (!PrefStore::HasKey("Tutorial") || PrefStore::GetInt("Tutorial") == 1) {
    // The mission is not loaded on this path: startQuest is left alone and Update's mission checks
    // wait until getQuest runs.
    tutorial = true;
    Enter(MissionState::Tutorial);
    if (Tutorials* tutorials = GetComponent<Tutorials>()) {
      tutorials->tutorialOk();
    } else {
      // Without the tutorial pages nothing would ever start the mission.
      vz::LogOnce("QuestManager.tutorials", "No Tutorials on GameManager: the tutorial is skipped");
      // Clearing the key makes the next visit go straight to its mission instead of coming through
      // here again.
      PrefStore::SetInt("Tutorial", 0);
      tutorial = false;
      getQuest(PrefStore::GetInt("Quest"));
    }
    return;
  }
  tutorial = false;
  getQuest(PrefStore::GetInt("Quest"));
}

// Sets up mission n in the current scene and starts it. It runs on arrival and again from TimeUp
// to retry the same mission, so it must undo what an earlier attempt left behind.
void QuestManager::getQuest(int n) {
  // While FreeMode is 1 the requested number is ignored, whatever the caller or the stored Quest
  // key says.
  if (PrefStore::GetInt("FreeMode") == 1) n = mt::kFreeRoam;
  questId = n;
  Quests* list = MissionList();
  // A false answer, or no Quests component at all, leads to the game-completed branch at the end.
  bool exists = list && list->setQuest(questId);

  // The order matters: disableEnemies hides all groups and the arrow, and the two calls after it
  // switch on what this mission needs. Run later, it would hide the new mission's enemies.
  disableEnemies();
  activatingEnemies(questId);
  settingPositions(questId);

  SetActive(TargetPoint, true);
  // The marker moves to the mission's own point. If points is too short or the entry is empty, the
  // marker stays where it was.
  if (mt::HasContent(n)) {
    if (size_t(n) < points.size() && points[size_t(n)] && TargetPoint)
      TargetPoint->transform()->SetPosition(points[size_t(n)]->position());
  } else if (n == mt::kFreeRoam) {
    SetActive(TargetPoint, false);
  }
  // A mission without an intro shot goes straight to Playing and gets no briefing from here.
  bool intro = mt::HasIntro(n);
  Enter(intro ? MissionState::Intro : MissionState::Playing);
  if (intro) StartCoroutine(IntroSequence(n, kIntroSeconds), "IntroSequence");

  if (exists) {
    // Opens Update's countdown and success check, which return early while this is false.
    startQuest = true;
    target = list->getQuestTarget();
    Amount = list->getQuestTargetAmount();
    showTargets();
  } else {
    if (!intro) Enter(MissionState::Completed);
    StartCoroutine(GameCompleted(), "GameCompleted");
  }
}

// Works in two halves around the wait. The first hides the controls and starts the shot; the
// second brings them back and opens the briefing. Play can move on during the wait, so the second
// half tests succeeded_, death and state afresh.
vz::Coroutine QuestManager::IntroSequence(int quest, float time) {
  // Paired with unFreeze after the wait, which stands outside the success check so that a flying
  // hero is released on either path.
  if (Flying()) vehiclelinks::Tranformation_freeze.CallOn(gameObject());
  // The tag stays "Nothing" through the shot and the briefing; StartOk sets "Player" on the
  // playerList entry when play begins.
  SetHeroTag(ActiveHero(), "Nothing");
  SetActive(TargetPoint, false);

  vz::Component* dogs = herolinks::dogsactive.On(gameObject());
  // Both the camera object and its CutsceneManager are optional. Without them the wait still runs,
  // so the briefing comes after the same delay.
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
  if (GameObject* cams = herolinks::dogsactive_cams.Of(dogs); cams && cutscene) {
    cams->SetActive(false);
    camerasHidden = true;
  }

  co_await vz::Wait{time};

  // The cameras are looked up again, because the object held before the wait may be gone by now.
  if (camerasHidden)
    if (GameObject* cams = herolinks::dogsactive_cams.Of(herolinks::dogsactive.On(gameObject()))) cams->SetActive(true);
  // After a win SuccessSequence owns the screen, and showing the controls or the briefing here
  // would cover the celebration.
  if (!succeeded_) {
    // A mission already won during its intro goes straight on with its celebration.
    // No mission behind it (the game is completed): no marker leading nowhere.
    if (questId != mt::kFreeRoam && startQuest) SetActive(TargetPoint, true);
    showGUI();
    // GameOver switched this canvas off if the hero fell during the shot, and it must stay off
    // under the failure panel.
    if (!death) Enable(otherBtnCanvas, true);
    ShowAfterShot();
    // The state may have left Intro during the wait, for example to Paused, Dying or Completed,
    // and must not be pulled back to Briefing.
    if (state == MissionState::Intro) Enter(MissionState::Briefing);
    Quests* list = MissionList();
    showInfoBox(list ? list->quest : std::string(), quest);
  }
  if (Flying()) vehiclelinks::Tranformation_unFreeze.CallOn(gameObject());
  AfterCutScene();
}

void QuestManager::showInfoBox(const std::string& statement, int quest) {
  Play_ButtonClickSound();
  SetActive(infoBox, true);
  ShowNative();
  // Missions are numbered from zero inside and from one on screen: quest 0 reads "MISSION 1" and
  // quest 11 reads "MISSION 12".
  if (infoBoxTitle)
    infoBoxTitle->text = quest == mt::kFreeRoam ? std::string("FREE ROAM") : "MISSION " + std::to_string(quest + 1);
  if (infoBoxText) infoBoxText->text = statement;
  else vz::LogOnce("QuestManager.infoBoxText", "QuestManager: infoBoxText is not assigned");
  StartCoroutine(HideOkForAWhile(), "HideOkForAWhile");
}

// Takes the OK button away for 2.5 seconds, so a hasty tap cannot close the briefing as it opens.
vz::Coroutine QuestManager::HideOkForAWhile() {
  Play_ButtonClickSound();
  SetActive(infoBoxOk, false);
  co_await vz::Wait{2.5f};
  SetActive(infoBoxOk, true);
}

// The briefing's OK button: closes the box, gives the hero its "Player" tag and moves the mission
// into play.
void QuestManager::StartOk() {
  MissionAnalytics::Story("Start", questId);
  // Game time runs again before an interstitial may stop it, not behind it.
  vz::Time::timeScale = 1.0f;
  ShowInterstitialWhenReady();
  HideNative();
  SetActive(infoBox, false);
  Play_ButtonClickSound();
  SetHeroTag(ActivePlayerList(), "Player");
  startok = true;
  // Other states are left as they are, so a late press cannot turn Dying or Completed back into
  // Playing.
  if (state == MissionState::Briefing || state == MissionState::Intro) Enter(MissionState::Playing);
  MissionAnalytics::LevelPlay(PrefStore::GetInt("SavedQuest"));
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
  // The phone's back key (Escape on a keyboard) closes the mission-info panel or the pause window as
  // their own buttons do, and pauses a mission in play.
  if (vz::Input::GetKeyDown(vz::KeyCode::Escape)) {
    // The order of the tests makes one press close one window. PauseMenu is a toggle that takes
    // its closing branch when time stands still, so it is called here only while time runs.
    if (questInfoPanel && questInfoPanel->activeInHierarchy()) CloseInfoPanel();
    else if (state == MissionState::Paused && showWindow) Resume();
    else if (state == MissionState::Playing && vz::Time::timeScale > 0) PauseMenu();
  }
  // False until getQuest has loaded an existing mission, and false again after a win, which stops
  // the countdown and the success check together.
  if (!startQuest) return;

  // allowTimer works as a latch. It drops while a one-second tick is pending, so the frames in
  // between start no second tick. From timerCount 3 the label shows 3, 2 and 1, and the pass that
  // finds 0 ends the attempt.
  if (allowTimer) {
    if (timerCount > 0) {
      allowTimer = false;
      if (timerText) timerText->text = std::to_string(timerCount);
      // The controller is passed as a parameter because a coroutine keeps its parameters across
      // the wait, while the captures of this temporary lambda would be gone. The Ref lets the tick
      // end quietly if the controller no longer exists.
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
      // Refilled for the next attempt. The latch stays down, so the countdown does not run again
      // until something sets allowTimer.
      timerCount = 140;
    }
  }

  // Counts the finished targets. Amount {0, 2, 0} gives 2 of 3 and play goes on; when the middle
  // entry reaches 0 the sum is 3 and the mission is won. An empty Amount matches at once with 0 of
  // 0, so a counted mission needs at least one target.
  for (int a : Amount) counter += a == 0;
  // Set on each frame of a running mission, so the building shows in its own mission and stays
  // hidden in the others.
  if (building) building->SetActive(questId == mt::kBuildingMission);
  // The L key replaces the tally with the full number of targets. The tests for a counted mission
  // and a living hero still apply.
  if (cheat) {
    startQuest = true;
    counter = int(Amount.size());
  }
  // A hero lying dead does not win; the failure panel is on its way.
  if (counter == int(Amount.size()) && mt::IsCounted(questId) && !death) {
    if (questId == mt::kBuildingMission) SetActive(building, true);
    if (questId == mt::kCollectionMission) SetActive(timerLabel, false);
    // Cleared before the success step, so the next frame returns early and cannot win the mission
    // a second time.
    startQuest = false;
    questSuccessfull();
  }
  // The tally starts from zero in each frame. A value set from outside, as ChildSlept does,
  // therefore counts for one pass only.
  counter = 0;
}

// Shows the time-up banner for two seconds, gives it one more to close, then starts the same
// mission over in the same scene.
vz::Coroutine QuestManager::TimeUp() {
  pause = true;
  SetBannerText("TIME UP !");
  PlayClip(gameOverPanel.get(), "GameOver_Open");
  co_await vz::Wait{2.0f};
  PlayClip(gameOverPanel.get(), "GameOver_Close");
  co_await vz::Wait{1.0f};
  // The cast gives null both for an empty reference and for a component of another type, so the
  // notice is simply left out then.
  if (auto* notifier = dynamic_cast<CanvasScript*>(canvasScript.get())) notifier->TimeUpStartAgain();
  // setPivot lowers pivotPoint step by step; without this reset the retry's icons would be laid
  // out from where the last attempt stopped.
  pivotPoint = TargetIcons::kFirstSlot;
  pause = false;
  getQuest(questId);
}

// ======================================================================================
// Success and the result panel
// ======================================================================================

void QuestManager::questSuccessfull() {
  // Set before anything else. From here on GameOver ignores the hero's fall, the intro leaves the
  // screen alone and showTargets keeps the target panel hidden.
  succeeded_ = true;
  if (mt::In(mt::kTimedMissions, questId)) allowTimer = false;
  Enter(MissionState::Celebrating);
  StartCoroutine(SuccessSequence(), "SuccessSequence");
  disableArrow();
}

// Clears the screen, judges the stars, then times the celebration, the camera orbit and the result
// panel with three waits.
vz::Coroutine QuestManager::SuccessSequence() {
  Enable(hudCanvas, false);
  Enable(otherBtnCanvas, false);
  // Nothing later in this sequence calls ShowAfterShot, so these overlays stay hidden under the
  // result panel.
  HideForShot();
  // The joystick and the last enemy's bar go with the rest of the HUD, not seconds later.
  if (canvas) canvas->gameObject()->SetActive(false);
  for (const auto& p : players)
    if (p) herolinks::EnemyHealthBarC_Hide.CallOn(p.get());
  // Length of the orbit. The panel opens after 2 + 5 + 1 = 8 seconds, or after 2 + 1 + 1 = 4 when
  // the hero is flying.
  float d = 5.0f;
  if (Flying()) {
    vehiclelinks::Tranformation_RotCamSwitch.CallOn(gameObject());
    d = 1.0f;
  }
  // The result is judged as the mission ends: the celebration and the panel after it show the same.
  starsEarned = JudgeStars();
  if (MissionCelebration* party = celebrationPanel.get()) {
    Quests* list = MissionList();
    // A mission number outside the list gives an empty name and never an index past the end.
    std::string name =
        list && questId >= 0 && size_t(questId) < list->allQuests.size() ? list->allQuests[size_t(questId)].name : std::string();
    if (party->mission) party->mission->text = MissionCelebration::MissionLine(questId, name, questId == mt::kFreeRoam);
    // The length given to the celebration is the sum of the three waits below. Change them
    // together, or the party and the panel drift apart.
    party->Play(starsEarned, kMissionReward, 2.0f + d + 1.0f, ActivePlayerList());
  }
  co_await vz::Wait{2.0f};
  if (auto* orbit = dynamic_cast<QuestProgress*>(questProgress.get())) orbit->EnableRotateCamera();
  PlayOneShot(successSound, 0.8f);
  // The animation is asked of the hero's main model, on the object itself or below it. A hero
  // without a model skips it.
  if (GameObject* model = herolinks::dogsactive_MainModel.Of(herolinks::dogsactive.On(gameObject())))
    enginelinks::Animator_Play.Call(enginelinks::Animator.OnOrBelow(model), vz::Arg::String("success"));
  // Repeated after the two-second wait, because an intro or a revive running meanwhile could have
  // switched the controls on again.
  hideGUI();
  co_await vz::Wait{d};
  if (auto* orbit = dynamic_cast<QuestProgress*>(questProgress.get())) orbit->DisableRotateCamera();
  co_await vz::Wait{1.0f};
  showSuccessBox();
}

void QuestManager::showSuccessBox() {
  // Nothing of the celebration stays under the panel.
  if (MissionCelebration* party = celebrationPanel.get()) party->Hide();
  Play_ButtonClickSound();
  MissionAnalytics::Story("Success", questId);
  // The listed missions show the rating box in place of the success box, and without the native
  // ad.
  if (mt::In(mt::kRateUsMissions, questId)) {
    SetActive(rateBox, true);
    if (ports::RateUs* stars = ports::RateUsPort()) stars->PlayStars();
    else vz::LogOnce("links.missing.RateUsStarManager.test", "No RateUsStarManager found: test skipped");
  } else {
    SetActive(successBox, true);
    ShowNative();
  }
  // A fresh panel may be doubled once, so the flag and the button are reset together; DualScore
  // had hidden the button.
  doublePaid_ = false;
  if (Doublereward) {
    Doublereward->interactable = true;
    Doublereward->gameObject()->SetActive(true);
  }
  // Shows the single reward. The coins themselves are added by questProgression when the player
  // leaves the panel.
  if (rewardAmount) rewardAmount->text = "+" + std::to_string(kMissionReward) + " COINS";
  ShowStars();
  SetActive(OkPanell, false);
  resultShown_ = true;
  Enter(MissionState::Result);
  MissionAnalytics::LevelSuccess();
}

// Starts from three stars and takes one off for a revive and one for ending below half health.
// Unrevived at 50 of 100 keeps all three, since 50 * 2 reaches 100; revived at 40 of 100 leaves 3
// - 1 - 1 = 1. A maximum of zero or less means the health is unknown and costs nothing.
int QuestManager::StarsFor(bool revived, int health, int maxHealth) {
  bool healthy = maxHealth <= 0 || health * 2 >= maxHealth;
  return 3 - (revived ? 1 : 0) - (healthy ? 0 : 1);
}

// Reads the health from the active hero, or from the StatusC found at Start when the hero has
// none.
int QuestManager::JudgeStars() {
  GameObject* hero = ActivePlayerList();
  vz::Component* status = herolinks::StatusC.OnOrBelow(hero);
  if (!status) status = statusC.get();
  const int* health = herolinks::StatusC_health.Of(status);
  const int* most = herolinks::StatusC_maxHealth.Of(status);
  // If either number is missing, the maximum is passed as 0, which StarsFor treats as healthy; a
  // hero without readable health loses no star.
  return StarsFor(revived_, health ? *health : 0, health && most ? *most : 0);
}

void QuestManager::ShowStars() {
  // A panel shown without the celebration before it (a script, a test) judges the result itself.
  if (!succeeded_) starsEarned = JudgeStars();
  // Image i is lit when i is below starsEarned: with 2 stars, images 0 and 1 turn gold and image 2
  // stays pale.
  for (size_t i = 0; i < resultStars.size(); ++i)
    if (vz::ui::Image* star = resultStars[i].get()) {
      bool earned = int(i) < starsEarned;
      star->sprite = earned ? "star" : "star_empty";
      star->color = earned ? vz::Color(1.0f, 0.84f, 0.3f, 1.0f) : vz::Color(1, 1, 1, 0.45f);
    }
}

void QuestManager::hideSuccessStartNext() {
  Play_ButtonClickSound();
  ShowInterstitialWhenReady();
  HideNative();
  vz::Time::timeScale = 1.0f;
  SetActive(successBox, false);
  SetActive(rateBox, false);
  // The 1 travels through questProgression and UnlockObjects to the announcer as its show
  // argument; RateUs passes 0 instead.
  questProgression(1);
}

void QuestManager::successHome() {
  MissionAnalytics::Story("SuccessHome", questId);
  Play_ButtonClickSound();
  HideNative();
  // Advances questId on the first press, so the line after it stores the following mission. It
  // also asks for the "InAppPurchase" scene, which the request for "MainMenu" below replaces in
  // requestedScene.
  questProgression(1);
  PrefStore::SetInt("Quest", questId);
  LoadScene("MainMenu");
}

void QuestManager::RateUs() {
  Play_ButtonClickSound();
  storelink::OpenStorePage(storeLinkPrefix);
  SetActive(rateBox, false);
  questProgression(0);
  vz::Time::timeScale = 1.0f;
}

// Offers the rewarded video for a second reward. Payment happens in DualScore, called when the
// reward arrives, and not here.
void QuestManager::DoubleScore() {
  HideNative();
  if (doublePaid_) return;
  // The callback may come after the scene is gone. The Ref then yields null and nothing is paid,
  // where a captured this would dangle.
  vz::Ref<QuestManager> self(this);
  MissionAds::ShowRewarded([self] {
    if (QuestManager* q = self.get()) q->DualScore();
  });
}

void QuestManager::DualScore() {
  // The reward is paid once per panel, however often the video's completion arrives.
  if (doublePaid_) return;
  doublePaid_ = true;
  // Adds one reward, not two. The other comes from questProgression, and together they make the
  // doubled amount shown below.
  counters::AddToStored("TotalScore", kMissionReward);
  SetActive(OkPanell, true);
  // Paid: the button goes (its place shows the note) and the amount says what was earned.
  if (Doublereward) {
    Doublereward->interactable = false;
    Doublereward->gameObject()->SetActive(false);
  }
  if (rewardAmount) rewardAmount->text = "+" + std::to_string(2 * kMissionReward) + " COINS";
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
  // Set before anything is paid or stored. It is never cleared here, so one visit advances by one
  // mission at most.
  progressed_ = true;
  Icons().HideAll();
  int n = questId;
  // Progress is recorded under the mission just finished, so this has to come before questId moves
  // on.
  if (CLProgress* p = Progress()) p->updateLevel("Quest", n);
  questId = counters::SaturatingAdd(n, 1);
  PrefStore::SetInt("Quest", questId);
  counters::AddToStored("TotalScore", kMissionReward);
  // Must follow the step to the next mission, because the unlock table is matched against the new
  // questId. Finishing mission 4 makes questId 5 and applies the rows listed for 5.
  UnlockObjects(val);
  LoadScene("InAppPurchase");
}

// Goes through the whole table, so several rows for one mission all apply. Each key is stored
// before it is announced, and the unlock does not depend on the announcement.
void QuestManager::UnlockObjects(int val) {
  for (const mt::Unlock& u : mt::kUnlocks) {
    if (u.mission != questId) continue;
    PrefStore::SetInt(u.key, u.value);
    Announce(u.number, u.mission, val);
  }
}

// ======================================================================================
// Failure, revive and skip
// ======================================================================================

void QuestManager::GameOver() {
  // Checked first, because enemies or hazards can still bring the hero down while the celebration
  // runs.
  if (succeeded_) {
    vz::Log("The hero fell after the mission was won: no failure");
    return;
  }
  if (state == MissionState::Dying) return;  // one death, reported twice
  MissionAnalytics::Story("Failed", questId);
  // Update will not declare a win while this is set, even if the last target falls in the three
  // seconds before the panel. Revive clears it.
  death = true;
  Enter(MissionState::Dying);
  Enable(hudCanvas, false);
  Enable(otherBtnCanvas, false);
  // The joystick would peek out from under the failure panel; revive gives it back.
  if (canvas) canvas->gameObject()->SetActive(false);
  MissionAnalytics::LevelFailed();
  PlayOneShot(failureSound, 1.0f);
  // The method is named as text, so renaming showGameOver means changing this string and its
  // registration too.
  Invoke("showGameOver", 3.0f);
}

void QuestManager::showGameOver() {
  // Almost stops the game but not quite: PauseMenu treats exactly 0 as paused, and 0.001 does not
  // count as that.
  vz::Time::timeScale = 0.001f;
  Enter(MissionState::Failed);
  // A reference to a counter kept outside this object, so it outlasts a reload of the scene. At 0
  // the revive button shows and the counter goes to 1; later panels come without it until
  // skipVideoWatched sets it back to 0.
  int& skips = SkipCounter();
  // After the first offer the panel still comes back, without revive, so the player is never stuck.
  SetActive(reviveButton, skips == 0);
  SetActive(gameOver, true);
  ShowNative();
  // Raised after the button has read it; the other way round, revive would not be offered at all.
  if (skips == 0) skips += 1;
}

void QuestManager::Revive() {
  // Remembered for StarsFor, which takes one star off the result.
  revived_ = true;
  GameObject* hero = ActivePlayerList();
  vz::Component* status = herolinks::StatusC.OnOrBelow(hero);
  if (!status) status = statusC.get();
  // If the revive operation cannot be called, time and the hero are restored here, so that the
  // game does not stay frozen behind the closed panel.
  if (!herolinks::StatusC_Revive.Call(status)) {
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
  Enter(startQuest ? MissionState::Playing : MissionState::Briefing);
}

void QuestManager::Restart() {
  MissionAnalytics::Story("Restart", questId);
  Play_ButtonClickSound();
  HideNative();
  ShowInterstitialWhenReady();
  // Names the scene for the loading scene to open next. The Quest key is not written here, so the
  // reload starts from the mission already stored.
  PrefStore::SetString("Scene", "MainScene");
  if (GameObject* hero = ActivePlayerList()) vz::Destroy(hero);
  vz::Time::timeScale = 1.0f;
  LoadScene("Loading");
}

void QuestManager::Home() {
  MissionAnalytics::Story("Home", questId);
  Play_ButtonClickSound();
  HideNative();
  // Stores the current mission without advancing it, so the failed or abandoned mission is the one
  // that comes up next time.
  PrefStore::SetInt("Quest", questId);
  vz::Time::timeScale = 1.0f;
  LoadScene("MainMenu");
}

// Hands the current mission to CLProgress as a win would, but adds no coins, writes no Quest key
// and applies no unlocks itself.
void QuestManager::skipVideoWatched() {
  SetActive(skipPopUp, false);
  if (CLProgress* p = Progress()) p->updateLevel("Quest", questId);
  vz::Time::timeScale = 1.0f;
  // Writes through the reference, so the next failure offers the revive button again.
  SkipCounter() = 0;
  LoadScene("CrazyLevelScene");
}

// The answer when no video could be shown. Its OK button, OkayNoVideo, leads back to the failure
// panel, so the player still has a way on.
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
  vz::Ref<QuestManager> self(this);
  bool shown = MissionAds::ShowRewarded([self] {
    if (QuestManager* q = self.get()) q->skipVideoWatched();
  });
  // Handles the case where nothing was shown at all. When a video does start, the callback above
  // carries on.
  if (!shown) skipVideoNotWatched();
}

// Closes the game when no mission is left: the first banner stands for 3 seconds, the second for
// 2, and the completed panel follows 2 seconds after the banner starts to close, 7 in all.
vz::Coroutine QuestManager::GameCompleted() {
  Enter(MissionState::Completed);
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
  // getQuest reads this key and replaces any mission number with free roam for as long as it stays
  // 1.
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
  // One button both opens and closes. Time at exactly 0 also counts as paused, so a press while
  // the info panel holds the game closes and does not open a second window.
  if (showWindow || vz::Time::timeScale == 0.0f) {
    vz::Time::timeScale = 1.0f;
    showWindow = pause = false;
    SetActive(pauseWindow, false);
    HideNative();
    if (state == MissionState::Paused) Enter(beforePause_);
  } else {
    vz::Time::timeScale = 0.0f;
    showWindow = pause = true;
    SetActive(pauseWindow, true);
    // A state of Paused is not remembered, or closing the window would return to Paused and the
    // mission would never resume.
    if (state != MissionState::Paused) beforePause_ = state;
    Enter(MissionState::Paused);
  }
}

void QuestManager::Resume() {
  Play_ButtonClickSound();
  HideNative();
  showWindow = pause = false;
  vz::Time::timeScale = 1.0f;
  SetActive(pauseWindow, false);
  // If the state has moved on while the window was open, it is kept and not overwritten with the
  // remembered one.
  if (state == MissionState::Paused) Enter(beforePause_);
}

void QuestManager::OpenInfoPanel() {
  Play_ButtonClickSound();
  ShowNative();
  SetActive(questInfoPanel, true);
  Quests* list = MissionList();
  if (questInfoText) questInfoText->text = list ? list->quest : std::string();
  // Stops time without entering Paused. The mission state stays as it was, and CloseInfoPanel only
  // has to start time again.
  vz::Time::timeScale = 0.0f;
}

void QuestManager::CloseInfoPanel() {
  vz::Time::timeScale = 1.0f;
  Play_ButtonClickSound();
  HideNative();
  SetActive(questInfoPanel, false);
}

// Hides the play controls and switches off the hero components behind them. It leaves
// otherBtnCanvas alone, so callers that want it gone disable it themselves.
void QuestManager::hideGUI() {
  if (canvas) canvas->gameObject()->SetActive(false);
  herolinks::dogsactive_disableComponents.CallOn(gameObject());
  Enable(hudCanvas, false);
}

void QuestManager::showGUI() {
  // A flying hero does without this canvas, so it stays as it is then.
  if (!Flying()) Enable(hudCanvas, true);
  herolinks::dogsactive_enableComponents.CallOn(gameObject());
  if (canvas) canvas->gameObject()->SetActive(true);
}

// Records just the overlays that were showing, so ShowOverlays does not turn on something that was
// already off. Shots and panels keep separate lists: an overlay hidden by a shot is inactive when
// a panel opens, is not recorded again, and does not reappear when that panel closes.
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
  // Emptied so that a second call has no effect and the next hide starts a new record.
  from.clear();
}

// Changes the state even when the table lacks the move. The log key holds both state names, so
// each unexpected pair is reported under its own key.
void QuestManager::Enter(MissionState next) {
  if (!missionflow::Allows(state, next))
    vz::LogOnce(vz::Str("QuestManager.move.", missionflow::Name(state), ".", missionflow::Name(next)),
                "Mission flow: unexpected move from ", missionflow::Name(state), " to ", missionflow::Name(next));
  state = next;
}

void QuestManager::HideForShot() { HideOverlays(shotHid_); }
void QuestManager::ShowAfterShot() { ShowOverlays(shotHid_); }

void QuestManager::showEat() {
  // Searched again if Start found none, since the hero's controller may have become active later.
  if (!playerClass) playerClass = herolinks::PlayerInputControllerC.InScene();
  if (bool* eats = herolinks::PlayerInputControllerC_eats.Of(playerClass.get())) *eats = true;
  else vz::LogOnce("QuestManager.eats", "No PlayerInputControllerC with eats: the eat flag is not set");
  SetActive(Eat, true);
  SetActive(eatBarFrame, true);
}

void QuestManager::hideEat() {
  SetActive(Eat, false);
  SetActive(eatBarFrame, false);
}

// Takes one bite of a fifth from the bar and tells whether it was granted. From a full 1.0 the bar
// falls to 0.8, 0.6, 0.4 and 0.2 over four calls; the fifth finds about 0.2, hides the bar,
// refills the value to 1.0 and answers false.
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
  MissionAnalytics::ActionButtonPressed(buttonName);
}

// Passed on to the attack component on or below the active hero, so the same button serves
// whichever hero is selected.
void QuestManager::Hit() { herolinks::AttackTriggerC_Hit.Call(herolinks::AttackTriggerC.OnOrBelow(ActiveHero())); }

void QuestManager::startFuriousAttack() {
  powerlinks::FuriousAttack_showTargets.Call(powerlinks::FuriousAttack.OnOrBelow(ActiveHero()));
}

// ======================================================================================
// The mission-events port: reports from play below the mission flow
// ======================================================================================

bool QuestManager::MeatPickedUp(GameObject* meat) {
  // Outside the collection mission the meat is not handled here, and false tells the caller so.
  if (questId != mt::kCollectionMission) return false;
  consumed("Meat");
  if (auto* collection = vz::FindObjectOfType<CollectionQuest>()) collection->gotOne(meat);
  else vz::LogOnce("PIC.noCollection", "No CollectionQuest in the scene: the meat is counted but not collected");
  return true;
}

// Eating counts under the same "Meat" name as collecting, so the eat mission's target must carry
// exactly that name.
void QuestManager::FoodEaten() {
  if (questId == mt::kEatMission) consumed("Meat");
}

void QuestManager::DestinationEntered() {
  if (auto* zones = vz::FindObjectOfType<PointsAndDestinations>()) zones->Action();
  else vz::LogOnce("PIC.noDestinations", "No PointsAndDestinations in the scene: destination zone skipped");
}

// Update adds the finished targets on top of this 1 and then clears it. With a single target still
// at 1, the sum is 1 + 0 = 1 of 1, which wins a counted mission on the next pass.
void QuestManager::ChildSlept(int child) {
  counter = 1;
  // Any number other than 2 wakes the first child.
  if (child == 2) enableChild2();
  else enableChild1();
}

bool QuestManager::TutorialAttack() {
  Tutorials* tutorials = GetComponent<Tutorials>();
  // The attack matters to the tutorial at step 2 alone; at other steps the answer is false and
  // nothing is scheduled.
  if (!tutorials || tutorials->progress != 2) return false;
  tutorials->Invoke("tutorialOk", 2.0f);
  return true;
}

void QuestManager::EatPressed() {
  Play_ButtonClickSound();
  Eatbar();
}

// ======================================================================================
// Mission data: enemy groups, placement, target icons, counting
// ======================================================================================

GameObject* QuestManager::ZoneGroup(int zone) const {
  const vz::Ref<GameObject>* zones[] = {&zone1enemies, &zone2enemies, &zone3enemies, &zone4enemies, &zone5enemies,
                                        &zone6enemies, &zone7enemies, &zone8enemies, &zone9enemies, &zone10enemies};
  // Zones are numbered from one and the array from zero, so zone 1 reads entry 0. Numbers outside
  // 1 to 10 give null, which the callers test.
  return zone >= 1 && zone <= 10 ? zones[zone - 1]->get() : nullptr;
}

// Clears the enemy groups, arrow and markers of the previous attempt, which is still in the scene
// when TimeUp restarts a mission.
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
  if (mt::HasContent(quest)) {
    // Mission 0 uses zone 1 and mission 9 uses zone 10. From mission 10 on ZoneGroup gives null
    // and no group is switched on.
    if (GameObject* g = ZoneGroup(quest + 1)) g->SetActive(true);
  } else if (quest == mt::kFreeRoam) {
    SetActive(freeQuestenemies, true);
  }
}

void QuestManager::settingPositions(int quest) {
  GameObject* arrowObject = ActiveArrow();
  // disableEnemies has just hidden the arrow; it returns here and is hidden again below for the
  // missions that go without it.
  if (arrowObject) arrowObject->SetActive(true);
  GameObject* hero = ActiveHero();
  if (mt::HasContent(quest)) {
    // A missing hero, a list that is too short or an empty entry leaves the hero standing where
    // the scene put it.
    if (hero && size_t(quest) < zonePositions.size() && zonePositions[size_t(quest)]) {
      const vz::Transform& start = *zonePositions[size_t(quest)];
      hero->transform()->SetPosition(start.position());
      hero->transform()->SetRotation(start.rotation());
    }
    if (mt::In(mt::kNoArrowMissions, quest) && arrowObject) arrowObject->SetActive(false);
  } else if (quest == mt::kFreeRoam) {
    disableArrow();
    lastQuest = true;
    // Free roam has no start of its own and borrows the position of another mission; the hero's
    // rotation is not changed.
    if (hero && zonePositions.size() > size_t(mt::kFreeRoamStartOf) && zonePositions[mt::kFreeRoamStartOf])
      hero->transform()->SetPosition(zonePositions[mt::kFreeRoamStartOf]->position());
  }
}

void QuestManager::showTargets() {
  bool any = Icons().Show(target, Amount);
  setPanel(pivotPoint);
  // The panel appears only if an icon was shown, and stays away once the mission is won.
  if (panel && !succeeded_) panel->SetActive(any);
}

void QuestManager::setPanel(float pivotY) { Icons().FitPanel(pivotY); }

// Moves down one slot first and then returns the new height, so successive calls give positions
// one below the other.
vz::Vec3 QuestManager::setPivot(float X) {
  pivotPoint -= TargetIcons::kSlotStep;
  return {X, pivotPoint, 0};
}

// Lowers the count of each entry with this name by one and updates its icon, never going below
// zero. Repeated names all drop together: two "Meat" entries with Amount {2, 1} become {1, 0}
// after one report. An unknown name changes nothing.
void QuestManager::CountDown(const std::string& name) {
  size_t n = std::min(target.size(), Amount.size());
  for (size_t i = 0; i < n; ++i) {
    if (target[i] != name || Amount[i] <= 0) continue;
    Amount[i] -= 1;
    Icons().SetCount(name, Amount[i]);
  }
}

// Fills both lists in step, leaving out entries with a blank name. Finished targets stay in with 0
// left, so true means that there are named targets and not that some remain.
bool QuestManager::TargetsLeft(std::vector<std::string>& names, std::vector<int>& left) const {
  names.clear();
  left.clear();
  size_t n = std::min(target.size(), Amount.size());
  for (size_t i = 0; i < n; ++i)
    if (!target[i].empty()) {
      names.push_back(target[i]);
      left.push_back(Amount[i]);
    }
  return !names.empty();
}

// Kills, arrivals and meals are counted alike; the name alone decides which target goes down.
void QuestManager::targetKilled(const std::string& deadtarget) { CountDown(deadtarget); }
void QuestManager::reached(const std::string& targetName) { CountDown(targetName); }
void QuestManager::consumed(const std::string& targetName) { CountDown(targetName); }

void QuestManager::AfterCutScene() {
  if (questId == mt::kRandomObjectMission && !randomObjects.empty()) SetActive(randomObjects[0], false);
}

void QuestManager::setArrowDirection(vz::Vec3 pos) {
  GameObject* a = ActiveArrow();
  if (!a) return;
  // The arrow component follows an object, so the point gets a marker of its own.
  if (!arrowGoal_) arrowGoal_ = GameObject::Create("ArrowGoal");
  GameObject* goal = arrowGoal_.get();
  // The marker is made once and moved on later calls, so repeated directions do not fill the scene
  // with objects.
  goal->transform()->SetPosition(pos);
  a->transform()->LookAt(pos);
  // The leading :: is needed because the member list called arrow hides the class of the same name
  // here.
  if (auto* guide = a->GetComponent<::arrow>()) guide->setTarget(goal);
}

// Hides the target marker along with the arrow, so no sign is left pointing at a finished or
// absent goal.
void QuestManager::disableArrow() {
  SetActive(TargetPoint, false);
  if (GameObject* a = ActiveArrow()) a->SetActive(false);
}

void QuestManager::enableChild1() {
  SetActive(childHorse1, true);
  // The child follows only once this flag is set on its AIfriendC; showing the object is not
  // enough.
  if (bool* f = enginelinks::AIfriendC_allowFollowing.Of(enginelinks::AIfriendC.OnOrBelow(childHorse1.get()))) *f = true;
  else vz::LogOnce("QuestManager.child1", "childHorse1 has no AIfriendC: it does not follow");
}

void QuestManager::enableChild2() {
  SetActive(childHorse2, true);
  if (bool* f = enginelinks::AIfriendC_allowFollowing.Of(enginelinks::AIfriendC.OnOrBelow(childHorse2.get()))) *f = true;
  else vz::LogOnce("QuestManager.child2", "childHorse2 has no AIfriendC: it does not follow");
}

void QuestManager::showTarget(int quest) {
  // Clears up to the first seven entries before showing this mission's own, so targets of another
  // mission do not remain.
  for (size_t i = 0; i < 7 && i < targets.size(); ++i) SetActive(targets[i], false);
  auto show = [this](size_t i) {
    if (i < targets.size()) SetActive(targets[i], true);
  };
  for (const mt::ShownTargets& m : mt::kShownTargets) {
    if (m.mission != quest) continue;
    show(size_t(m.first));
    // A negative second number means that the mission shows a single target.
    if (m.second >= 0) show(size_t(m.second));
  }
}

// ======================================================================================
// The active hero and links to neighbours
// ======================================================================================

TargetIcons QuestManager::Icons() { return {animals, panel, pivotPoint, pivot, panelBaseHeight_}; }

// One index picks the hero from players, playerList and arrow alike, so the three lists must keep
// the same order.
int QuestManager::HeroIndex() const { return gameplay::count; }

namespace {
// An index outside the list gives null and not a stray read, so users of the active hero have to
// test for null.
GameObject* Entry(const std::vector<vz::Ref<GameObject>>& list, int i) {
  return i >= 0 && size_t(i) < list.size() ? list[size_t(i)].get() : nullptr;
}
}  // namespace

GameObject* QuestManager::ActiveHero() const { return Entry(players, HeroIndex()); }
GameObject* QuestManager::ActivePlayerList() const { return Entry(playerList, HeroIndex()); }
GameObject* QuestManager::ActiveArrow() const { return Entry(arrow, HeroIndex()); }

// A game manager without the Tranformation component counts as not flying.
bool QuestManager::Flying() const {
  bool* flying = vehiclelinks::Tranformation_flying.Of(vehiclelinks::Tranformation.On(gameObject()));
  return flying && *flying;
}

int& QuestManager::SkipCounter() { return gameplay::skipCounter; }

// The ad takes the left of the screen and the panel the right; the map would sit on the panel.
void QuestManager::ShowNative() {
  // Kept in a list apart from the shots' own, so closing a panel brings back just what that panel
  // hid.
  HideOverlays(panelHid_);
  MissionAds::ShowNative();
}

void QuestManager::HideNative() {
  ShowOverlays(panelHid_);
  MissionAds::HideNative();
}

void QuestManager::ShowInterstitialWhenReady() { MissionAds::ShowInterstitialWhenReady(); }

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
  // UnlockObjects has already stored the key, so without an announcer the player misses the
  // message but not the unlock.
  if (unlockAnnouncer) {
    unlockAnnouncer(number, level, show);
    return;
  }
  vz::LogOnce("QuestManager.announce", "No unlock announcement in this build: unlock of level ", level, " stored only");
}

void QuestManager::PlayOneShot(const vz::Asset<vz::AudioClip>& clip, float volume) {
  // Both the source and the clip are optional; a missing one means silence, not an error.
  if (!audioSource || !clip) return;
  audioSource->PlayOneShot(clip, volume);
}

void QuestManager::SetHeroTag(GameObject* hero, const char* tag) {
  if (hero) hero->tag = tag;
}

CLProgress* QuestManager::Progress() { return GetComponent<CLProgress>(); }

// May give null, which is logged once; callers test the result before reading the mission text or
// targets.
Quests* QuestManager::MissionList() {
  Quests* q = GetComponent<Quests>();
  if (!q) vz::LogOnce("QuestManager.quests", "GameManager has no Quests: no mission can be loaded");
  return q;
}

void QuestManager::LoadScene(const char* name) {
  // Noted before the load is asked for, so the last requested scene can be read by name through
  // the registered field.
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

// Registers the members for use by name. These names are what outside data and by-name calls refer
// to, so a rename has to be carried over there as well.
VZ_REFLECT(QuestManager) {
  // state
  VZ_FIELD(questId);
  VZ_FIELD(target);
  // Runs parallel to target: entry i is the number still to do for target[i].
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
  // The order of this list decides which images light up first.
  VZ_FIELD(resultStars);
  VZ_FIELD(starsEarned);
  VZ_FIELD(celebrationPanel);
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
  // Indexed by mission number like zonePositions, with entry 0 for the first mission.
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
  // GameOver reaches this through Invoke by its name, three seconds after the hero falls.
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
