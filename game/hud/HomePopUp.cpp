// Home pop-up: sleep and companion follow switch.
#include "game/hud/HomePopUp.h"

#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Text.h"
#include "game/base/EngineLinks.h"

VZ_REFLECT(HomePopUp) {
  VZ_FIELD(playerList);
  VZ_FIELD(Mate);
  VZ_FIELD(Child);
  VZ_FIELD(leaveCallButton);
  VZ_FIELD(sleepWakeUpButton);
  VZ_FIELD(player);
  VZ_FIELD(aifriend);
  VZ_FIELD(startFlow);
  t.Op("SleepWakeUp", &HomePopUp::SleepWakeUp);
  t.Op("LeaveCallMate", &HomePopUp::LeaveCallMate);
}

namespace {
// The companion AI on the object or below it: the kit's AIfriendC, or any component with an
// `allowFollowing` flag.
vz::Component* Companion(const vz::GameObject* go) {
  if (!go) return nullptr;
  if (vz::Component* ai = enginelinks::AIfriendC.On(go); ai && enginelinks::AIfriendC_allowFollowing.Of(ai)) return ai;
  for (const auto& c : go->components())
    if (enginelinks::AIfriendC_allowFollowing.Of(c.get())) return c.get();
  for (vz::Transform* child : go->transform()->children())
    if (vz::Component* c = Companion(child->gameObject())) return c;
  return nullptr;
}
}  // namespace

void HomePopUp::Start() {
  if (!aifriend) aifriend = enginelinks::AIfriendC.InScene();
}

void HomePopUp::Update() {
  if (!startFlow) return;
  for (size_t i = 0; i < playerList.size() && i < 3; ++i)
    if (playerList[i] && playerList[i]->activeInHierarchy()) player = playerList[i];
  startFlow = false;
}

void HomePopUp::SleepWakeUp() {
  vz::GameObject* hero = player.get();
  if (!hero) {
    vz::LogOnce("HomePopUp.noPlayer", "HomePopUp: no active hero: sleep skipped");
    return;
  }
  // The hero input may sit on the hero or on its model; messages reach both.
  hero->BroadcastMessage("Sleep");
}

void HomePopUp::LeaveCallMate() {
  if (!Mate || !Child) {
    vz::Log("Please assign mate and child object in HomePopUp script");
    return;
  }
  vz::Component* ais[] = {Companion(Mate.get()), Companion(Child.get())};
  if (!ais[0] || !ais[1]) vz::LogOnce("HomePopUp.noAI", "HomePopUp: a companion has no companion AI: it cannot follow");
  bool following = false;
  for (vz::Component* ai : ais)
    if (ai && *enginelinks::AIfriendC_allowFollowing.Of(ai)) following = true;
  for (vz::Component* ai : ais) {
    if (!ai) continue;
    *enginelinks::AIfriendC_allowFollowing.Of(ai) = !following;
    // A companion called back follows the active hero, whoever it followed before.
    if (!following && player && ai->type().FindOp("FollowMaster"))
      enginelinks::AIfriendC_FollowMaster.Call(ai, vz::Arg::Object(player.get()));
  }
  if (leaveCallButton)
    if (auto* text = leaveCallButton->GetComponentInChildren<vz::ui::Text>(true)) text->text = following ? "Call" : "Leave";
}
