// The player stand-in: tutorial pages, briefing, steering by the virtual axes, punching, the result panel,
// and a running account of the mission for the demo.
#include "game/bot/HeroBotC.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <queue>

#include "engine/clients/LocalAdNetwork.h"
#include "engine/content/Automation.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/core/Layers.h"
#include "engine/kits/CharacterMotorC.h"
#include "engine/kits/KitPhysics.h"
#include "engine/kits/CarControllerC.h"
#include "engine/kits/KitView.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/PrefStore.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"
#include "game/hero/StatusC.h"
#include "game/enemies/AIsetC.h"
#include "game/missions/QuestManager.h"
#include "game/missions/Quests.h"
#include "game/hud/HudLinks.h"
#include "game/hero/AttackTriggerC.h"
#include "game/hero/PlayerInputControllerC.h"
#include "game/hud/arrow.h"
#include "game/powers/ropegenerator.h"
#include "game/vehicles/CarAI.h"
#include "game/vehicles/Tranformation.h"
#include "game/world/DamageAreaC.h"

using vz::Time;

void HeroBotC::Begin() {
  gameObject()->SetActive(true);
  SetEnabled(true);
}

void HeroBotC::End() {
  // ReleaseControls clears its flags as it lets go, so another call from OnDisable finds nothing
  // held and sends nothing.
  ReleaseControls();
  SetEnabled(false);
}

// Slows the presses to one every half second and switches off dodging, bolts, dog and special
// move. healBelow at 0 keeps Play from starting a heal, since a share of health is not below zero
// while health is not negative. It only overwrites the settings; nothing here puts the earlier
// ones back.
void HeroBotC::Novice() {
  pressInterval = 0.5f;
  reaction = 0.45f;
  dodge = false;
  useBolt = false;
  callDog = false;
  useSpecial = false;
  healBelow = 0;
}

// Takes the stored total as the baseline, so ReportCoins tells only what changes from here on.
void HeroBotC::Start() { lastCoins_ = vz::PrefStore::GetInt("TotalScore", 0); }

void HeroBotC::OnDisable() { ReleaseControls(); }

// The reference is kept between frames and looked up again once it is empty, so a scene without a
// mission flow costs a search on each call.
QuestManager* HeroBotC::Quest() {
  if (!quest_) quest_ = vz::FindObjectOfType<QuestManager>();
  return quest_.get();
}

vz::GameObject* HeroBotC::Hero() {
  QuestManager* q = Quest();
  vz::GameObject* hero = q ? q->ActiveHero() : nullptr;
  return hero ? hero : vz::GameObject::FindWithTag("Player");
}

void HeroBotC::Say(const std::string& line) {
  story_.push_back(line);
  // Told once: on standard output when narrating, else in the log where scripts look.
  if (narrate) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
  } else {
    vz::Log("Bot: ", line);
  }
}

bool HeroBotC::Press(vz::GameObject* go) {
  // The hook answers with a text, and an empty one counts as pressed. Callers start their click
  // delay only on true, so a refused press is tried again on the next frame.
  if (!go || !go->activeInHierarchy()) return false;
  // As a touch would: through the interface, so a covered or disabled button stays unpressed.
  if (auto& hook = vz::automation::Hooks().clickButton) return hook(*go).empty();
  if (vz::ui::UISystem* ui = vz::ui::UISystem::Current()) return ui->Click(go);
  return false;
}

// Finds a button by the operation its click calls rather than by its object's name, so a renamed
// or moved button is still found. Buttons that are not interactable are passed over; a null or
// hidden parent gives nullptr, which Press accepts.
vz::GameObject* HeroBotC::ButtonCalling(const char* op, vz::GameObject* under) const {
  if (!under || !under->activeInHierarchy()) return nullptr;
  for (vz::ui::Button* b : under->GetComponentsInChildren<vz::ui::Button>())
    for (const vz::ui::UiCall& call : b->onClick)
      if (call.operation == op && b->interactable) return b->gameObject();
  return nullptr;
}

// Lets go only of what the bot itself holds, so input from elsewhere is not zeroed while the bot
// is idle. Steer with a push of 0 has already written zero axes, which is why steering_ may be
// false at that point.
void HeroBotC::ReleaseControls() {
  if (steering_ || fireHeld_) {
    vz::Input::ScriptAxis("Horizontal", 0);
    vz::Input::ScriptAxis("Vertical", 0);
    vz::Input::ScriptButton("Fire1", false);
  }
  if (shootHeld_) vz::Input::ScriptButton("Shoot", false);
  if (specialHeld_) vz::Input::ScriptButton("Special", false);
  if (rollHeld_) vz::Input::ScriptButton("Roll", false);
  rollHeld_ = false;
  rollStep_ = 0;
  shootHeld_ = false;
  specialHeld_ = false;
  steering_ = false;
  fireHeld_ = false;
}

// Turns a world direction into the two stick axes by projecting it on the motor's forward and
// right; push scales the result from standing (0) to full speed (1). Height is dropped, and dir
// need not be normalized.
void HeroBotC::Steer(vz::GameObject* hero, vz::Vec3 dir, float push) {
  // The stick is read against the motor's input frame, which a swinging camera does not turn.
  vz::Vec3 fwd(0, 0, 1);
  if (auto* motor = hero->GetComponent<vz::CharacterMotorC>()) {
    fwd = motor->InputForward();
  } else if (vz::Camera* c = vz::kits::MainCamera()) {
    vz::Vec3 f = c->transform()->forward();
    f.y = 0;
    // A camera looking straight down has almost no flat forward; world +Z then stays in use
    // instead of a division by nearly zero.
    if (glm::dot(f, f) > 1e-6f) fwd = vz::Normalized(f);
  }
  // A quarter turn of fwd in the ground plane: forward (0, 0, 1) gives right (1, 0, 0).
  vz::Vec3 right(fwd.z, 0, -fwd.x);
  dir.y = 0;
  // A zero direction stays zero, which is what makes Steer(hero, Vec3(0), 0) the way to stand
  // still.
  if (glm::dot(dir, dir) > 1e-8f) dir = vz::Normalized(dir);
  vz::Input::ScriptAxis("Horizontal", glm::dot(dir, right) * push);
  vz::Input::ScriptAxis("Vertical", glm::dot(dir, fwd) * push);
  steering_ = push > 0;
}

// Target names and amounts are parallel lists; the loop stops at the shorter, so a name without an
// amount counts as not wanted.
bool HeroBotC::Wanted(const std::string& name) {
  QuestManager* q = Quest();
  if (!q) return false;
  for (size_t i = 0; i < q->target.size() && i < q->Amount.size(); ++i)
    if (q->target[i] == name && q->Amount[i] > 0) return true;
  return false;
}

