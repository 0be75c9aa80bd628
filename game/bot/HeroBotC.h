// A player stand-in for scripts and the demo: pages through the tutorial, confirms the briefing, steers the
// hero to the nearest enemy with the virtual joystick axes and fights it with "Fire1" and the on-screen
// attack button, then takes the result panel's next button. It only uses controls a player has.
#pragma once
#include <string>
#include <vector>

#include "engine/core/World.h"

class QuestManager;
class StatusC;
class Tranformation;
class ropegenerator;

class HeroBotC : public vz::Component {
 public:
  float attackRange = 1.9f;     // metres to the enemy from which it stops and punches
  float pressInterval = 0.22f;  // seconds between attack presses (inside the combo's window)
  bool useScreenButton = true;  // every other press goes through the on-screen attack button
  bool playTutorial = true;     // presses the tutorial pages' buttons
  bool confirmBriefing = true;
  bool takeResult =
      true;              // presses "next" on the result panel (the coins are paid there), revive or restart on the failure panel
  bool narrate = false;  // prints what happens on standard output
  float stuckTime = 1.0f;  // seconds without progress before it steps aside
  // Finding a way round buildings: a grid of points this far apart over the square of this half-size
  // around the origin; 0 steers straight at the enemy.
  float navStep = 6.0f;
  float navExtent = 170.0f;
  float healBelow = 0.35f;  // share of health under which it goes to eat or to a potion first
  float healUntil = 1.0f;   // and comes back to the fight above this
  float shootRange = 12.0f;
  // Takes the rope towards a far goal when the cross covers a building on the way (off by default: over
  // long play it still costs more fights than it saves; the demo shows it).
  bool useRope = false;
  float ropeFrom = 40.0f;  // metres to the goal from which the rope is worth it
  float ropeEvery = 8.0f;  // seconds between two pulls
  // Metres of detour a pull may cost: 0 in play (it must gain ground); the demo allows some to show it.
  float ropeDetour = 0.0f;
  bool useSpecial = true;  // the gadget's special move on an enemy in front
  float specialRange = 8.0f;
  float specialEvery = 4.0f;
  // What it did, for scripts: rope pulls that arrived, special moves held.
  int ropePulls = 0;
  int specialMoves = 0;
  // How the fights went, for scripts: the most enemies within striking distance of the hero at once,
  // from how many of eight 45-degree sides at once, the seconds with three or more in reach, and the
  // health the hero lost (each blow taken, levels and heals aside).
  int mostInReach = 0;
  int mostSides = 0;
  float crowdedTime = 0;
  int healthLost = 0;
  // How well it plays. The full player strikes at once, rolls away from a blow it sees coming and will
  // not stop with its own punch, fires the bolt and uses the gadget; `Novice()` plays like someone new
  // to the game: slower presses, a moment before striking each new enemy, no rolls, no skills, no
  // detours for a potion.
  float reaction = 0;   // seconds in reach of a new enemy before the first press
  bool dodge = true;    // rolls away from a lit wind-up it will not interrupt
  bool useBolt = true;  // the energy bolt at a tough enemy on the way in
  int rolls = 0;        // rolls made, for scripts
  bool strike = true;   // off, it walks up to the first enemy and stands still (to see a gang close in)
  bool callDog = true;  // calls the dog (skill 2) whenever it has none and the power for it  // fires the energy bolt ("Shoot")
                        // at a tough enemy this near, facing it

  // Starts (activating its object) and stops playing.
  void Begin();
  void End();
  // A new player's skill (see above).
  void Novice();

