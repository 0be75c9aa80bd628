// The mission controller of the gameplay scene: a state machine (MissionFlow.h) through start, intro,
// briefing, play, celebration, result and failure. Its ad calls are MissionAds, its analytics
// MissionAnalytics, its target icons TargetIcons (game/hud), its mission numbers MissionTable
// (game/base); play below it reports through the MissionEvents port it implements.
//
// Sections of QuestManager.cpp: creation and mission start (Idle, Tutorial -> Intro -> Briefing ->
// Playing); per-frame step and countdown; success and the result panel (Celebrating -> Result);
// progression and unlocks; failure, revive and skip (Dying -> Failed); pause, info, play controls and
// eat bar (Paused); the mission-events port; mission data (enemy groups, placement, target icons,
// counting); the active hero and links to neighbours.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/base/MissionEvents.h"
#include "game/missions/MissionFlow.h"

class Quests;
class TargetIcons;
class MissionCelebration;
class CLProgress;

class QuestManager : public vz::Component, public MissionEvents {
 public:
  // ---- state set by code ----
  int questId = 0;
  std::vector<std::string> target = std::vector<std::string>(9);
  std::vector<int> Amount = std::vector<int>(12, 0);
  int counter = 0;  // other components may add finished targets between frames
  bool startQuest = false;
  bool tutorial = true;
  bool death = false;
  bool celebrate = false;
  bool lastQuest = false;
  bool carMission = false;
  bool celebration = true;
  bool showWindow = false, pause = false;
  bool startok = false;  // cleared by the notifier's new-quest dialog
  float pivotPoint = 190.13f;
  vz::Vec3 pivot{0, 0, 0};
  float eatProgress = 1.0f;
  bool allowEat = true;
  bool IsMoving = false;
  int destinations = 0;  // destinations still to pass in the chase-car mission
  // The mission countdown: built, armed by nothing in the game's own flow.
  bool allowTimer = false;
  int timerCount = 140;
  MissionState state = MissionState::Idle;
  std::string requestedScene;  // the last scene this controller asked for

  // ---- content: heroes and props ----
  std::vector<vz::Ref<vz::GameObject>> players, playerList, arrow;
  vz::Ref<vz::GameObject> mate, childHorse1, childHorse2, glass, building, CutSceneCam;
  vz::Ref<vz::GameObject> TargetPoint, successTargetPoint;
  // ---- content: panels ----
  vz::Ref<vz::GameObject> pauseWindow, infoBox, infoBoxOk, questInfoPanel, successBox, rateBox, gameOver, skipPopUp, noVideoPopUp,
      OkPanell;
  vz::Ref<vz::ui::Button> Doublereward;
  vz::Ref<vz::ui::Text> rewardAmount;      // the result panel's "+500 COINS", updated when doubled
  vz::Ref<vz::GameObject> completedPanel;  // after the last mission: free roam or the menu
  // The result panel's three stars and how many the mission earned: all three for a mission won
  // without a revive and with at least half the health left, one less for each that is missed.
  std::vector<vz::Ref<vz::ui::Image>> resultStars;
  int starsEarned = 3;
  // The celebration over the success shot: the result's line, stars and coins, with confetti.
  vz::Ref<MissionCelebration> celebrationPanel;
  // The coins a won mission pays (the double reward pays them once more).
  static constexpr int kMissionReward = 500;
  // The stars rule: 3, one less for a revive, one less for ending under half the health (a hero
  // without a health record counts as healthy).
  static int StarsFor(bool revived, int health, int maxHealth);
  vz::Ref<vz::GameObject> gameOverPanel;             // banner: a text child and the clips "GameOver_Open", "GameOver_Close"
  vz::Ref<vz::ui::Text> infoBoxText, questInfoText;  // where the mission statement is written
  vz::Ref<vz::ui::Text> infoBoxTitle;                // "MISSION n" above the briefing
  vz::Ref<vz::GameObject> Eat;
  vz::Ref<vz::ui::Image> EatBAR;
  vz::Ref<vz::GameObject> eatBarFrame;  // the bar's frame, shown and hidden with the eat button
  vz::Ref<vz::ui::Canvas> hudCanvas, otherBtnCanvas, canvas;
  // Other screens' overlays (the hero's bars, the minimap) hidden while the intro and the celebration
  // cameras play, and while a panel shares the screen with the medium-rectangle ad; the intro and the
  // panel's close give back what they hid.
  std::vector<vz::Ref<vz::GameObject>> hiddenForShots;
  vz::Ref<vz::GameObject> reviveButton;  // hidden when the failure panel comes back after a second death
  vz::Ref<vz::GameObject> timerLabel;
  vz::Ref<vz::ui::Text> timerText;
  vz::Asset<vz::AudioClip> sound_touch, punchSound, successSound, failureSound;
  // ---- content: mission data ----
  std::vector<vz::Ref<vz::Transform>> zonePositions, points;
  vz::Ref<vz::GameObject> zone1enemies, zone2enemies, zone3enemies, zone4enemies, zone5enemies, zone6enemies, zone7enemies,
      zone8enemies, zone9enemies, zone10enemies, freeQuestenemies;
  std::vector<vz::Ref<vz::GameObject>> animals;  // HUD target icons, named like their targets
  vz::Ref<vz::GameObject> panel;                 // holds the icons
  std::vector<vz::Ref<vz::GameObject>> targets;  // the 7 objects of showTarget
  std::vector<vz::Ref<vz::GameObject>> randomObjects;
  // The store page opened by the rate button: this prefix and the setting "store.packageName".
  std::string storeLinkPrefix = "market://details?id=";