// Scores enemies by squared flat distance and adds 10000 for those the mission does not count. A
// wanted one 60 m off scores 3600 and beats a stranger at 3 m, who scores 10009; the stranger is
// taken when no wanted one scores lower.
vz::GameObject* HeroBotC::NearestEnemy(vz::GameObject* hero) {
  vz::Vec3 me = hero->transform()->position();
  vz::GameObject* best = nullptr;
  float bestD = INFINITY;
  // The list of enemies is a walk over the whole scene: taken twice a second, not every frame.
  if (Time::unscaledTime >= nextScan_ || enemies_.empty()) {
    // BlowComing and Watch read this same list, so they see enemies no fresher than this scan.
    // While the list is empty it is rebuilt on each call.
    nextScan_ = Time::unscaledTime + 0.5f;
    enemies_.clear();
    for (vz::GameObject* e : vz::GameObject::FindGameObjectsWithTag("Enemy"))
      if (auto* st = e->GetComponent<StatusC>()) enemies_.emplace_back(st);
  }
  for (const vz::Ref<StatusC>& ref : enemies_) {
    StatusC* st = ref.get();
    // The list can be half a second old, so death, activity and tag are tested again for each
    // entry before it is used.
    if (!st || st->dead) continue;
    vz::GameObject* e = st->gameObject();
    if (!e->activeInHierarchy() || !e->CompareTag("Enemy") || e->isDestroying()) continue;
    vz::Vec3 d = e->transform()->position() - me;
    if (std::abs(d.y) > 3) continue;  // on a roof: not reachable on foot
    float d2 = d.x * d.x + d.z * d.z;
    // What the mission counts comes first; anyone else only when it is in the way (close by).
    if (!Wanted(e->name)) {
      if (d2 > 5.0f * 5.0f) continue;
      d2 += 10000.0f;
    }
    if (d2 < bestD) {
      bestD = d2;
      best = e;
    }
  }
  // A second look for wanted enemies past 100 m, whose squares exceed the penalty. A stranger 3 m
  // away scores 10009, above the 10006.25 limit, and gives way to one of them; at 2 m he scores
  // 10004 and is fought first.
  if (best && bestD >= 10000.0f) {
    // Only strangers: a wanted one anywhere beats them unless they stand right here.
    for (const vz::Ref<StatusC>& ref : enemies_)
      if (StatusC* st = ref.get(); st && !st->dead && Wanted(st->gameObject()->name) && bestD > 10000.0f + 2.5f * 2.5f)
        if (st->gameObject()->activeInHierarchy() && !st->gameObject()->isDestroying()) {
          vz::Vec3 d = st->gameObject()->transform()->position() - me;
          if (std::abs(d.y) <= 3) return st->gameObject();
        }
  }
  return best;
}

namespace {
uint32_t Obstacles() {
  static uint32_t mask = vz::LayerMask::GetMask({"Building"}).value;
  return mask;
}
// Raises points to chest height for the line and sphere tests, so these do not run along the
// ground.
const vz::Vec3 kChest(0, 1.0f, 0);

// Squared distance in the ground plane from p to the segment a-b. t is clamped so that beyond an
// end the end itself counts: for a (0, 0), b (10, 0) and p (13, 4), t goes from 1.3 to 1 and the
// result is 9 + 16 = 25. A segment of no length gives the distance to a.
float SegmentDistance2(const vz::Vec3& a, const vz::Vec3& b, const vz::Vec3& p) {
  vz::Vec3 ab(b.x - a.x, 0, b.z - a.z), ap(p.x - a.x, 0, p.z - a.z);
  float len2 = glm::dot(ab, ab);
  float t = len2 > 0 ? std::clamp(glm::dot(ap, ab) / len2, 0.0f, 1.0f) : 0.0f;
  vz::Vec3 d = ap - ab * t;
  return glm::dot(d, d);
}
}  // namespace

// Records the positions once, as circles on the ground. A zone that moves or becomes active later
// is not noticed until this is called again.
void HeroBotC::FindHazards() {
  hazards_.clear();
  // The pond drowns and the hazard zones burn: the way round them is as good as round a wall.
  vz::World::Current()->ForEachObject([&](vz::GameObject* go) {
    if (!go->activeInHierarchy()) return;
    if (go->name == "WaterCollide") hazards_.push_back({go->transform()->position(), 8.5f});
    else if (go->GetComponent<DamageAreaC>()) hazards_.push_back({go->transform()->position(), 4.0f});
  });
  // Set even when nothing was found, so a scene without hazards is not walked again at every test.
  hazardsFound_ = true;
}

bool HeroBotC::InHazard(const vz::Vec3& p) {
  if (!hazardsFound_) FindHazards();
  for (const Hazard& h : hazards_) {
    float dx = p.x - h.at.x, dz = p.z - h.at.z;
    if (dx * dx + dz * dz < h.radius * h.radius) return true;
  }
  return false;
}

bool HeroBotC::HazardOnLine(const vz::Vec3& a, const vz::Vec3& b) {
  if (!hazardsFound_) FindHazards();
  for (const Hazard& h : hazards_)
    if (SegmentDistance2(a, b, h.at) < h.radius * h.radius) return true;
  return false;
}

// The circles are tested before the ray, which is then cast only on a line they leave clear. A
// point inside a hazard makes every line from or to it blocked, so Plan finds no start or goal
// node there and WalkTo goes straight.
bool HeroBotC::Blocked(const vz::Vec3& a, const vz::Vec3& b) {
  return HazardOnLine(a, b) || vz::kits::LineBlocked(a + kChest, b + kChest, Obstacles());
}

// Steers one frame's worth towards goal and returns false until the flat distance is within reach.
// On arrival it returns true without touching the stick, which keeps its last values, so a caller
// that wants to stand must call Steer with no push.
bool HeroBotC::WalkTo(vz::GameObject* hero, const vz::Vec3& goal, float reach) {
  float dt = Time::deltaTime;
  vz::Vec3 me = hero->transform()->position();
  vz::Vec3 to = goal - me;
  to.y = 0;
  float dist = glm::length(to);
  if (dist <= reach) {
    stuckClock_ = 0;
    lastPos_ = me;
    return true;
  }
  // Round the buildings in the way, by the streets, when the straight line is blocked.
  if (Time::unscaledTime >= replanAt_ || vz::Distance(goal, planGoal_) > navStep) {
    // A plan lasts a second, or until the goal has moved more than one grid step, so chasing an
    // enemy who shuffles about does not search again every frame.
    replanAt_ = Time::unscaledTime + 1.0f;
    planGoal_ = goal;
    Plan(me, goal);
  }
  while (pathAt_ < path_.size()) {
    vz::Vec3 w = path_[pathAt_] - me;
    // Points within 2 m count as passed; without the margin the hero would circle a point he
    // cannot hit exactly.
    if (w.x * w.x + w.z * w.z > 2.0f * 2.0f) break;
    ++pathAt_;
  }
  // Cut the corner when the point after the next is in sight: straight lines, not grid steps.
  if (pathAt_ + 1 < path_.size() && !Blocked(me, path_[pathAt_ + 1])) ++pathAt_;
  // With an empty or used-up path, to still holds the straight line to the goal.
  if (pathAt_ < path_.size()) to = path_[pathAt_] - me;
  to.y = 0;
  vz::Vec3 dir = to;
  if (sidestep_ > 0) {
    sidestep_ -= dt;
    // (-z, 0, x) is the heading turned a quarter in the ground plane. Mixing 85% of it with 15% of
    // the heading slides along the obstacle while still pressing on.
    vz::Vec3 side = vz::Vec3(-to.z, 0, to.x) * float(sidestepSign_);
    dir = vz::Normalized(side) * 0.85f + vz::Normalized(to) * 0.15f;
  }
  // The slowdown goes by the distance to the goal, not to the next path point, so corners are
  // taken at full push and only the last 4 m at 0.6.
  Steer(hero, dir, dist > 4 ? 1.0f : 0.6f);
  stuckClock_ += dt;
  if (stuckClock_ >= stuckTime) {
    // Less than 0.6 m covered since the last sample counts as stuck. The sign flips every time, so
    // if one side does not free him the next attempt goes to the other.
    if (vz::Distance(lastPos_, me) < 0.6f && sidestep_ <= 0) {
      // Against a wall or a car: step aside and hop.
      sidestep_ = 0.8f;
      sidestepSign_ = -sidestepSign_;
      vz::Input::ScriptButton("Jump", true);
      vz::Input::ScriptButton("Jump", false);
    }
    stuckClock_ = 0;
    lastPos_ = me;
  }
  return false;
}