  int kills() const { return kills_; }
  const std::vector<std::string>& story() const { return story_; }

  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  QuestManager* Quest();
  vz::GameObject* Hero();
  vz::GameObject* NearestEnemy(vz::GameObject* hero);
  // Whether the mission still counts objects of this name.
  bool Wanted(const std::string& name);
  // The step of play: heal, collect, fight or walk to the goal.
  void Play(vz::GameObject* hero);
  // Walks towards `goal` round the buildings; true once within `reach` of it.
  bool WalkTo(vz::GameObject* hero, const vz::Vec3& goal, float reach);
  // Where the guidance shows the way: the arrow's target while the arrow shows, else the goal marker.
  bool Guidance(vz::Vec3& out);
  // The pick-up of a collection in play, nearest first.
  vz::GameObject* Pickup(vz::GameObject* hero);
  // Going for food or a potion while hurt; false when there is nothing to heal at.
  bool Heal(vz::GameObject* hero, StatusC* st);
  // The dog's call, a key press at a time; true while it holds the hero still for it.
  bool CallDog(vz::GameObject* hero, StatusC* st);
  bool Press(vz::GameObject* buttonObject);
  vz::GameObject* ButtonCalling(const char* op, vz::GameObject* under) const;
  void Say(const std::string& line);
  void Steer(vz::GameObject* hero, vz::Vec3 worldDir, float push);
  void ReleaseControls();
  void Narrate(QuestManager* q);
  void ReportCoins();
  // One line per mission for the demo: its number (as stored), the outcome and the seconds of play.
  void Outcome(QuestManager* q, const char* what);
  void Fight(vz::GameObject* hero, vz::GameObject* enemy);
  // Counts the enemies in reach of the hero and the health it lost this frame (mostInReach...).
  void Watch(vz::GameObject* hero);
  Tranformation* Forms();
  // A car mission on foot: to the parked car and into it. False when this is no car mission.
  bool ToCar(vz::GameObject* hero);
  // At the wheel: after the gang car, ramming it, backing off a wall when stuck.
  void DriveCar(Tranformation* forms);
  vz::GameObject* ChaseCar();
  // The rope towards `goal` when it saves the walk; true while it aims or pulls.
  bool Rope(vz::GameObject* hero, const vz::Vec3& goal);
  // The gadget's special move held a moment when `enemy` stands in front.
  void Special(vz::GameObject* hero, vz::GameObject* enemy, float dist, bool facing);
  // The way from `from` to `to` round the buildings, in path_; empty when the line is clear or no
  // way is found.
  void Plan(const vz::Vec3& from, const vz::Vec3& to);
  vz::Vec3 NodePos(int i, int k) const;
  // The pond and the hazard zones, kept out of the way like buildings.
  void FindHazards();
  bool InHazard(const vz::Vec3& p);
  bool HazardOnLine(const vz::Vec3& a, const vz::Vec3& b);
  bool Blocked(const vz::Vec3& a, const vz::Vec3& b);
  bool NodeFree(int i, int k);

  vz::Ref<QuestManager> quest_;
  std::vector<std::string> story_;
  std::vector<int> lastAmount_;
  std::string lastPage_;
  int lastState_ = -1;
  int kills_ = 0;
  int lastCoins_ = -1;
  bool fireHeld_ = false;
  bool screenTurn_ = false;
  float nextPress_ = 0;
  float nextClick_ = 0;
  float stuckClock_ = 0;
  float sidestep_ = 0;
  int sidestepSign_ = 1;
  vz::Vec3 lastPos_{0, 0, 0};
  std::vector<vz::Vec3> path_;
  size_t pathAt_ = 0;
  float replanAt_ = 0;
  vz::Vec3 planGoal_{0, 0, 0};
  std::vector<signed char> free_;  // grid points clear of buildings: -1 not looked at yet
  bool steering_ = false;
  std::vector<vz::Ref<StatusC>> enemies_;
  float nextScan_ = 0;
  std::vector<vz::Ref<vz::GameObject>> healers_;  // potions and food zones
  float nextHealScan_ = 0;
  bool healing_ = false;
  float bounce_ = 0;  // steps off a potion to take it again
  bool shootHeld_ = false;
  float playStart_ = 0;
  int dogStep_ = 0;
  struct Hazard {
    vz::Vec3 at;
    float radius;
  };
  std::vector<Hazard> hazards_;
  bool hazardsFound_ = false;
  float nextDog_ = 0;
  vz::Ref<Tranformation> forms_;
  vz::Ref<ropegenerator> rope_;
  std::vector<vz::Ref<vz::GameObject>> cars_;  // parked cars a hero can take
  float nextCarScan_ = 0;
  float nextDrivePress_ = 0;
  float slowClock_ = 0;
  float reverseFor_ = 0;
  bool drivingSaid_ = false;
  int ropeStep_ = 0;  // 0 walking, 1 the cross shows, 2 pulled
  float ropeClock_ = 0;
  float nextRope_ = 0;
  float nextAim_ = 0;
  float lookFor_ = 0;  // seconds left turning towards a building for the rope's cross
  float nextLook_ = 0;
  vz::Vec3 lookDir_{0, 0, 1};
  vz::Vec3 ropeGoal_{0, 0, 0};
  bool specialHeld_ = false;
  float specialUntil_ = 0;
  float nextSpecial_ = 0;
  int lastHealth_ = -1;
  vz::Ref<vz::GameObject> struck_;  // the enemy it fights now
  float strikeFrom_ = 0;            // no press before this (its reaction to a new enemy)
  int rollStep_ = 0;                // 1: turned away from the blow, the roll comes next frame
  bool rollHeld_ = false;
  bool stood_ = false;
  vz::Vec3 rollAway_{0, 0, 0};
  // A blow coming from an enemy in reach that its own next press will not stop; the enemy or null.
  vz::GameObject* BlowComing(vz::GameObject* hero, vz::GameObject* target, float dist);
  // The roll away from a coming blow, over two frames; true while it runs.
  bool Dodge(vz::GameObject* hero, vz::GameObject* target, float dist);
  vz::Ref<StatusC> watched_;
};
