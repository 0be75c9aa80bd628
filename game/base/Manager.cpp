// The link from any object to the game-manager object.
#include "game/base/Manager.h"

#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "game/base/MissionEvents.h"

// The lookup runs at wake and again on each call that finds the handle empty, so questManager can
// still reach a game-manager object that appears later.
void Manager::Awake() { GameManagerObject(); }

vz::GameObject* Manager::GameManagerObject() {
  if (!gameManager) gameManager = vz::GameObject::Find("GameManager");
  if (!gameManager) vz::LogOnce("Manager.gameManager", "Manager on ", gameObject()->name, ": no GameManager object in the scene");
  return gameManager.get();
}

// With no such object, On receives nullptr and returns nullptr.
MissionEvents* Manager::questManager() { return MissionEvents::On(GameManagerObject()); }

VZ_REFLECT(Manager) { VZ_FIELD(gameManager); }