// Writes out only when it returns true. The arrow comes first because it may point at an
// intermediate thing to fetch, set through PointArrowAt.
bool HeroBotC::Guidance(vz::Vec3& out) {
  QuestManager* q = Quest();
  if (!q) return false;
  if (vz::GameObject* a = q->ActiveArrow(); a && a->activeInHierarchy())
    if (auto* pointer = a->GetComponent<arrow>(); pointer && pointer->target) {
      out = pointer->target->position();
      return true;
    }
  // Without the arrow the map shows the goal marker.
  if (q->TargetPoint && q->TargetPoint->activeInHierarchy()) {
    out = q->TargetPoint->transform()->position();
    return true;
  }
  return false;
}

vz::GameObject* HeroBotC::Pickup(vz::GameObject* hero) {
  // Asked first, so the walk over all objects below happens only in missions that still need meat.
  if (!Wanted("Meat")) return nullptr;
  vz::GameObject* best = nullptr;
  float bestD = INFINITY;
  vz::Vec3 me = hero->transform()->position();
  vz::World::Current()->ForEachObject([&](vz::GameObject* go) {
    if (go->name != "Meat(Clone)" || !go->activeInHierarchy() || go->isDestroying()) return;
    float d = vz::Distance(go->transform()->position(), me);
    if (d < bestD) {
      bestD = d;
      best = go;
    }
  });
  return best;
}

// True means the stick is in use for healing and Play must do nothing more this frame; false, with
// nothing to heal from in the scene, lets Play carry on fighting although healing_ stays set.
bool HeroBotC::Heal(vz::GameObject* hero, StatusC* st) {
  if (Time::unscaledTime >= nextHealScan_) {
    nextHealScan_ = Time::unscaledTime + 2.0f;
    healers_.clear();
    vz::World::Current()->ForEachObject([&](vz::GameObject* go) {
      if (!go->activeInHierarchy() || go->isDestroying()) return;
      if (go->name == "PotionC" || go->name == "PotionC(Clone)" || go->CompareTag("Food")) healers_.emplace_back(go);
    });
  }
  vz::Vec3 me = hero->transform()->position();
  vz::GameObject* best = nullptr;
  float bestD = INFINITY;
  for (const vz::Ref<vz::GameObject>& ref : healers_) {
    // Between scans an eaten or removed item leaves an empty reference or an inactive object, so
    // each is tested again.
    vz::GameObject* go = ref.get();
    if (!go || !go->activeInHierarchy() || go->isDestroying()) continue;
    float d = vz::Distance(go->transform()->position(), me);
    if (d < bestD) {
      bestD = d;
      best = go;
    }
  }
  if (!best) return false;
  vz::Vec3 at = best->transform()->position();
  if (bounce_ > 0) {  // off the potion a few steps, to take it again
    bounce_ -= Time::deltaTime;
    Steer(hero, me - at, 1.0f);
    return true;
  }
  if (!WalkTo(hero, at, 0.8f)) return true;
  // WalkTo left the stick pushed on arrival; this stops the hero beside the item.
  Steer(hero, vz::Vec3(0), 0);
  if (best->CompareTag("Food")) {
    // In the food zone the eat button shows: press it as a thumb would.
    QuestManager* q = Quest();
    if (q && q->Eat && q->Eat->activeInHierarchy() && Time::unscaledTime >= nextClick_) {
      // Button or key, the next bite waits 0.3 s, about three a second. nextClick_ is shared with
      // the menu clicks in Update, so a bite also delays those.
      if (vz::GameObject* b = ButtonCalling("Eatbar", q->Eat.get()); b && Press(b)) nextClick_ = Time::unscaledTime + 0.3f;
      else {
        vz::Input::ScriptKey(vz::KeyCode::E, true);
        vz::Input::ScriptKey(vz::KeyCode::E, false);
        nextClick_ = Time::unscaledTime + 0.3f;
      }
    }
  } else {
    // Half a second of walking away starts on the next call; after it WalkTo brings the hero back
    // over the potion.
    bounce_ = 0.5f;
  }
  (void)st;
  return true;
}

// A small state machine moved on by one call per frame. True keeps the hero standing and ends Play
// for the frame; false lets the rest of Play run, as it does while waiting for a reason to call.
bool HeroBotC::CallDog(vz::GameObject* hero, StatusC* st) {
  auto* attacks = hero->GetComponent<AttackTriggerC>();
  if (!callDog || !attacks || attacks->skillPrefab.size() < 2 || !attacks->skillPrefab[1]) return false;
  // Three presses a frame apart, as fingers would: choose the dog's skill, cast it, back to the bolt.
  switch (dogStep_) {
    case 0:
      if (attacks->pet || !st || st->mana < 60 || attacks->isCasting || Time::time < nextDog_) return false;
      vz::Input::ScriptKey(vz::KeyCode::Alpha2, true);
      dogStep_ = 1;
      return false;
    case 1:
      vz::Input::ScriptKey(vz::KeyCode::Alpha2, false);
      // The Shoot press is noted in shootHeld_, so the top of Play releases it on the next frame,
      // before step 2 looks at isCasting.
      vz::Input::ScriptButton("Shoot", true);
      shootHeld_ = true;
      dogStep_ = 2;
      return true;
    default:
      if (attacks->isCasting) return true;  // stands while casting
      vz::Input::ScriptKey(vz::KeyCode::Alpha1, true);
      vz::Input::ScriptKey(vz::KeyCode::Alpha1, false);
      dogStep_ = 0;
      // The five seconds run whether or not a pet appeared, so a failed cast is retried at that
      // pace and not at once.
      nextDog_ = Time::time + 5.0f;
      if (attacks->pet) Say("Dog called");
      return false;
  }
}

// Runs the hero for one frame in a fixed order of priority: finish presses, a rope pull under way,
// the chase car, the dog, healing, meat, an enemy, then the way to the goal. The first branch that
// takes the stick returns, so that a later one cannot overwrite its axes.
void HeroBotC::Play(vz::GameObject* hero) {
  if (fireHeld_) {  // a press lasts one frame
    vz::Input::ScriptButton("Fire1", false);
    fireHeld_ = false;
  }
  if (shootHeld_) {
    vz::Input::ScriptButton("Shoot", false);
    shootHeld_ = false;
  }
  if (rollHeld_) {
    vz::Input::ScriptButton("Roll", false);
    rollHeld_ = false;
  }
  // Unlike the one-frame presses above, this button is held until the time Special has set.
  if (specialHeld_ && Time::time >= specialUntil_) {
    vz::Input::ScriptButton("Special", false);
    specialHeld_ = false;
  }
  // A pull or a turn towards a wall goes on with the goal it began with, even if an enemy or
  // another goal would now be chosen.
  if ((ropeStep_ > 0 || lookFor_ > 0) && Rope(hero, ropeGoal_)) return;
  if (ToCar(hero)) return;
  auto* st = hero->GetComponent<StatusC>();
  if (CallDog(hero, st)) return;
  if (st && st->maxHealth > 0) {
    float share = float(st->health) / float(st->maxHealth);
    // Two thresholds keep the hero from switching to and fro: with 0.3 and 0.8, say, healing
    // starts at 25 of 100 health and goes on through 50 until 80 is reached.
    if (share < healBelow) healing_ = true;
    if (share >= healUntil) healing_ = false;
    if (healing_ && Heal(hero, st)) return;
  }
  if (vz::GameObject* meat = Pickup(hero)) {
    WalkTo(hero, meat->transform()->position(), 0.3f);
    return;
  }
  if (vz::GameObject* enemy = NearestEnemy(hero)) {
    Fight(hero, enemy);
    return;
  }
  vz::Vec3 goal;
  if (Guidance(goal)) {
    // The rope is tried before walking because it covers long stretches faster; it declines short
    // or unprofitable ones and the walk follows in the same frame.
    if (Rope(hero, goal)) return;
    if (!WalkTo(hero, goal, 3.0f)) return;
  }
  // Reached on arrival and also when there is no guidance, so the last push does not carry him on.
  Steer(hero, vz::Vec3(0), 0);
}