  vz::Ref<vz::AudioSource> audioSource;
  // Neighbours found in the scene at creation (empty until those components exist).
  vz::Ref<vz::Component> canvasScript, questProgress, statusC, playerClass;

  // Announces an unlock in the loadout's announcement (Number, LevelNumber, show); empty until the
  // loadout fills it.
  static inline std::function<void(int number, int levelNumber, int show)> unlockAnnouncer;

  // ---- lifecycle ----
  void Awake() override;
  void Start() override;
  void Update() override;

  // ---- mission start, intro, briefing ----
  void getQuest(int quest);
  void setQuestID(int quest) { getQuest(quest); }
  void showInfoBox(const std::string& statement, int quest);
  void StartOk();
  vz::Coroutine IntroSequence(int quest, float time);
  vz::Coroutine HideOkForAWhile();

  // ---- success and result panel ----
  void questSuccessfull();
  vz::Coroutine SuccessSequence();
  void showSuccessBox();
  void hideSuccessStartNext();
  void successHome();
  void RateUs();
  void DoubleScore();
  void DualScore();
  void questProgression(int val);
  void startNext(int val) { questProgression(val); }

  // ---- failure and skip ----
  void GameOver();
  void showGameOver();
  void Revive();
  void Restart();
  void Home();
  // From the game-completed panel: the city again in free roam (mission 10).
  void FreeRoam();
  // Fills the result panel's stars with starsEarned.
  void ShowStars();
  void skipVideoWatched();
  void skipVideoNotWatched();
  void OkayNoVideo();
  // The skip pop-up's watch button: a rewarded video, then the skip.
  void SkipWithVideo();
  vz::Coroutine GameCompleted();
  vz::Coroutine TimeUp();

  // ---- pause, info, controls, eating ----
  void PauseMenu();
  void Resume();
  void OpenInfoPanel();
  void CloseInfoPanel();
  void hideGUI();
  void showGUI();
  void showEat();
  void hideEat();
  bool Eatbar();
  void Play_ButtonClickSound();
  void Play_ButtonPunchSoundSound();
  void SendActionButtonPressedEvent(const std::string& buttonName);
  void Hit();
  void startFuriousAttack();

  // ---- queries ----
  bool questStarted() const { return startQuest; }
  int getQuestID() const { return questId; }
  const std::vector<std::string>& getTargets() const { return target; }
  const std::vector<int>& getTargetsAmount() const { return Amount; }

  // ---- mission data ----
  void disableEnemies();
  void activatingEnemies(int quest);
  void settingPositions(int quest);
  void showTargets();
  void setPanel(float pivotY);
  vz::Vec3 setPivot(float X);
  void targetKilled(const std::string& deadtarget);
  void reached(const std::string& targetName);
  void consumed(const std::string& targetName);
  void UnlockObjects(int val);
  void AfterCutScene();
  void setArrowDirection(vz::Vec3 pos);
  void disableArrow();
  void enableChild1();
  void enableChild2();
  void showTarget(int quest);

