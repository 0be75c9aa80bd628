// The mission flow's port: what play below it reports (a kill, a death, a pick-up, a tutorial step), and
// the little it reads back. The mission controller implements it; nothing below names the controller.
#pragma once
#include <string>
#include <vector>

#include "engine/core/World.h"

class MissionEvents {
 public:
  MissionEvents();
  virtual ~MissionEvents();
  MissionEvents(const MissionEvents&) = delete;
  MissionEvents& operator=(const MissionEvents&) = delete;

  // The scene's mission flow (on the first active object that has one), or nullptr.
  static MissionEvents* Find();
  // The mission flow that component is, or one beside it on its object (a handle kept by a lower
  // component, however content bound it), or nullptr.
  static MissionEvents* Of(vz::Component* c);
  // The mission flow among that object's components, or nullptr.
  static MissionEvents* On(const vz::GameObject* go);
  // The component that implements the port, for handles and for its object.
  virtual vz::Component* Controller() = 0;

  // ---- reports ----
  virtual void TargetKilled(const std::string& name) = 0;  // a character of that name died
  virtual void HeroDied() = 0;
  virtual void Consumed(const std::string& name) = 0;  // one target of that name eaten or collected
  // Meat picked up; false when this mission does not collect it (the meat is then just removed).
  virtual bool MeatPickedUp(vz::GameObject* meat) = 0;
  // Food eaten (it counts in the eating mission).
  virtual void FoodEaten() = 0;
  // The hero walked into a destination zone (tagged "Trigger").
  virtual void DestinationEntered() = 0;
  // The sleep at home put child 1 or 2 to bed.
  virtual void ChildSlept(int child) = 0;
  // The hero attacked while the tutorial runs; true when that was the step the tutorial waited for.
  virtual bool TutorialAttack() = 0;
  // The HUD's notifier and tutorial start a mission, or close the new-quest dialog.
  virtual void StartMission(int mission) = 0;
  virtual void NewQuestDialogShown() = 0;

  // ---- what play reads ----
  virtual int MissionNumber() const = 0;
  // The running mission's targets and how many of each are still to go (the HUD's objective line);
  // false when no mission lists any.
  virtual bool TargetsLeft(std::vector<std::string>& names, std::vector<int>& left) const {
    names.clear();
    left.clear();
    return false;
  }
  // A mission is started and in play (past its briefing, not paused, won or lost).
  virtual bool MissionInPlay() const = 0;
  // Points the active hero's guidance arrow and the goal beam at a place (the next thing to fetch).
  virtual void PointArrowAt(vz::Vec3 place) = 0;
  virtual bool InTutorial() const = 0;
  virtual bool HeroDown() const = 0;  // the hero is dead and the failure is on its way
  virtual vz::GameObject* ActiveHero() const = 0;
  virtual bool PlayControlsShown() const = 0;
  // The eat button: shown in food zones; a press takes a bite off its bar.
  virtual void ShowEat() = 0;
  virtual void HideEat() = 0;
  virtual bool EatButtonShown() const = 0;
  virtual void EatPressed() = 0;
  virtual float EatProgress() const = 0;

  // ---- the car missions (the chase-car hooks, the cars and the form switcher) ----
  // One objective met now: counted at the flow's next frame (a single-objective mission is won).
  virtual void ObjectiveMet() = 0;
  // A driven car entered a parking zone: the target named like the car counts one down.
  virtual void Reached(const std::string& name) = 0;
  // The mission is lost without the hero dying (a chase car escaped).
  virtual void MissionFailed() = 0;
  // Whether the running mission is a car mission: set by the hooks, cleared at every mission start.
  virtual bool CarMission() const = 0;
  virtual void SetCarMission(bool on) = 0;
  // The mission's goal marker and the car missions' success marker, or nullptr.
  virtual vz::GameObject* GoalMarker() const = 0;
  virtual vz::GameObject* SuccessMarker() const = 0;
  // Free roam is running (vehicles then show no guidance arrow).
  virtual bool FreeRoamRunning() const = 0;
  // One of the chase mission's destinations passed: true (and one fewer left) while any were left.
  virtual bool PassDestination() = 0;
};