void HeroBotC::Fight(vz::GameObject* hero, vz::GameObject* enemy) {
  vz::Vec3 me = hero->transform()->position();
  vz::Vec3 to = enemy->transform()->position() - me;
  to.y = 0;
  float dist = glm::length(to);
  vz::Vec3 fwd = hero->transform()->forward();
  // 0.8 is the cosine of about 37 degrees: enough for a punch. The bolt below asks for 0.97, about
  // 14 degrees. The distance test avoids normalizing a zero vector when both stand on one spot.
  bool facing = dist > 0.01f && glm::dot(vz::Normalized(to), vz::Normalized(vz::Vec3(fwd.x, 0, fwd.z))) > 0.8f;
  // A tough one (a boss) gets the energy bolt on the way in, while the line to it is clear.
  auto* est = enemy->GetComponent<StatusC>();
  auto* own = hero->GetComponent<StatusC>();
  bool tough = est && est->maxHealth >= 200;
  // A tough enemy is shot at from 11 mana, others only from 70, so ordinary fights do not drain
  // it. The bolt and the punch share nextPress_, so a shot also holds back the next punch.
  if (useBolt && own && own->mana >= (tough ? 11 : 70) && dist > 2.5f && dist < shootRange && facing &&
      glm::dot(vz::Normalized(to), vz::Normalized(vz::Vec3(fwd.x, 0, fwd.z))) > 0.97f && Time::time >= nextPress_ &&
      !vz::kits::LineBlocked(me + kChest, enemy->transform()->position() + kChest, Obstacles())) {
    vz::Input::ScriptButton("Shoot", true);
    shootHeld_ = true;
    nextPress_ = Time::time + pressInterval;
  }
  Special(hero, enemy, dist, facing);
  // Not striking: once at the first enemy it stands still and lets the gang come.
  if (!strike && (stood_ || dist <= attackRange)) {
    // Once set this holds even if the enemy steps back out of attackRange: a bot that does not
    // strike does not chase either.
    stood_ = true;
    Steer(hero, vz::Vec3(0), 0);
    return;
  }
  if (dist > attackRange) {
    if (dist > ropeFrom && Rope(hero, enemy->transform()->position())) return;
    WalkTo(hero, enemy->transform()->position(), attackRange);
    return;
  }
  // Standing to fight must not count as being stuck, or the first walk afterwards would begin with
  // a sidestep and a hop.
  stuckClock_ = 0;
  lastPos_ = me;
  if (Dodge(hero, enemy, dist)) return;
  // A new enemy in reach: a moment to see it before the first press.
  if (struck_.get() != enemy) {
    struck_ = enemy;
    strikeFrom_ = Time::time + reaction;
  }
  // Close enough: stand (turning to the enemy with a nudge when it is off to a side) and punch.
  if (!facing && dist > 0.9f) Steer(hero, to, 0.2f);
  else Steer(hero, vz::Vec3(0), 0);
  if (!strike || Time::time < nextPress_ || Time::time < strikeFrom_) return;
  nextPress_ = Time::time + pressInterval;
  // With useScreenButton on, every other punch goes through the HUD's button. If that is missing
  // or refuses, Fire1 is pressed instead, so the turn is not lost.
  screenTurn_ = !screenTurn_;
  vz::GameObject* attackButton = nullptr;
  if (useScreenButton && screenTurn_) {
    QuestManager* q = Quest();
    attackButton = q ? ButtonCalling("Hit", q->otherBtnCanvas ? q->otherBtnCanvas->gameObject() : nullptr) : nullptr;
  }
  if (!attackButton || !Press(attackButton)) {
    vz::Input::ScriptButton("Fire1", true);
    fireHeld_ = true;
  }
}

// Returns an enemy whose wind-up marker shows and whose blow can reach the hero. With an
// approachDistance of 1.4 the reach is 2.0 m, compared as 4.0 against the squared distance. The
// first match in list order is taken, not the nearest.
vz::GameObject* HeroBotC::BlowComing(vz::GameObject* hero, vz::GameObject* target, float dist) {
  vz::Vec3 me = hero->transform()->position();
  for (const vz::Ref<StatusC>& ref : enemies_) {
    StatusC* st = ref.get();
    if (!st || st->dead || !st->gameObject()->activeInHierarchy()) continue;
    auto* ai = st->GetComponent<AIsetC>();
    vz::GameObject* marker = ai ? ai->windUpMarker.get() : nullptr;
    if (!ai || !ai->attacking || !marker || !marker->activeSelf()) continue;
    vz::Vec3 d = st->transform()->position() - me;
    float reach = ai->approachDistance + 0.6f;
    if (std::abs(d.y) > 1.5f || d.x * d.x + d.z * d.z > reach * reach) continue;
    // Its own next press lands on the one it fights and stops that blow (a stable one shrugs it off).
    if (st->gameObject() == target && dist <= attackRange && !ai->stability && nextPress_ - Time::time <= 0.1f) continue;
    return st->gameObject();
  }
  return nullptr;
}

// Takes two frames: the first turns the stick away from the blow, the second presses Roll. True
// stops Fight before its own steering and punch, which would spoil the roll's direction; it stays
// true while the roll runs.
bool HeroBotC::Dodge(vz::GameObject* hero, vz::GameObject* target, float dist) {
  auto* input = hero->GetComponent<PlayerInputControllerC>();
  if (!dodge || !input) return false;
  if (input->dodging) {
    rollStep_ = 0;
    return true;
  }
  if (rollStep_ == 1) {
    // The stick already points away: the roll goes that way.
    Steer(hero, rollAway_, 1.0f);
    vz::Input::ScriptButton("Roll", true);
    rollHeld_ = true;
    rollStep_ = 0;
    ++rolls;
    return true;
  }
  // Tested before looking for a blow: without the stamina for a roll he keeps fighting instead of
  // merely walking off.
  if (input->stamina < float(input->dodgeRollSetting.staminaUse)) return false;
  vz::GameObject* from = BlowComing(hero, target, dist);
  if (!from) return false;
  rollAway_ = hero->transform()->position() - from->transform()->position();
  rollAway_.y = 0;
  // Standing exactly on the attacker gives no direction, so he rolls backwards.
  if (glm::dot(rollAway_, rollAway_) < 1e-6f) rollAway_ = -hero->transform()->forward();
  Steer(hero, rollAway_, 1.0f);
  rollStep_ = 1;
  return true;
}