  // ---- the active hero (entry gameplay.count of the per-hero lists) ----
  int HeroIndex() const;
  vz::GameObject* ActiveHero() const override;  // players entry
  vz::GameObject* ActivePlayerList() const;     // playerList entry
  vz::GameObject* ActiveArrow() const;          // arrow entry
  // Whether the form switcher has the hero in flying form (false while it is not in the build).
  bool Flying() const;
  // The failure panel's offer count (the HUD's class-wide field).
  int& SkipCounter();

  // ---- the mission-events port (what play below reports and reads) ----
  vz::Component* Controller() override { return this; }
  void TargetKilled(const std::string& name) override { targetKilled(name); }
  void HeroDied() override { GameOver(); }
  void Consumed(const std::string& name) override { consumed(name); }
  bool MeatPickedUp(vz::GameObject* meat) override;
  void FoodEaten() override;
  void DestinationEntered() override;
  void ChildSlept(int child) override;
  bool TutorialAttack() override;
  void StartMission(int mission) override { setQuestID(mission); }
  void NewQuestDialogShown() override { startok = false; }
  int MissionNumber() const override { return questId; }
  bool TargetsLeft(std::vector<std::string>& names, std::vector<int>& left) const override;
  bool MissionInPlay() const override { return startQuest && state == MissionState::Playing; }
  void PointArrowAt(vz::Vec3 place) override {
    setArrowDirection(place);
    // The beam stands on the piece to fetch now, not on one already picked up.
    if (TargetPoint) TargetPoint->transform()->SetPosition(place);
  }
  bool InTutorial() const override { return tutorial; }
  bool HeroDown() const override { return death; }
  bool PlayControlsShown() const override { return !otherBtnCanvas || otherBtnCanvas->enabled(); }
  void ShowEat() override { showEat(); }
  void HideEat() override { hideEat(); }
  bool EatButtonShown() const override { return Eat && Eat->activeInHierarchy(); }
  void EatPressed() override;
  float EatProgress() const override { return eatProgress; }
  void ObjectiveMet() override { counter = 1; }
  void Reached(const std::string& name) override { reached(name); }
  void MissionFailed() override { GameOver(); }
  bool CarMission() const override { return carMission; }
  void SetCarMission(bool on) override { carMission = on; }
  vz::GameObject* GoalMarker() const override { return TargetPoint.get(); }
  vz::GameObject* SuccessMarker() const override { return successTargetPoint.get(); }
  bool FreeRoamRunning() const override { return lastQuest; }
  bool PassDestination() override { return destinations > 0 && (--destinations, true); }

 private:
  bool progressed_ = false;  // the progression step ran in this visit
  bool doublePaid_ = false;  // the double reward was paid on this panel
  bool revived_ = false;     // a revive was used in this mission
  bool succeeded_ = false;   // the success sequence started in this visit
  bool resultShown_ = false;
  // starsEarned by the rule for the active hero now.
  int JudgeStars();
  MissionState beforePause_ = MissionState::Idle;
  float panelBaseHeight_ = -1;                     // the icon panel's height as laid out in content
  vz::Ref<vz::GameObject> arrowGoal_;              // the point the hero's arrow is told to follow
  std::vector<vz::Ref<vz::GameObject>> shotHid_;   // what HideForShot switched off
  std::vector<vz::Ref<vz::GameObject>> panelHid_;  // what ShowNative switched off
  std::vector<vz::Ref<vz::GameObject>> deathHid_;  // what the hero's fall switched off

  // Moves the flow to `next` (see MissionFlow.h); a move the table does not hold is logged.
  void Enter(MissionState next);
  void HideForShot();
  void ShowAfterShot();
  void HideOverlays(std::vector<vz::Ref<vz::GameObject>>& into);
  static void ShowOverlays(std::vector<vz::Ref<vz::GameObject>>& from);

  void CountDown(const std::string& name);
  TargetIcons Icons();                        // the target icons, over this controller's icon fields
  vz::GameObject* ZoneGroup(int zone) const;  // zone 1..10
  void ShowNative();
  void HideNative();
  void ShowInterstitialWhenReady();
  void PlayClip(vz::GameObject* banner, const std::string& clip);
  void SetBannerText(const std::string& text);
  void Announce(int number, int level, int show);
  void PlayOneShot(const vz::Asset<vz::AudioClip>& clip, float volume);
  void SetHeroTag(vz::GameObject* hero, const char* tag);
  CLProgress* Progress();
  Quests* MissionList();
  void LoadScene(const char* name);
};
