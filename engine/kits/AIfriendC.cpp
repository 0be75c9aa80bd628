// The companion AI: places in its master's group, keeping pace, walking round the master, keeping clear
// of the other companions, smooth turning, gravity and a catch-up jump.
#include "engine/kits/AIfriendC.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "engine/core/Time.h"
#include "engine/kits/KitPhysics.h"
#include "engine/kits/KitView.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/Reflect.h"

namespace vz {

namespace {

constexpr float kSideSpacing = 1.2f;  // between neighbours in a row
constexpr float kRowSpacing = 1.3f;   // between rows
constexpr size_t kPerRow = 3;
constexpr float kArrive = 0.15f;        // this near its place it may stop
constexpr float kMasterStands = 0.3f;   // m/s: slower, the master counts as standing
constexpr float kMasterWalks = 0.8f;    // m/s: faster, the master's way sets "behind"
constexpr float kJump = 40;             // m/s over one frame: the master was put somewhere, it did not walk
constexpr float kVelocityEase = 0.12f;  // s: smoothing of the master's measured velocity
constexpr float kHeadingTurn = 240;     // degrees per second "behind" swings at most
constexpr float kChaseGain = 3.0f;      // m/s added per metre away from its place
constexpr float kGap = 0.9f;            // keeps this far from the other companions of its master
constexpr float kRoundMaster = 1.0f;    // begins to curve round the master this far outside stopDistance

Vec3 Flat(const Vec3& v) { return Vec3(v.x, 0, v.z); }
// The right of a flat heading (+X for +Z).
Vec3 RightOf(const Vec3& h) { return Vec3(h.z, 0, -h.x); }

// Turns a flat unit heading towards another by at most maxDegrees.
Vec3 Turn(const Vec3& from, const Vec3& to, float maxDegrees) {
  float a = std::atan2(from.x, from.z);
  float diff = std::remainder(std::atan2(to.x, to.z) - a, 2.0f * std::numbers::pi_v<float>);
  float limit = glm::radians(maxDegrees);
  a += Clamp(diff, -limit, limit);
  return Vec3(std::sin(a), 0, std::cos(a));
}

float RestDistance(const AIfriendC& c) {
  return std::max(0.5f, c.stopDistance + std::max(0.0f, c.followDistance - c.stopDistance) * 0.5f);
}

// What one master's companions share, measured once a frame: the master's velocity and which way is
// "behind", so they all lay out their places in the same frame and no two places can meet.
struct Group {
  Ref<GameObject> master;
  int64_t frame = -1;
  Vec3 last{0};
  Vec3 velocity{0};
  Vec3 heading{0, 0, 1};
  bool fresh = true;                   // no companion looked at it last frame: "behind" is taken anew
  std::vector<Ref<AIfriendC>> places;  // the members in the order of their places
};

// Weak handles: entries from an earlier world test false and are dropped.
std::vector<Group>& Groups() {
  static std::vector<Group> groups;
  return groups;
}
std::vector<Ref<AIfriendC>>& Live() {
  static std::vector<Ref<AIfriendC>> live;
  return live;
}
uint64_t joins = 0;  // only the order matters, so it need not restart with a world

Group& GroupOf(GameObject* m) {
  auto& groups = Groups();
  std::erase_if(groups, [](const Group& g) { return !g.master; });
  for (Group& g : groups)
    if (g.master.get() == m) return g;
  Group& g = groups.emplace_back();
  g.master = m;
  return g;
}

}  // namespace

void AIfriendC::OnEnable() {
  auto& live = Live();
  std::erase_if(live, [](const Ref<AIfriendC>& r) { return !r; });
  live.push_back(this);
}

void AIfriendC::OnDisable() {
  std::erase_if(Live(), [this](const Ref<AIfriendC>& r) { return !r || r.get() == this; });
  joined_ = nullptr;
  joinOrder_ = 0;
  rank_ = -1;
  following_ = false;
  detour_ = 0;
}

void AIfriendC::Start() {
  if (!animator) animator = GetComponentInChildren<Animator>(true);
}

void AIfriendC::FollowMaster(GameObject* newMaster) {
  master = newMaster;
  allowFollowing = newMaster != nullptr;
}

void AIfriendC::Update() {
  float dt = Time::deltaTime;
  if (dt <= 0) return;
  GameObject* go = gameObject();
  GameObject* m = master.get();
  if (!allowFollowing || !m || m == go) {
    joined_ = nullptr;
    joinOrder_ = 0;
    rank_ = -1;
    following_ = false;
    Settle(dt, Vec3(0), 0, false);
    return;
  }

  // The group, in the order its members started following. Others are judged by their fields now and
  // those that start this frame join here, in the order they were enabled, so every member lays out
  // the same group this frame and one that was just told to stay gives up its place at once.
  std::vector<AIfriendC*> group;
  for (const auto& r : Live()) {
    AIfriendC* c = r.get();
    if (!c || !c->allowFollowing || c->master.get() != m || c->gameObject() == m) continue;
    if (!c->joinOrder_ || c->joined_.get() != m) {
      c->joined_ = m;
      c->joinOrder_ = ++joins;
    }
    group.push_back(c);
  }
  if (std::find(group.begin(), group.end(), this) == group.end()) return;  // only enabled ones are listed
  std::sort(group.begin(), group.end(), [](const AIfriendC* a, const AIfriendC* b) { return a->joinOrder_ < b->joinOrder_; });
  if (!m->activeInHierarchy()) {
    following_ = false;
    Settle(dt, Vec3(0), 0, false);
    return;
  }

  Group& g = GroupOf(m);
  Vec3 mp = m->transform()->position();
  Vec3 mflat = Flat(mp);
  if (g.frame != Time::frameCount) {
    if (g.frame == Time::frameCount - 1) {
      Vec3 v = (mflat - g.last) / dt;
      if (glm::length(v) > kJump) g.velocity = Vec3(0);
      else g.velocity += (v - g.velocity) * (1.0f - std::exp(-dt / kVelocityEase));
    } else {
      g.velocity = Vec3(0);
      g.fresh = true;
    }
    g.last = mflat;
    g.frame = Time::frameCount;
    Vec3 want(0);
    if (float vm = glm::length(g.velocity); vm > kMasterWalks) {
      want = g.velocity / vm;
    } else {
      // Standing: while its companions are still on their way, behind is the side they come from, so
      // nobody walks round the master to reach its place; once one has come near, it holds still, so
      // those that gathered keep their spots and a latecomer walks round to its own.
      Vec3 centre(0);
      bool anyNear = false;
      for (const AIfriendC* c : group) {
        Vec3 at = Flat(c->transform()->position());
        centre += at;
        anyNear = anyNear || glm::length(at - mflat) <= RestDistance(*c) + 1.0f;
      }
      Vec3 to = mflat - centre / float(group.size());
      Vec3 f = Flat(m->transform()->forward());
      float l = glm::length(to), lf = glm::length(f);
      if (l > 0.3f && (g.fresh || !anyNear)) want = to / l;
      else if (g.fresh && lf > 1e-3f) want = f / lf;
    }
    if (want != Vec3(0)) {
      g.heading = g.fresh ? want : Turn(g.heading, want, kHeadingTurn * dt);
      g.fresh = false;
    }
  }
  const Vec3 h = g.heading;

  // The places are dealt again whenever a companion joins or leaves: rows of up to three, the earlier
  // joiners in front, and within a row left to right as they stand then, so nobody crosses another's way.
  bool same = g.places.size() == group.size();
  for (size_t i = 0; same && i < group.size(); ++i)
    same = std::find(g.places.begin(), g.places.end(), Ref<AIfriendC>(group[i])) != g.places.end();
  if (!same) {
    // Sideways to the centimetre, then by joining, so the deal is the same on every run.
    struct Key {
      long side;
      uint64_t join;
      AIfriendC* c;
    };
    std::vector<AIfriendC*> order = group;
    for (size_t first = 0; first < order.size(); first += kPerRow) {
      std::vector<Key> row;
      for (size_t i = first; i < std::min(order.size(), first + kPerRow); ++i) {
        float lateral = glm::dot(Flat(order[i]->transform()->position()) - mflat, RightOf(h));
        row.push_back({std::lround(lateral * 100), order[i]->joinOrder_, order[i]});
      }
      std::sort(row.begin(), row.end(),
                [](const Key& a, const Key& b) { return a.side != b.side ? a.side < b.side : a.join < b.join; });
      for (size_t i = 0; i < row.size(); ++i) order[first + i] = row[i].c;
    }
    g.places.assign(order.begin(), order.end());
  }

  // Its place; a row starts behind the farthest of the row before, so rows never meet however different
  // the companions' distances are.
  float behind = 0, side = 0, prevRowFar = 0;
  for (size_t first = 0; first < g.places.size(); first += kPerRow) {
    size_t count = std::min(kPerRow, g.places.size() - first);
    float rowFar = 0;
    for (size_t i = first; i < first + count; ++i) {
      const AIfriendC* c = g.places[i].get();
      float b = RestDistance(*c);
      if (first > 0) b = std::max(b, prevRowFar + kRowSpacing);
      rowFar = std::max(rowFar, b);
      if (c == this) {
        rank_ = int(i);
        behind = b;
        side = (float(i - first) - float(count - 1) * 0.5f) * kSideSpacing;
        if (count == 1 && aloneAngle != 0) {
          float a = glm::radians(aloneAngle);
          side = b * std::sin(a);
          behind = b * std::cos(a);
        }
      }
    }
    prevRowFar = rowFar;
  }
  Vec3 place = mflat - h * behind + RightOf(h) * side;
  slotPos_ = Vec3(place.x, mp.y, place.z);

  Transform* t = transform();
  Vec3 pf = Flat(t->position());
  Vec3 toPlace = place - pf;
  float e = glm::length(toPlace);
  Vec3 toMaster = mflat - pf;
  float d = glm::length(toMaster);
  float vm = glm::length(g.velocity);
  if (teleportDistance > 0 && d > teleportDistance) {
    Teleport(m, slotPos_, h);
    return;
  }

  // Room from the other companions; passing ones both step to their left, so they never stall nose
  // to nose, and two on the very same spot part by rank.
  Vec3 push(0);
  float nearest = std::numeric_limits<float>::infinity();
  for (const AIfriendC* o : group) {
    if (o == this) continue;
    Vec3 away = pf - Flat(o->transform()->position());
    float s = glm::length(away);
    nearest = std::min(nearest, s);
    if (s >= kGap) continue;
    float w = (kGap - s) / kGap;
    if (s > 1e-3f) push += (away / s + RightOf(away / s) * 0.5f) * w;
    else push += RightOf(h) * (joinOrder_ < o->joinOrder_ ? -1.0f : 1.0f);
  }
  bool crowded = nearest < kGap * 0.6f;

  float slack = std::max(0.3f, 0.5f * (followDistance - stopDistance));
  if (!following_ && (e > slack || crowded)) following_ = true;
  // It stops on its place, or short of it when something keeps it from getting closer.
  bool arrived = e <= 0.02f || (e <= kArrive && e >= lastGap_ - 1e-4f);
  lastGap_ = e;
  if (following_ && arrived && vm < kMasterStands && !crowded) following_ = false;
  if (!following_) {
    if (d > 0.1f) t->SetRotation(RotateTowards(t->rotation(), LookRotation(toMaster / d), turnSpeed * dt));
    Settle(dt, Vec3(0), 0, false);
    return;
  }

  // Its own gait when the master stands; behind a faster master it keeps pace, and near its place it
  // eases in rather than overshooting.
  float gait = d > runDistance ? runSpeed : walkSpeed;
  float limit = std::max(gait, std::min(vm * 1.25f, maxSpeed));
  float want = std::max(0.0f, std::min(limit, std::max(std::min(1.0f, gait), vm + kChaseGain * e)));
  Vec3 vel = e > 1e-4f ? toPlace / e * want : Vec3(0);
  // Only while it runs to catch up: near its master (a fight, a stroll) it goes straight, as it always did.
  if (keepOutOfView && d > runDistance) vel = AroundView(pf, place, mflat, vel);
  else detour_ = 0;
  if (d > 1e-4f && e > 1e-4f) {
    // When the straight way to its place cuts through the master, the inward part turns sideways.
    Vec3 u = toMaster / d;
    float along = Clamp01(glm::dot(toMaster, toPlace) / (e * e));
    float closest = glm::length(pf + toPlace * along - mflat);
    float inward = glm::dot(vel, u);
    float k = Clamp01((stopDistance + kRoundMaster - d) / kRoundMaster);
    if (closest < stopDistance && inward > 0 && k > 0) {
      Vec3 tangent = vel - u * inward;
      float tl = glm::length(tangent);
      Vec3 aside = tl > 1e-3f ? tangent / tl : RightOf(u) * (glm::dot(RightOf(u), toPlace) >= 0 ? 1.0f : -1.0f);
      vel += (aside - u) * inward * k;
    }
  }
  vel += push * std::max(walkSpeed, 1.0f);
  Vec3 step = vel * dt;
  if (push == Vec3(0) && want * dt >= e) step = toPlace;
  // Never a step closer to the master than stopDistance (nor closer than it already is, when the master
  // came up to it).
  Vec3 np = pf + step - mflat;
  float nd = glm::length(np), keep = std::min(d, stopDistance);
  if (nd < keep && nd > 1e-4f) step = mflat + np / nd * keep - pf;

  float moveSpeed = glm::length(step) / dt;
  if (moveSpeed > 0.2f) t->SetRotation(RotateTowards(t->rotation(), LookRotation(step / glm::length(step)), turnSpeed * dt));
  Settle(dt, step, moveSpeed, moveSpeed > walkSpeed + 0.1f);
}

namespace {
// Heads from `from` for `to`, round the side of a circle (centre, radius) that `to` lies on when the
// straight way crosses it; out of it first when inside.
Vec3 RoundCircle(const Vec3& from, const Vec3& to, const Vec3& centre, float radius) {
  Vec3 way = to - from;
  float len = glm::length(way);
  if (len < 1e-4f) return Vec3(0);
  Vec3 out = from - centre;
  float d = glm::length(out);
  if (d < 1e-3f) return RightOf(way / len);
  if (d < radius) {
    Vec3 o = out / d;
    return Normalized(o + RightOf(o) * (glm::dot(RightOf(o), way) >= 0 ? 0.5f : -0.5f));
  }
  float along = Clamp(glm::dot(centre - from, way) / (len * len), 0.0f, 1.0f);
  if (glm::length(from + way * along - centre) >= radius) return way / len;
  Vec3 u = -out / d;
  float a = std::atan2(u.x, u.z) + (glm::dot(RightOf(u), way) >= 0 ? 1.0f : -1.0f) * std::asin(std::min(1.0f, radius / d));
  return Vec3(std::sin(a), 0, std::cos(a));
}
}  // namespace

Vec3 AIfriendC::AroundView(const Vec3& from, const Vec3& place, const Vec3& masterAt, const Vec3& vel) {
  const Transform* eye = viewer.get();
  if (!eye)
    if (Camera* c = kits::MainCamera()) eye = c->transform();
  float speed = glm::length(vel);
  if (!eye || speed < 1e-4f) return vel;
  Vec3 cam = Flat(eye->position());
  Vec3 fwd = Flat(eye->forward());
  if (glm::length(fwd) < 1e-3f) return vel;
  fwd = glm::normalize(fwd);
  // The near part of the view: the cone of viewAngle either side of the camera's heading, out to a
  // little short of its place and of the master, so both always lie beyond it.
  float reach = std::min(glm::length(place - cam), glm::length(masterAt - cam) - stopDistance) - 0.5f;
  float half = glm::radians(std::clamp(viewAngle, 5.0f, 85.0f));
  // Whether p lies in the cone shrunk by `slack` metres and a tenth of as many radians (grown when negative).
  auto inCone = [&](const Vec3& p, float slack) {
    Vec3 r = p - cam;
    float d = glm::length(r);
    if (d >= reach - slack || d < 1e-4f) return false;
    return std::acos(Clamp(glm::dot(r / d, fwd), -1.0f, 1.0f)) < half - slack * 0.1f;
  };
  auto crosses = [&](float slack) {
    for (int i = 1; i <= 12; ++i)
      if (inCone(from + (place - from) * (float(i) / 12.0f), slack)) return true;
    return false;
  };
  Vec3 target = place;
  if (reach <= viewClearance + 0.5f || inCone(from, 0)) {
    // No room for the cone, or inside it already (the view swung onto it, or it lags its place a
    // little): the way to its place leads out.
    detour_ = 0;
  } else {
    // From outside, a way into the cone goes round it, by its far corner on the pet's own side, and
    // keeps to that until it is past the cone's reach or the way in is clear, so it does not dither at
    // the edge.
    float near = glm::length(from - cam);
    if (detour_ == 0 && near < reach - 0.5f && crosses(0.3f)) {
      float lateral = glm::dot(from - cam, RightOf(fwd));
      detour_ = std::fabs(lateral) > 0.05f ? (lateral > 0 ? 1 : -1) : (glm::dot(place - cam, RightOf(fwd)) >= 0 ? 1 : -1);
    }
    if (detour_ != 0) {
      float a = std::atan2(fwd.x, fwd.z) + float(detour_) * (half + glm::radians(5.0f));
      Vec3 corner = cam + Vec3(std::sin(a), 0, std::cos(a)) * (reach + 0.3f);
      if (near >= reach + 0.1f || !crosses(-0.2f)) detour_ = 0;
      else target = corner;
    }
  }
  // Never through the camera itself.
  Vec3 dir = RoundCircle(from, target, cam, std::min(viewClearance, glm::length(masterAt - cam) - RestDistance(*this) - 0.5f));
  return dir == Vec3(0) ? vel : dir * speed;
}

void AIfriendC::Settle(float dt, const Vec3& move, float moveSpeed, bool run) {
  GameObject* go = gameObject();
  speed_ = MoveTowards(speed_, moveSpeed, 30 * dt);
  if (!kits::HasController(go)) fall_ = 0;
  else if (kits::Grounded(go)) fall_ = 2.0f;
  else fall_ = std::min(fall_ + gravity * dt, 40.0f);
  kits::Move(go, Vec3(move.x, -fall_ * dt, move.z));
  if (animator) {
    animator->SetBool("run", run);
    animator->SetFloat("speed", speed_);
  }
}

void AIfriendC::Teleport(GameObject* m, const Vec3& place, const Vec3& heading) {
  // Left far behind (the master drove or flew away): appear at its place, or short of the wall when one
  // stands between the master and that place.
  Vec3 mp = m->transform()->position();
  const Vec3 chest(0, 1, 0);
  Vec3 at = place;
  Vec3 way = place - mp;
  if (float len = glm::length(way); len > 1e-3f) {
    for (const RaycastHit& hit :
         Physics::RaycastAll(mp + chest, way / len, len, Physics::kDefaultRaycastLayers, QueryTriggerInteraction::Ignore)) {
      GameObject* o = hit.gameObject();
      // The master itself and the companions are no walls.
      if (!o || o == m || o->transform()->IsChildOf(m->transform()) || o->GetComponentInParent<AIfriendC>()) continue;
      at = mp + way * (std::max(0.0f, hit.distance - 0.4f) / len);
      break;
    }
  }
  Transform* t = transform();
  t->SetPosition(at);
  t->SetRotation(LookRotation(heading));
  following_ = false;
  fall_ = 0;
  speed_ = 0;
}

VZ_REFLECT(AIfriendC) {
  VZ_FIELD(master);
  VZ_FIELD(allowFollowing);
  VZ_FIELD(followDistance);
  VZ_FIELD(stopDistance);
  VZ_FIELD(runDistance);
  VZ_FIELD(walkSpeed);
  VZ_FIELD(runSpeed);
  VZ_FIELD(maxSpeed);
  VZ_FIELD(teleportDistance);
  VZ_FIELD(turnSpeed);
  VZ_FIELD(aloneAngle).Range(-180, 180);
  VZ_FIELD(gravity);
  VZ_FIELD(keepOutOfView);
  VZ_FIELD(viewAngle).Range(5, 85);
  VZ_FIELD(viewClearance);
  VZ_FIELD(viewer);
  VZ_FIELD(animator);
  t.Op("FollowMaster", &AIfriendC::FollowMaster);
  t.Op("StopFollowing", &AIfriendC::StopFollowing);
  t.Op("StartFollowing", &AIfriendC::StartFollowing);
}

}  // namespace vz