// Keeps the figures that Outcome reports. It runs before Play in the frame, so the enemy list it
// reads is the one from an earlier frame.
void HeroBotC::Watch(vz::GameObject* hero) {
  auto* own = hero->GetComponent<StatusC>();
  // A different hero object, after a change of form for instance, starts from a new baseline; the
  // gap between two characters' health is not a loss.
  if (own != watched_.get()) lastHealth_ = -1;
  watched_ = own;
  if (own) {
    // Only drops are added and healing is not taken off: 100, 80, 90, 70 counts as 40 lost.
    if (lastHealth_ >= 0 && own->health < lastHealth_) healthLost += lastHealth_ - own->health;
    lastHealth_ = own->health;
  }
  if (enemies_.empty()) return;
  vz::Vec3 me = hero->transform()->position();
  int inReach = 0;
  unsigned sides = 0;
  for (const vz::Ref<StatusC>& ref : enemies_) {
    StatusC* st = ref.get();
    if (!st || st->dead || !st->gameObject()->activeInHierarchy()) continue;
    auto* ai = st->GetComponent<AIsetC>();
    if (!ai) continue;
    vz::Vec3 d = st->transform()->position() - me;
    // Striking distance: where its blow still lands (the blow reaches a little past where it stops).
    float reach = ai->approachDistance + 0.4f;
    if (std::abs(d.y) > 1.5f || d.x * d.x + d.z * d.z > reach * reach) continue;
    ++inReach;
    // Sorts the directions into eight sectors of 45 degrees, one bit each. Adding pi makes the
    // angle run from 0 to 2 pi: d (1, 2) gives about 4.25, divided by 0.785 is 5.4, so bit 5. An
    // angle of exactly 2 pi gives 8, which the mask folds onto sector 0.
    float a = std::atan2(d.z, d.x) + float(M_PI);
    sides |= 1u << (int(a / float(M_PI / 4)) & 7);
  }
  mostInReach = std::max(mostInReach, inReach);
  // Counts sectors, not enemies: two in the same sector are one side.
  mostSides = std::max(mostSides, int(__builtin_popcount(sides)));
  if (inReach >= 3) crowdedTime += Time::deltaTime;
}

// i runs along x and k along z from the corner at -navExtent. With an extent of 100 and a step of
// 4, node (25, 30) lies at x 0, z 20.
vz::Vec3 HeroBotC::NodePos(int i, int k) const {
  return vz::Vec3(-navExtent + float(i) * navStep, 0, -navExtent + float(k) * navStep);
}

// Answers from a cache of -1 (not tested), 0 (blocked) and 1 (free), so each node costs one sphere
// test for a given grid size. Obstacles are thereby taken as fixed; a change in the node count
// clears the cache. Nodes outside the grid are blocked.
bool HeroBotC::NodeFree(int i, int k) {
  int n = int(2 * navExtent / navStep) + 1;
  if (i < 0 || k < 0 || i >= n || k >= n) return false;
  if (free_.size() != size_t(n * n)) free_.assign(size_t(n * n), -1);
  // Row i, column k: Plan uses the same i * n + k for its arrays and takes it apart with / n and %
  // n.
  signed char& f = free_[size_t(i * n + k)];
  if (f < 0) f = (vz::kits::SphereBlocked(NodePos(i, k) + kChest, 1.0f, Obstacles()) || InHazard(NodePos(i, k))) ? 0 : 1;
  return f == 1;
}

// Fills path_ with points round the obstacles, or leaves it empty when the straight line is clear,
// no way is found or the grid is off. WalkTo treats an empty path as "go straight", so failure
// needs no other signal.
void HeroBotC::Plan(const vz::Vec3& from, const vz::Vec3& to) {
  path_.clear();
  pathAt_ = 0;
  if (navStep <= 0 || !Blocked(from, to)) return;
  int n = int(2 * navExtent / navStep) + 1;
  auto cell = [&](const vz::Vec3& p, int& i, int& k) {
    // The inverse of NodePos, rounded to the nearest node; the result may lie outside the grid,
    // which NodeFree turns away.
    i = int(std::lround((p.x + navExtent) / navStep));
    k = int(std::lround((p.z + navExtent) / navStep));
  };
  // The free grid points near an end that it sees directly.
  auto ends = [&](const vz::Vec3& p) {
    std::vector<int> out;
    int ci, ck;
    cell(p, ci, ck);
    // Searches square rings outwards and stops after the first that yields a node: the point's own
    // node, then the 8 round it, then 16, then 24. Only nodes in direct sight are taken, so the
    // path does not start or end through a wall.
    for (int r = 0; r <= 3 && out.empty(); ++r)
      for (int i = ci - r; i <= ci + r; ++i)
        for (int k = ck - r; k <= ck + r; ++k)
          if (std::max(std::abs(i - ci), std::abs(k - ck)) == r && NodeFree(i, k) && !Blocked(p, NodePos(i, k)))
            out.push_back(i * n + k);
    return out;
  };
  std::vector<int> starts = ends(from), goals = ends(to);
  if (starts.empty() || goals.empty()) return;
  // A* over the grid, eight neighbours, a step allowed when nothing stands between the two points.
  std::vector<float> cost(size_t(n * n), INFINITY);
  std::vector<int> prev(size_t(n * n), -1);
  std::vector<char> isGoal(size_t(n * n), 0);
  for (int g : goals) isGoal[size_t(g)] = 1;
  using Item = std::pair<float, int>;
  std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
  // Straight distance to the real goal point, so a goal node is ranked with its last leg included,
  // just as the start costs include the first leg.
  auto h = [&](int node) { return vz::Distance(NodePos(node / n, node % n), to); };
  for (int s : starts) {
    cost[size_t(s)] = vz::Distance(from, NodePos(s / n, s % n));
    open.push({cost[size_t(s)] + h(s), s});
  }
  int found = -1;
  int expanded = 0;
  // The cap bounds the work of one frame; when it is hit, found stays -1 and the hero walks
  // straight until the next plan.
  while (!open.empty() && expanded < 4000) {
    auto [f, node] = open.top();
    open.pop();
    // A node reached more cheaply is pushed again and its older entry stays in the queue; that one
    // carries a higher cost and is dropped here. The small tolerance absorbs rounding from adding
    // and subtracting h.
    if (f - h(node) > cost[size_t(node)] + 1e-3f) continue;
    ++expanded;
    if (isGoal[size_t(node)]) {
      found = node;
      break;
    }
    int i = node / n, k = node % n;
    for (int di = -1; di <= 1; ++di)
      for (int dk = -1; dk <= 1; ++dk) {
        if (!di && !dk) continue;
        int ni = i + di, nk = k + dk;
        if (!NodeFree(ni, nk)) continue;
        int next = ni * n + nk;
        float c = cost[size_t(node)] + navStep * ((di && dk) ? 1.4142f : 1.0f);
        // Compared before Blocked because this costs nothing and the ray does; a step that does
        // not improve the neighbour needs no test.
        if (c >= cost[size_t(next)]) continue;
        if (Blocked(NodePos(i, k), NodePos(ni, nk))) continue;
        cost[size_t(next)] = c;
        prev[size_t(next)] = node;
        open.push({c + h(next), next});
      }
  }
  if (found < 0) return;
  // Start nodes keep prev at -1, which ends the walk back from the goal node.
  for (int node = found; node >= 0; node = prev[size_t(node)]) path_.push_back(NodePos(node / n, node % n));
  std::reverse(path_.begin(), path_.end());
  path_.push_back(to);
  // Start from the furthest point in sight, so a new plan never sends the hero back a step.
  for (size_t i = path_.size() - 1; i > 0; --i)
    if (!Blocked(from, path_[i])) {
      // Points before this one are skipped. If none is in sight, pathAt_ keeps the 0 set at the
      // top and the path is followed from its beginning.
      pathAt_ = i;
      break;
    }
}

