// A zone that sends the hero to another scene, to a named spawn point there.
#include "game/world/TeleporterC.h"

#include "engine/kits/KitPhysics.h"
#include "engine/reflect/Reflect.h"
#include "game/hero/StatusC.h"
#include "game/world/SpawnPlayerC.h"

void TeleporterC::Entered(vz::GameObject* other) {
  if (!other || !other->CompareTag("Player")) return;
  if (auto* s = other->GetComponent<StatusC>()) s->spawnPointName = spawnPointName;
  // The next scene builds its own hero: the name waits for that scene's SpawnPlayerC.
  SpawnPlayerC::pendingSpawnPoint = spawnPointName;
  // An unknown scene name is refused by the scene manager with a log line; play goes on here.
  vz::SceneManager::LoadScene(teleportToMap);
}

void TeleporterC::OnTriggerEnter(vz::Collider& other) { Entered(vz::kits::ObjectOf(other)); }

VZ_REFLECT(TeleporterC) {
  VZ_FIELD(teleportToMap);
  VZ_FIELD(spawnPointName);
}