// Compares amounts before the state, and does so while celebrating too, so the last kill is told
// before the mission's "complete!".
void HeroBotC::Narrate(QuestManager* q) {
  if (q->state == MissionState::Playing || q->state == MissionState::Celebrating) {
    for (size_t i = 0; i < q->Amount.size() && i < lastAmount_.size() && i < q->target.size(); ++i) {
      if (q->Amount[i] < lastAmount_[i]) {
        kills_ += lastAmount_[i] - q->Amount[i];
        Say(q->target[i] + " down: " + std::to_string(q->Amount[i]) + " left");
      }
    }
    lastAmount_ = q->Amount;
  }
  int state = int(q->state);
  if (state != lastState_) {
    // Coming back from a pause is not a new start; without this test the play clock and the
    // amounts would be reset halfway.
    if (q->state == MissionState::Playing && lastState_ != int(MissionState::Paused)) {
      auto* list = q->GetComponent<Quests>();
      Say("Mission " + std::to_string(q->questId + 1) + " started: " + (list ? list->getStatement() : std::string()));
      lastAmount_ = q->Amount;
      playStart_ = Time::time;
    } else if (q->state == MissionState::Celebrating) {
      Say("Mission " + std::to_string(q->questId + 1) + " complete!");
      Outcome(q, "won");
    } else if (q->state == MissionState::Dying) {
      Say("The hero is down.");
      Outcome(q, "lost");
    }
    lastState_ = state;
  }
  ReportCoins();
}

// The play time is in game time since playStart_. The fight figures are not reset here, so a
// second outcome with the same bot includes the first one's fights. Lines longer than the buffer
// are cut by snprintf.
void HeroBotC::Outcome(QuestManager* q, const char* what) {
  char line[96];
  std::snprintf(line, sizeof line, "Result: mission %d %s in %.1f s of play", q->questId, what, double(Time::time - playStart_));
  Say(line);
  std::snprintf(line, sizeof line, "Fight: up to %d in reach at once, from %d side%s; %.1f s with 3 or more; %d health lost",
                mostInReach, mostSides, mostSides == 1 ? "" : "s", double(crowdedTime), healthLost);
  Say(line);
}

void HeroBotC::ReportCoins() {
  int coins = vz::PrefStore::GetInt("TotalScore", 0);
  // A negative lastCoins_ means there is no baseline yet; the total is then stored without a line.
  if (lastCoins_ >= 0 && coins != lastCoins_)
    Say("Coins: " + std::to_string(coins) + " (+" + std::to_string(coins - lastCoins_) + ")");
  lastCoins_ = coins;
}

// Looks at what covers the screen first and at play last: ad page, tutorial, briefing, result,
// failure, car, hero. Each case returns, so one frame serves one of them, and the menu cases
// release the controls lest a held stick act behind a panel.
void HeroBotC::Update() {
  QuestManager* q = Quest();
  if (!q) return;
  Narrate(q);
  vz::GameObject* hero = Hero();
  // Click delays use unscaled time, so they also run out while the game's time is stopped behind a
  // panel.
  bool clickReady = Time::unscaledTime >= nextClick_;
  auto clicked = [&](vz::GameObject* b) {
    // Only a press that went through starts the 0.6 s wait.
    if (!clickReady || !Press(b)) return false;
    nextClick_ = Time::unscaledTime + 0.6f;
    return true;
  };

  // An ad page covers the game: close it as a player would, once its close button shows.
  if (vz::ads::LocalAdNetwork* ads = vz::ads::LocalNetwork(); ads && ads->page()) {
    ReleaseControls();
    if (ads->page()->closable() && clickReady) {
      auto r = vz::ads::LocalAdNetwork::CloseRect(vz::platform::ScreenWidth(), vz::platform::ScreenHeight());
      vz::Input::ScriptTap(r.x + r.w / 2, r.y + r.h / 2);
      nextClick_ = Time::unscaledTime + 0.6f;
      Say("Ad closed");
    }
    return;
  }

  // Tutorial pages: read each for a moment, try the control it teaches, then go on.
  if (playTutorial && q->tutorial) {
    vz::Component* tut = hudlinks::Tutorials.On(q->gameObject());
    vz::GameObject* panel = hudlinks::Tutorials_tutorialPanel.Of(tut);
    if (panel && panel->activeInHierarchy()) {
      for (vz::Transform* page : panel->transform()->children()) {
        if (!page->gameObject()->activeSelf()) continue;
        std::string title;
        if (vz::Transform* t = page->Find("Title"))
          if (auto* text = t->gameObject()->GetComponent<vz::ui::Text>()) title = text->text;
        if (page->gameObject()->name != lastPage_) {
          // Remembering the name makes this block run once per page. The frames after it find the
          // same page, release the Fire1 press and then click OK once the 1.2 s have passed.
          lastPage_ = page->gameObject()->name;
          Say("Tutorial: " + (title.empty() ? lastPage_ : title));
          nextClick_ = Time::unscaledTime + 1.2f;
          if (hero && title == "ATTACK") {
            vz::Input::ScriptButton("Fire1", true);
            fireHeld_ = true;
          }
          return;
        }
        if (fireHeld_) {
          vz::Input::ScriptButton("Fire1", false);
          fireHeld_ = false;
        }
        clicked(ButtonCalling("tutorialOk", page->gameObject()));
        return;
      }
    }
  }
  if (q->state == MissionState::Briefing && confirmBriefing) {
    ReleaseControls();
    if (q->infoBoxOk && q->infoBoxOk->activeInHierarchy()) clicked(q->infoBoxOk.get());
    return;
  }
  if (q->state == MissionState::Result && takeResult) {
    ReleaseControls();
    vz::GameObject* next = ButtonCalling("hideSuccessStartNext", q->successBox.get());
    if (!next) next = ButtonCalling("hideSuccessStartNext", q->rateBox.get());
    // The coins are paid by the press, and the next scene replaces this one at the end of the frame.
    if (clicked(next)) ReportCoins();
    return;
  }
  if (q->state == MissionState::Failed && takeResult) {
    // Down: back up with the video while it is offered, as a player would; else the mission again.
    ReleaseControls();
    vz::GameObject* again = q->reviveButton && q->reviveButton->activeInHierarchy() ? q->reviveButton.get() : nullptr;
    if (!again) again = ButtonCalling("Restart", q->gameOver.get());
    // Compared with the revive button to tell which of the two was pressed, since both come
    // through the same variable.
    if (clicked(again)) Say(again == q->reviveButton.get() ? "Revive" : "Restart");
    return;
  }
  if (q->state == MissionState::Playing)
    if (Tranformation* forms = Forms(); forms && forms->driving) {
      // Tested before the hero's case because that one asks for an active hero object, which
      // driving does not need.
      DriveCar(forms);
      return;
    }
  if (q->state == MissionState::Playing && hero && hero->activeInHierarchy()) {
    Watch(hero);
    Play(hero);
    return;
  }
  // Any other state, such as a pause or the celebration, ends up here with the controls let go.
  ReleaseControls();
}

Tranformation* HeroBotC::Forms() {
  if (!forms_) forms_ = vz::FindObjectOfType<Tranformation>();
  return forms_.get();
}

vz::GameObject* HeroBotC::ChaseCar() {
  // The gang's car: the chase car the mission shows, on the map as on the street.
  CarAI* best = nullptr;
  // The first active chaser serves as a fallback; one with isRide set replaces it wherever it
  // stands in the list.
  for (CarAI* ai : vz::FindObjectsOfType<CarAI>())
    if (ai->chaser && ai->gameObject()->activeInHierarchy() && (!best || ai->isRide)) best = ai;
  return best ? best->gameObject() : nullptr;
}

// Leads the hero to a parked car while a car mission has an active chase car. True takes the frame
// from the rest of Play; false, when no car is to be had, leaves him to fight or walk.
bool HeroBotC::ToCar(vz::GameObject* hero) {
  QuestManager* q = Quest();
  Tranformation* forms = Forms();
  if (!q || !q->carMission || !forms || forms->flying) return false;
  vz::GameObject* chase = ChaseCar();
  if (!chase) return false;
  // In the car's zone the Drive button shows: press it as a thumb would.
  if (forms->Drive && forms->Drive->activeInHierarchy()) {
    Steer(hero, vz::Vec3(0), 0);
    if (Time::unscaledTime >= nextDrivePress_ && Press(forms->Drive.get())) {
      nextDrivePress_ = Time::unscaledTime + 0.6f;
      Say("Drive");
    }
    return true;
  }
  if (Time::unscaledTime >= nextCarScan_ || cars_.empty()) {
    nextCarScan_ = Time::unscaledTime + 2.0f;
    cars_.clear();
    // Cars standing for the taking, by their zones (a parked car's kit sleeps until someone drives it).
    for (vz::GameObject* zone : vz::GameObject::FindGameObjectsWithTag("Vehicle")) {
      vz::GameObject* car = Tranformation::CarOf(zone);
      if (!car || !car->GetComponent<vz::CarControllerC>()) continue;
      auto* ai = car->GetComponent<CarAI>();
      // Leaves out the chase car, other chasers and cars whose CarAI is running, that is, those
      // already being driven.
      if (car == chase || !car->activeInHierarchy() || (ai && (ai->chaser || ai->enabled()))) continue;
      // Several zones can belong to one car; it is listed once.
      if (std::find_if(cars_.begin(), cars_.end(), [&](const vz::Ref<vz::GameObject>& c) { return c.get() == car; }) !=
          cars_.end())
        continue;
      cars_.emplace_back(car);
    }
  }
  vz::Vec3 me = hero->transform()->position();
  vz::GameObject* best = nullptr;
  float bestD = INFINITY;
  for (const vz::Ref<vz::GameObject>& ref : cars_)
    if (vz::GameObject* car = ref.get(); car && car->activeInHierarchy()) {
      float d = vz::Distance(car->transform()->position(), me);
      if (d < bestD) {
        bestD = d;
        best = car;
      }
    }
  if (!best) return false;
  // Up to the car's side, then into its zone.
  if (WalkTo(hero, best->transform()->position(), 2.5f)) Steer(hero, best->transform()->position() - me, 0.5f);
  return true;
}

void HeroBotC::DriveCar(Tranformation* forms) {
  float dt = Time::deltaTime;
  vz::GameObject* car = Tranformation::CarOf(forms->vehicle.get());
  auto* kit = car ? car->GetComponent<vz::CarControllerC>() : nullptr;
  vz::GameObject* chase = ChaseCar();
  // The axes are written here without Steer, so the flag is set by hand; otherwise ReleaseControls
  // would leave the car's throttle on after the drive.
  steering_ = true;
  if (!drivingSaid_) {
    drivingSaid_ = true;
    Say("Driving after the " + (chase ? chase->name : std::string("car")));
  }
  // With no car kit or nothing to chase the axes go to zero, so the car rolls out instead of
  // keeping its last steering.
  if (!kit || !chase) {
    vz::Input::ScriptAxis("Horizontal", 0);
    vz::Input::ScriptAxis("Vertical", 0);
    return;
  }
  vz::Transform* t = car->transform();
  vz::Vec3 me = t->position(), fwd = t->forward(), right = t->right();
  fwd.y = right.y = 0;
  fwd = vz::Normalized(fwd);
  right = vz::Normalized(right);
  // Aim where the gang car will be when this one gets there.
  vz::Vec3 at = chase->transform()->position();
  float dist = vz::Distance(at, me);
  if (auto* rb = chase->GetComponent<vz::Rigidbody>()) {
    // The speed is divided by 3.6, as from km/h to m/s. At 72 that is 20, so a gap of 20 m gives a
    // lead of 1 s along the other car's velocity. The floor of 5 avoids dividing by zero at a
    // standstill, and the lead is capped at 1.5 s.
    float mine = std::max(kit->speed / 3.6f, 5.0f);
    at += rb->velocity() * std::clamp(dist / mine, 0.0f, 1.5f);
  }
  vz::Vec3 to = at - me;
  to.y = 0;
  if (glm::dot(to, to) < 1e-6f) to = fwd;
  vz::Vec3 dir = vz::Normalized(to);
  float side = glm::dot(dir, right), ahead = glm::dot(dir, fwd);
  // In front, the steering grows with the sideways part and is full from 0.4, about 24 degrees.
  // Behind, that part shrinks again towards straight back, so full lock is used to keep turning.
  float steer = ahead > 0 ? std::clamp(side * 2.5f, -1.0f, 1.0f) : (side >= 0 ? 1.0f : -1.0f);
  // Against a wall or another car: back off with the wheels turned the other way, then on again.
  if (reverseFor_ <= 0) {
    // Any frame at speed 3 or more restarts the clock, so only 1.5 s of unbroken crawling counts
    // as stuck.
    slowClock_ = kit->speed < 3 ? slowClock_ + dt : 0;
    if (slowClock_ > 1.5f) {
      slowClock_ = 0;
      reverseFor_ = 1.2f;
      Say("Backing up");
    }
  }
  if (reverseFor_ > 0) {
    reverseFor_ -= dt;
    vz::Input::ScriptAxis("Horizontal", -steer);
    vz::Input::ScriptAxis("Vertical", -1);
    return;
  }
  vz::Input::ScriptAxis("Horizontal", steer);
  vz::Input::ScriptAxis("Vertical", 1);
}

// ropeStep_ 0 looks for a worthwhile shot, 1 has the aim open and fires, 2 waits for the pull to
// end. True means the rope has the stick and the caller must return; false lets it walk or fight.
bool HeroBotC::Rope(vz::GameObject* hero, const vz::Vec3& goal) {
  Tranformation* forms = Forms();
  if (!rope_) rope_ = vz::FindObjectOfType<ropegenerator>();
  ropegenerator* r = rope_.get();
  vz::GameObject* button = forms ? forms->RopeButton.get() : nullptr;
  if (!useRope || !r || !r->enabled() || !button) {
    // Drops a sequence under way when the rope goes away, so that it does not resume at a later
    // step.
    ropeStep_ = 0;
    return false;
  }
  vz::Vec3 me = hero->transform()->position();
  ropeGoal_ = goal;
  if (ropeStep_ == 2) {
    Steer(hero, vz::Vec3(0), 0);
    float held = Time::time - ropeClock_;
    // The first 0.4 s are waited out even if move is not yet set, giving the pull time to begin; 6
    // s is the limit for one that does not arrive.
    if ((r->move || held < 0.4f) && held < 6.0f) return true;
    ropeStep_ = 0;
    nextRope_ = Time::time + ropeEvery;
    if (!r->move) ++ropePulls;
    Say(r->move ? "Rope: no arrival" : "Rope pull done");
    stuckClock_ = 0;
    lastPos_ = me;
    // The old path began where the hero stood before the pull; zero makes WalkTo plan anew from
    // the landing place.
    replanAt_ = 0;
    return false;
  }
  if (ropeStep_ == 1) {
    Steer(hero, vz::Vec3(0), 0);
    // The rope's first-time pop-ups: read and passed as a player would.
    if (r->tutorial && r->tutorial->activeInHierarchy()) {
      if (Time::unscaledTime >= nextClick_) {
        vz::GameObject* ok = ButtonCalling("tutorialpoint", r->tutorial.get());
        if (!ok) ok = ButtonCalling("tutorial2", r->tutorial.get());
        if (ok && Press(ok)) nextClick_ = Time::unscaledTime + 0.6f;
      }
      // Pop-ups are given 8 s from the first press; after that the shot is tried with them still
      // open.
      if (Time::time - ropeClock_ < 8.0f) return true;
    }
    vz::Vec3 hit, landing;
    // Read before the press, since firing can change the aim. Only an aimed shot goes on to wait
    // for a pull.
    bool aimed = r->Aimed(hit, landing);
    if (!Press(button)) {
      ropeStep_ = 0;
      nextRope_ = Time::time + ropeEvery;
      return false;
    }
    ropeStep_ = aimed ? 2 : 0;
    ropeClock_ = Time::time;
    if (aimed) Say("Rope fired");
    else nextRope_ = Time::time + ropeEvery;
    return aimed;
  }
  if (Time::time < nextRope_ || Time::time < nextAim_ || !button->activeInHierarchy()) return false;
  vz::Vec3 flat = goal - me;
  flat.y = 0;
  float far = glm::length(flat);
  if (far < ropeFrom) return false;
  // The least gain that justifies a shot: half the distance, at most 20 m, less ropeDetour. With a
  // detour of 5, a goal 30 m away asks for 10 m and one 60 m away for 15 m.
  float worth = std::min(20.0f, 0.5f * far) - ropeDetour;
  // How many metres nearer to the goal the point p is; negative when it lies further off.
  auto gain = [&](const vz::Vec3& p) {
    vz::Vec3 after = goal - p;
    after.y = 0;
    return far - glm::length(after);
  };
  // Turning towards a building near the way: the camera swings behind the hero, the cross with it.
  bool looking = lookFor_ > 0;
  if (looking) {
    lookFor_ -= Time::deltaTime;
    // The cross never met the wall: not worth another detour for a good while.
    if (lookFor_ <= 0) nextLook_ = Time::time + 30.0f;
    Steer(hero, lookDir_, 1.0f);
  }
  if (Time::time < nextAim_) return looking;
  // The aim is tested ten times a second at most, not every frame.
  nextAim_ = Time::time + 0.1f;
  vz::Vec3 hit, landing;
  // Worth it when the pull takes the hero well on towards the goal and not up a tower.
  if (!r->Aimed(hit, landing) || gain(landing) < worth || landing.y - me.y > 15.0f) {
    if (looking || Time::time < nextLook_) return looking;
    // Set before the search, so a look round that finds no wall also waits ropeEvery before the
    // next.
    nextLook_ = Time::time + ropeEvery;
    // The nearest turn off the way to the goal that faces a wall standing on the way.
    vz::Vec3 way = vz::Normalized(flat);
    // Small turns come first and the first fit is taken, so the detour is the least on offer.
    for (float a : {0.0f, 15.0f, -15.0f, 30.0f, -30.0f, 45.0f, -45.0f, 60.0f, -60.0f, 90.0f, -90.0f}) {
      float c = std::cos(glm::radians(a)), sn = std::sin(glm::radians(a));
      // Turns way about the vertical: for way (0, 0, 1) an angle of 90 gives (1, 0, 0), to the
      // right.
      vz::Vec3 d(way.x * c + way.z * sn, 0, -way.x * sn + way.z * c);
      vz::RaycastHit h;
      // Near enough for the cross to meet the wall rather than pass over its roof.
      bool any = vz::Physics::Raycast(me + vz::Vec3(0, 3, 0), d, h, 40.0f, Obstacles(), vz::QueryTriggerInteraction::Ignore);
      if (any && h.gameObject()->CompareTag("Building") && gain(h.point) >= worth) {
        lookDir_ = d;
        // Up to 2 s for the camera to swing round; later calls steer along lookDir_ and test the
        // aim meanwhile.
        lookFor_ = 2.0f;
        return true;
      }
    }
    return false;
  }
  lookFor_ = 0;
  // This first press only opens the aim; the second, in step 1, fires.
  if (!Press(button)) return false;
  ropeStep_ = 1;
  ropeClock_ = Time::time;
  Say("Rope: aiming");
  Steer(hero, vz::Vec3(0), 0);
  return true;
}

// Presses the button and returns at once; Play lets it go after specialUntil_. Fight goes on in
// the same frame, so the move does not replace the punch.
void HeroBotC::Special(vz::GameObject* hero, vz::GameObject* enemy, float dist, bool facing) {
  (void)hero;
  if (!useSpecial || specialHeld_ || !facing || dist > specialRange || Time::time < nextSpecial_) return;
  // Only while the HUD shows the gadget's button: the special move a player has.
  static const char* kButton = "PowersCanvas/SpecialButton";
  vz::GameObject* b = vz::GameObject::Find(kButton);
  if (!b || !b->activeInHierarchy()) return;
  vz::Input::ScriptButton("Special", true);
  specialHeld_ = true;
  specialUntil_ = Time::time + 0.3f;
  ++specialMoves;
  nextSpecial_ = Time::time + specialEvery;
  Say("Special move on " + enemy->name);
}

// Counters such as rolls and healthLost are listed beside the settings, so what the bot has
// gathered can be read the same way. Working state such as ropeStep_ and path_ is left out, since
// setting it from outside would break the sequences.
VZ_REFLECT(HeroBotC) {
  VZ_FIELD(attackRange);
  VZ_FIELD(pressInterval);
  VZ_FIELD(useScreenButton);
  VZ_FIELD(playTutorial);
  VZ_FIELD(confirmBriefing);
  VZ_FIELD(takeResult);
  VZ_FIELD(narrate);
  VZ_FIELD(stuckTime);
  VZ_FIELD(navStep);
  VZ_FIELD(navExtent);
  VZ_FIELD(healBelow);
  VZ_FIELD(healUntil);
  VZ_FIELD(shootRange);
  VZ_FIELD(callDog);
  VZ_FIELD(useRope);
  VZ_FIELD(ropeFrom);
  VZ_FIELD(ropeEvery);
  VZ_FIELD(ropeDetour);
  VZ_FIELD(ropePulls);
  VZ_FIELD(specialMoves);
  VZ_FIELD(useSpecial);
  VZ_FIELD(specialRange);
  VZ_FIELD(specialEvery);
  VZ_FIELD(mostInReach);
  VZ_FIELD(mostSides);
  VZ_FIELD(crowdedTime);
  VZ_FIELD(healthLost);
  VZ_FIELD(reaction);
  VZ_FIELD(dodge);
  VZ_FIELD(useBolt);
  VZ_FIELD(rolls);
  VZ_FIELD(strike);
  t.Op("Begin", &HeroBotC::Begin);
  t.Op("Novice", &HeroBotC::Novice);
  t.Op("End", &HeroBotC::End);
}
