// PhysicsSystem: bodies from components, keeping them in step with their transforms, the fixed
// step, the write-back of moving bodies, and the trigger, collision and controller callbacks.
//
// Sections: records; registration and homes; building bodies; syncing; stepping; callbacks;
// controllers; wheels; lookup; install.
//
// A record is one body of the scene made from components:
//   Static      one collider with no rigidbody above it; fixed until it is first moved, then it follows
//   Follower    one collider that follows its object: a trigger under a rigidbody, or a collider
//               under a character controller
//   Rigid       a rigidbody and the solid colliders on its object and children
//   Controller  a character controller
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "engine/core/Modules.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace vz {

namespace {

// The kind decides how a moved transform reaches the body, in the switch of SyncRecord. It also
// decides who writes back: WriteBack walks Rigid records, and MoveController writes the position
// of a Controller.
enum class RecKind { Static, Follower, Rigid, Controller };
// Picked once in Rehome by the collider's class. It tells KeyOf which fields go into slots 8 and
// up, and lets BuildRecord pick out meshes.
enum class MemberKind { Shape, Mesh, Controller };

using Key = std::array<float, 20>;

// Mirrored objects have negative scales, so a scale of (-2, 1, 1) gives (2, 1, 1) and a size
// multiplied by it keeps its sign.
Vec3 AbsScale(const Transform* t) { return glm::abs(t->lossyScale()); }

// An absolute distance in world units, whatever the size of the objects.
bool Near(const Vec3& a, const Vec3& b) { return glm::length(a - b) < 1e-5f; }
// q and -q are the same rotation, hence the absolute value of the dot product. The limit lets
// through turns of roughly a thousandth of a radian.
bool Near(const Quat& a, const Quat& b) { return std::fabs(glm::dot(a, b)) > 1.0f - 1e-7f; }

// Keys hold scales read back from turned transforms, which carry rounding noise.
bool SameKey(const Key& a, const Key& b) {
  for (size_t i = 0; i < a.size(); ++i) {
    // The tolerance is absolute up to 1 and relative above it: 0.5 may differ by 0.0001, while
    // 1000 may differ by 0.1.
    if (std::fabs(a[i] - b[i]) > 1e-4f * std::max({1.0f, std::fabs(a[i]), std::fabs(b[i])})) return false;
  }
  return true;
}

}  // namespace

// Records are reached by index and their slots are used again, so an index alone does not tell one
// life of a slot from the next; gen does. A Static, Follower or Controller record has one member,
// a Rigid one has none or more.
struct PhysicsSystem::Record {
  // Starts at 1 and skips 0 when it wraps, so the user id of a live record is never 0.
  uint32_t gen = 1;
  bool alive = false;
  RecKind kind = RecKind::Static;
  // Empty from NewRecord until the first BuildRecord, so code that reaches a record must be ready
  // for one without a body.
  phys::BodyId body{};
  // The rigidbody's object for a Rigid record, otherwise the collider's own. The body's pose is
  // this object's pose.
  Ref<GameObject> owner;
  Ref<Transform> ownerTransform;  // the same object's, to sync without a second lookup
  // Set for Rigid records and for triggers under a rigidbody, null for the others. Callbacks use
  // it to find the second object that hears an event.
  Ref<Rigidbody> rigidbody;
  struct Member {
    Ref<Collider> collider;
    MemberKind kind = MemberKind::Shape;
    // What KeyOf gave at the last build; SyncRecord compares it with a fresh key to learn whether
    // the shape must be rebuilt.
    Key key{};
    uint64_t version = 0;  // the member object's transform version when its place was taken
    Vec3 relPos{0.0f};     // place in the owner's space (rigid compounds)
    Quat relRot{1, 0, 0, 0};
  };
  std::vector<Member> members;
  uint64_t version = 0;  // the owner's transform version when last synced or written
  // True means the index is already queued in dirtyRecords_. MarkDirty relies on that to queue a
  // record once, so set the two together.
  bool dirty = true;
  bool moved = false;  // a static that was moved: its body follows it now
  // Set when a kinematic body is asked to move, and cleared by WriteBack once the pose has been
  // copied out.
  bool kinematicMoved = false;
  int layer = 0;
  // Rigidbody fields as last applied.
  float mass = -1, drag = -1, angularDrag = -1;
  bool useGravity = true, isKinematic = false;
  // Negative until the first apply, which forces gravity and constraints to be sent once.
  int constraints = -1;
  CollisionDetectionMode detection = CollisionDetectionMode::Discrete;
  // Compared on each sync. A new value leads to a rebuild, because the centre of mass is handed
  // over together with the shapes.
  Vec3 com{0.0f};
};

// A slot of wheels_, whose index the collider keeps in physicsWheel. Slots are reset and reused,
// not erased, so the indices held by other wheels stay right.
struct PhysicsSystem::WheelRecord {
  bool alive = false;
  Ref<WheelCollider> wheel;
  Ref<Rigidbody> rigidbody;
  phys::WheelId id{};
  // The settings last handed to the scene, kept so that SyncWheels sends them again only when they
  // differ.
  phys::WheelDesc desc;
  uint64_t version = 0;
  // A copy taken after each step; WheelStateOf hands out a pointer to it.
  phys::WheelState state;
};

// One party of an event, as Resolve finds it. A null collider means that the party is gone, and a
// trigger or collision event is then dropped.
struct PhysicsSystem::Side {
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  GameObject* object = nullptr;      // the collider's
  GameObject* bodyObject = nullptr;  // the rigidbody's, when it has one
};

// --- Records ----------------------------------------------------------------------------------------

PhysicsSystem::PhysicsSystem() { Physics::queriesHitTriggers = true; }

PhysicsSystem::~PhysicsSystem() = default;

PhysicsSystem* PhysicsSystem::Current() {
  World* w = World::Current();
  // Null when there is no current world, or when the world has no physics.
  return w ? w->GetSystem<PhysicsSystem>() : nullptr;
}

// Takes -1, out-of-range and freed indices and answers null, so callers can pass a component's
// physicsRecord unchecked. Records sit behind unique_ptr, so the pointer survives growth of
// records_, but not a free: look the index up again after anything that can run callbacks.
PhysicsSystem::Record* PhysicsSystem::Rec(int index) {
  if (index < 0 || size_t(index) >= records_.size()) return nullptr;
  Record* r = records_[size_t(index)].get();
  return r->alive ? r : nullptr;
}
const PhysicsSystem::Record* PhysicsSystem::Rec(int index) const { return const_cast<PhysicsSystem*>(this)->Rec(index); }

// Reuses the last freed slot before growing the list. The caller fills in kind, owner and members
// before the next build.
int PhysicsSystem::NewRecord() {
  int index;
  if (!freeRecords_.empty()) {
    index = freeRecords_.back();
    freeRecords_.pop_back();
  } else {
    index = int(records_.size());
    records_.push_back(std::make_unique<Record>());
  }
  Record& r = *records_[size_t(index)];
  // The reset would put gen back to 1 and let user ids from an earlier life match again, so it is
  // carried across.
  uint32_t gen = r.gen;
  r = Record{};
  r.gen = gen;
  r.alive = true;
  dirtyRecords_.push_back(index);  // born dirty: built at the next ProcessPending
  return index;
}

// Frees the slot only. The body must already be gone through RemoveRecordBody, because the body id
// is lost when the slot is reused.
void PhysicsSystem::FreeRecord(int index) {
  Record* r = Rec(index);
  if (!r) return;
  if (r->kind == RecKind::Rigid) std::erase(rigidRecords_, index);
  r->alive = false;
  r->members.clear();
  // Raising gen makes every user id handed out for this life fail in IndexOfUser, so late events
  // find nothing. After 0xFFFFFFFF it goes to 1, not 0.
  if (++r->gen == 0) r->gen = 1;
  freeRecords_.push_back(index);
}

// The generation sits in the high half and the index in the low half: gen 2 at index 5 gives
// 0x0000000200000005. The index is not checked here, so it must be a valid one.
uint64_t PhysicsSystem::UserIdOf(int index) const { return (uint64_t(records_[size_t(index)]->gen) << 32) | uint32_t(index); }

// Undoes UserIdOf and answers -1 when the record is dead or its slot now serves another
// generation.
int PhysicsSystem::IndexOfUser(uint64_t userId) const {
  int index = int(userId & 0xFFFFFFFFu);
  const Record* r = Rec(index);
  return r && r->gen == uint32_t(userId >> 32) ? index : -1;
}

// Freed slots stay in records_, so its size would count too many.
int PhysicsSystem::recordCount() const {
  int n = 0;
  for (const auto& r : records_) n += r->alive ? 1 : 0;
  return n;
}

// --- Registration and homes -------------------------------------------------------------------------

void PhysicsSystem::ColliderEnabled(Collider* c) { pendingColliders_.emplace_back(c); }

// Takes effect at once, unlike enabling, which is queued. Wheels have no record and are handled
// apart from Leave.
void PhysicsSystem::ColliderDisabled(Collider* c) {
  if (auto* w = dynamic_cast<WheelCollider*>(c)) {
    if (w->physicsWheel >= 0 && size_t(w->physicsWheel) < wheels_.size()) {
      WheelRecord& wr = *wheels_[size_t(w->physicsWheel)];
      // Must come before the reset, which wipes the id.
      scene_.RemoveWheel(wr.id);
      wr = WheelRecord{};
    }
    w->physicsWheel = -1;
    return;
  }
  Leave(c);
}

// Only queued. ProcessPending gives it a record, and handles rigidbodies ahead of colliders so
// that RigidbodyAbove can find them.
void PhysicsSystem::RigidbodyEnabled(Rigidbody* rb) { pendingRigidbodies_.emplace_back(rb); }

void PhysicsSystem::RigidbodyDisabled(Rigidbody* rb) {
  int index = rb->physicsRecord;
  // Cleared before anything else, because RigidbodyAbove passes over a rigidbody without a record.
  // Callbacks that run below therefore cannot home a collider back onto this one.
  rb->physicsRecord = -1;
  if (!Rec(index)) return;
  // The contacts end first, while its colliders still answer for the body.
  RemoveRecordBody(index);
  // Removing the body ran callbacks, which may have freed the record, so the earlier lookup no
  // longer counts.
  Record* r = Rec(index);
  if (!r) return;
  // Its colliders, zones and wheels find new homes at the next step.
  for (auto& m : r->members) {
    if (Collider* c = m.collider.get()) {
      // Cut off from the record by hand, so that Rehome sees a collider without a home and does
      // not try to leave this one.
      c->physicsRecord = -1;
      pendingColliders_.emplace_back(c);
    }
  }
  r->members.clear();
  // Triggers under this rigidbody have records of their own that name it. They keep their bodies
  // until Rehome finds that the rigidbody above has changed.
  for (auto& other : records_) {
    if (!other->alive || other->kind != RecKind::Follower || other->rigidbody.get() != rb) continue;
    for (auto& m : other->members) pendingColliders_.push_back(m.collider);
  }
  for (auto& w : wheels_) {
    if (!w->alive || w->rigidbody.get() != rb) continue;
    if (WheelCollider* wc = w->wheel.get()) {
      // With -1 here, Rehome looks for a free slot instead of reading the one that is reset below.
      wc->physicsWheel = -1;
      pendingColliders_.emplace_back(wc);
    }
    *w = WheelRecord{};  // the body took its wheels with it
  }
  FreeRecord(index);
}

namespace {

// Accepts null. An object that is being destroyed counts as inactive even while its component
// still says it is enabled.
bool Active(const Component* c) { return c && c->isActiveAndEnabled() && !c->isDestroying() && !c->gameObject()->isDestroying(); }

// The nearest one wins, starting at the collider's own object: under a rigidbody inside another, a
// collider belongs to the inner. One that has no record yet is passed over.
Rigidbody* RigidbodyAbove(const Collider* c) {
  for (const Transform* t = c->transform(); t; t = t->parent()) {
    Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>();
    if (Active(rb) && rb->physicsRecord >= 0) return rb;
  }
  return nullptr;
}

bool UnderController(const Collider* c) {
  for (const Transform* t = c->transform(); t; t = t->parent()) {
    auto* cc = t->gameObject()->GetComponent<CharacterController>();
    // A character controller is itself a collider, so without the second test it would count as
    // being under itself.
    if (Active(cc) && cc != c) return true;
  }
  return false;
}

}  // namespace

// Finds where a collider belongs now and moves it there if it is elsewhere. Calling it twice is
// harmless: the second call finds the same home and only marks the record for a rebuild.
void PhysicsSystem::Rehome(Collider* c) {
  if (!Active(c)) {
    Leave(c);
    return;
  }
  if (auto* wheel = dynamic_cast<WheelCollider*>(c)) {
    Rigidbody* rb = RigidbodyAbove(c);
    if (!rb) {
      LogOnce("physics-wheel-no-rigidbody", "physics: WheelCollider on \"", c->gameObject()->name,
              "\" needs a Rigidbody on its object or a parent; it does nothing");
      return;
    }
    WheelRecord* wr = nullptr;
    if (wheel->physicsWheel >= 0 && size_t(wheel->physicsWheel) < wheels_.size()) {
      wr = wheels_[size_t(wheel->physicsWheel)].get();
      if (wr->alive && wr->rigidbody.get() == rb && scene_.IsValid(wr->id)) return;  // already there
      // The slot is kept but the wheel is taken off its former body before the record is filled
      // anew.
      scene_.RemoveWheel(wr->id);
    } else {
      // Takes the first free slot; the loop ends as soon as wr is set.
      for (size_t i = 0; i < wheels_.size() && !wr; ++i) {
        if (!wheels_[i]->alive) {
          wr = wheels_[i].get();
          wheel->physicsWheel = int(i);
        }
      }
      if (!wr) {
        wheels_.push_back(std::make_unique<WheelRecord>());
        wr = wheels_.back().get();
        wheel->physicsWheel = int(wheels_.size() - 1);
      }
    }
    *wr = WheelRecord{};
    wr->alive = true;
    wr->wheel = wheel;
    wr->rigidbody = rb;
    return;  // added to its body by SyncWheels, once the body exists
  }
  auto* cc = dynamic_cast<CharacterController*>(c);
  // A character controller has a body of its own and never joins a rigidbody, even below one.
  Rigidbody* rb = cc ? nullptr : RigidbodyAbove(c);
  // A box under a rigidbody joins its compound, but the same box as a trigger becomes a Follower.
  // With no rigidbody, a box under a controller is a Follower, and elsewhere a Static one, trigger
  // or not.
  RecKind want = cc   ? RecKind::Controller
                 : rb ? (c->isTrigger ? RecKind::Follower : RecKind::Rigid)
                      : (UnderController(c) ? RecKind::Follower : RecKind::Static);
  if (Record* cur = Rec(c->physicsRecord)) {
    // Static and Controller records have no rigidbody, so the kind alone settles it. The other two
    // must also hang on the same rigidbody.
    bool same = cur->kind == want && (want != RecKind::Rigid && want != RecKind::Follower ? true : cur->rigidbody.get() == rb);
    if (same) {
      // The home is right, but the collider may have changed since, so the body is built again.
      MarkDirty(c->physicsRecord);
      return;
    }
  }
  Leave(c);
  Record::Member m;
  m.collider = c;
  m.kind = cc ? MemberKind::Controller : dynamic_cast<MeshCollider*>(c) ? MemberKind::Mesh : MemberKind::Shape;
  // A solid collider shares the rigidbody's record and gets none of its own. RigidbodyAbove
  // returns only rigidbodies that have a record.
  if (want == RecKind::Rigid) {
    Record* r = Rec(rb->physicsRecord);
    r->members.push_back(m);
    MarkDirty(rb->physicsRecord);
    c->physicsRecord = rb->physicsRecord;
    return;
  }
  int index = NewRecord();
  Record& r = *records_[size_t(index)];
  r.kind = want;
  r.owner = c->gameObject();
  r.rigidbody = rb;
  r.members.push_back(m);
  c->physicsRecord = index;
}

// Takes a collider out of its record at once. A Rigid record lives on without it, while any other
// kind goes away together with its body. Callbacks can run in here, so pointers to records must be
// fetched again afterwards.
void PhysicsSystem::Leave(Collider* c) {
  int index = c->physicsRecord;
  c->physicsRecord = -1;
  Record* r = Rec(index);
  if (!r) return;
  if (r->kind == RecKind::Rigid) {
    // True when no other living collider remains; members whose collider was destroyed do not
    // count.
    bool last = std::none_of(r->members.begin(), r->members.end(),
                             [c](const Record::Member& m) { return m.collider && m.collider.get() != c; });
    if (last && r->body && scene_.IsEnabled(r->body)) {
      // The body's contacts end with its last collider, and this one still answers for them.
      scene_.SetEnabled(r->body, false);
      DispatchPending();
      // The exit callbacks may have disabled the rigidbody and freed this record.
      r = Rec(index);
      if (!r) return;
    }
    std::erase_if(r->members, [c](const Record::Member& m) { return m.collider.get() == c || !m.collider; });
    MarkDirty(index);
    // BuildRecord clears the dirty flag, so the index still queued by MarkDirty is skipped later.
    // A record without a body has nothing to stop and waits for ProcessPending.
    if (r->body) BuildRecord(index);  // stop colliding now
    return;
  }
  RemoveRecordBody(index);
  FreeRecord(index);
}

void PhysicsSystem::MarkDirty(int index) {
  Record* r = Rec(index);
  if (!r || r->dirty) return;
  r->dirty = true;
  dirtyRecords_.push_back(index);
}

// Settles all queued work: records for new rigidbodies, then homes for colliders, then bodies.
// Homes come before bodies so that a compound of ten colliders is built once, not ten times.
void PhysicsSystem::ProcessPending() {
  // Lookups and moves call this too, so having nothing to do must cost next to nothing.
  if (pendingRigidbodies_.empty() && pendingColliders_.empty() && dirtyRecords_.empty()) return;
  // Homing can queue more work, for instance when exit callbacks enable something, so it goes
  // round until both lists stay empty.
  while (!pendingRigidbodies_.empty() || !pendingColliders_.empty()) {
    std::vector<Ref<Rigidbody>> rbs;
    // The batch is swapped out because the loop may add to the member list, which would upset a
    // walk over it.
    rbs.swap(pendingRigidbodies_);
    for (const auto& ref : rbs) {
      Rigidbody* rb = ref.get();
      if (!Active(rb)) continue;
      if (!Rec(rb->physicsRecord)) {
        int index = NewRecord();
        Record& r = *records_[size_t(index)];
        r.kind = RecKind::Rigid;
        r.owner = rb->gameObject();
        r.rigidbody = rb;
        rb->physicsRecord = index;
        rigidRecords_.push_back(index);
      }
      // A new rigidbody takes over colliders that stood alone or belonged to one higher up, so the
      // colliders below it are all homed again.
      for (Collider* c : rb->gameObject()->GetComponentsInChildren<Collider>(true)) pendingColliders_.emplace_back(c);
    }
    std::vector<Ref<Collider>> cols;
    cols.swap(pendingColliders_);
    for (const auto& ref : cols) {
      // The reference is null when the collider was destroyed while it waited.
      if (Collider* c = ref.get()) Rehome(c);
    }
  }
  while (!dirtyRecords_.empty()) {
    std::vector<int> dirty;
    dirty.swap(dirtyRecords_);
    for (int index : dirty) {
      Record* r = Rec(index);
      // An index can be queued and already built, as Leave does, or freed meanwhile; both are
      // skipped.
      if (r && r->dirty) BuildRecord(index);
    }
  }
}

// --- Building bodies --------------------------------------------------------------------------------

namespace {

// Boils down what a collider's body depends on to 20 numbers. Slots 0 to 7 are common to all kinds
// and the rest depend on the kind: a controller fills 8 to 16 and a plain shape 8 to 19, which is
// the last one. A longer list needs a larger Key.
Key KeyOf(const Collider* c, MemberKind kind) {
  Key k{};
  Vec3 s = AbsScale(c->transform());
  k[0] = s.x;
  k[1] = s.y;
  k[2] = s.z;
  k[3] = c->isTrigger ? 1.0f : 0.0f;
  k[4] = c->friction;
  k[5] = c->bounciness;
  k[6] = float(c->gameObject()->layer);
  k[7] = float(c->shapeVersion());
  if (kind == MemberKind::Controller) {
    auto* cc = static_cast<const CharacterController*>(c);
    float v[] = {cc->radius,     cc->height,     cc->center.x,  cc->center.y,       cc->center.z,
                 cc->slopeLimit, cc->stepOffset, cc->skinWidth, cc->minMoveDistance};
    std::copy(std::begin(v), std::end(v), k.begin() + 8);
  } else if (kind == MemberKind::Mesh) {
    auto* mc = static_cast<const MeshCollider*>(c);
    // A mesh is keyed by its counts and the common slots, so comparing two keys does not walk its
    // vertices.
    k[8] = float(mc->vertices.size());
    k[9] = float(mc->triangles.size());
  } else {
    phys::ShapeDesc d;
    // The shape is made with the scale applied, so a change in any size that MakeShape uses shows
    // up here. When no shape can be made, these slots stay zero.
    if (c->MakeShape(d, s)) {
      float v[] = {float(int(d.type)), d.halfExtents.x, d.halfExtents.y, d.halfExtents.z, d.radius,     d.height,
                   d.offset.x,         d.offset.y,      d.offset.z,      d.rotation.x,    d.rotation.y, d.rotation.z};
      std::copy(std::begin(v), std::end(v), k.begin() + 8);
    }
  }
  return k;
}

}  // namespace

// Creates the body, or brings an existing one up to date in place. It may instead free the record
// when there is nothing to build, so callers must not go on using a Record pointer afterwards.
void PhysicsSystem::BuildRecord(int index) {
  Record* rp = Rec(index);
  if (!rp) return;
  Record& r = *rp;
  r.dirty = false;
  GameObject* owner = r.owner.get();
  std::erase_if(r.members, [](const Record::Member& m) { return !m.collider; });
  // A rigidbody without colliders still has a body that moves. Other records exist for their
  // collider alone and end with it.
  if (!owner || (r.kind != RecKind::Rigid && r.members.empty())) {
    RemoveRecordBody(index);
    FreeRecord(index);
    return;
  }
  Transform* ot = owner->transform();
  r.ownerTransform = ot;
  const Vec3 pos = ot->position();
  const Quat rot = ot->rotation();
  r.version = ot->version();
  r.layer = owner->layer;
  const uint64_t userId = UserIdOf(index);

  if (r.kind == RecKind::Controller) {
    auto* cc = static_cast<CharacterController*>(r.members[0].collider.get());
    Vec3 s = AbsScale(ot);
    r.members[0].key = KeyOf(cc, MemberKind::Controller);
    phys::ControllerDesc d;
    d.position = pos;
    d.rotation = rot;
    // The capsule stays round, so the wider of x and z scales the radius. With scale (2, 3, 1), a
    // radius of 0.5 becomes 1 and a height of 2 becomes 6. The limits below are passed on
    // unscaled.
    d.radius = cc->radius * std::max(s.x, s.z);
    d.height = cc->height * s.y;
    d.center = cc->center * s;
    d.stepOffset = cc->stepOffset;
    d.slopeLimit = cc->slopeLimit;
    d.skinWidth = cc->skinWidth;
    d.minMoveDistance = cc->minMoveDistance;
    d.layer = r.layer;
    d.userId = userId;
    if (!r.body) {
      r.body = scene_.CreateController(d);
    } else {
      scene_.SetControllerShape(r.body, d.radius, d.height, d.center);
      scene_.SetControllerLimits(r.body, d.stepOffset, d.slopeLimit, d.skinWidth, d.minMoveDistance);
      scene_.SetLayer(r.body, r.layer);
    }
    return;
  }

  Rigidbody* rb = r.rigidbody.get();
  const bool rigid = r.kind == RecKind::Rigid;
  const bool dynamic = rigid && rb && !rb->isKinematic;
  const Quat inv = glm::inverse(rot);
  std::vector<phys::ShapeDesc> shapes;
  std::vector<Record::Member> kept;
  for (Record::Member& m : r.members) {
    Collider* c = m.collider.get();
    Transform* ct = c->transform();
    // A kinematic rigidbody may keep its meshes. One that turns dynamic is left without them at
    // its next build.
    if (dynamic && m.kind == MemberKind::Mesh) {
      LogOnce("physics-mesh-dynamic", "physics: MeshCollider on \"", c->gameObject()->name,
              "\" is under a moving rigidbody and is left out (give it boxes, spheres or capsules)");
      continue;
    }
    phys::ShapeDesc d;
    if (!c->MakeShape(d, AbsScale(ct))) continue;
    m.key = KeyOf(c, m.kind);
    m.version = ct->version();
    if (rigid && ct != ot) {
      // Takes the child's place into the body's space. With the body at (10, 0, 0) unturned and
      // the child at (12, 1, 0), relPos is (2, 1, 0); a shape offset of (0, 0.5, 0) then becomes
      // (2, 1.5, 0).
      m.relPos = inv * (ct->position() - pos);
      m.relRot = inv * ct->rotation();
      d.offset = m.relPos + m.relRot * d.offset;
      d.rotation = m.relRot * d.rotation;
    } else {
      // The collider sits on the owner itself, so the shape's own offset is already in the body's
      // space.
      m.relPos = Vec3(0);
      m.relRot = Quat(1, 0, 0, 0);
    }
    shapes.push_back(std::move(d));
    kept.push_back(m);
  }
  // Members left out still count as members (a mesh under a dynamic body), but shape indices follow
  // the shapes, so the order of `members` is the order of the shapes first.
  for (const Record::Member& m : r.members) {
    if (std::none_of(kept.begin(), kept.end(), [&](const Record::Member& k) { return k.collider == m.collider; })) {
      kept.push_back(m);
    }
  }
  r.members = std::move(kept);
  if (shapes.empty() && !rigid) {
    RemoveRecordBody(index);
    FreeRecord(index);
    return;
  }
  // A body has one friction and one restitution, so the first member speaks for the whole
  // compound.
  const Collider* first = r.members.empty() ? nullptr : r.members[0].collider.get();
  if (!r.body) {
    phys::BodyDesc d;
    // A Static record that has been moved is made kinematic here as well, otherwise rebuilding it
    // would fix it in place again.
    d.type = rigid ? (dynamic ? phys::BodyType::Dynamic : phys::BodyType::Kinematic)
                   : (r.kind == RecKind::Follower || r.moved ? phys::BodyType::Kinematic : phys::BodyType::Static);
    d.position = pos;
    d.rotation = rot;
    d.shapes = std::move(shapes);
    d.layer = r.layer;
    d.userId = userId;
    // Solid colliders and triggers never share a record, so the one collider of a non-rigid record
    // decides for the body.
    d.trigger = !rigid && first && first->isTrigger;
    if (first) {
      d.friction = first->friction;
      d.restitution = first->bounciness;
    }
    if (rb) {
      d.mass = rb->mass > 0 ? rb->mass : 1.0f;
      d.centerOfMass = rb->centerOfMass;
      d.continuous = rb->collisionDetectionMode != CollisionDetectionMode::Discrete;
      r.com = rb->centerOfMass;
    }
    r.body = scene_.CreateBody(d);
    r.mass = -1;  // apply every rigidbody field afresh
    if (rigid) ApplyRigidbodyFields(r);
    return;
  }
  // The body keeps its id, so its user id and whatever else refers to it stay valid through a
  // change of shape.
  scene_.SetShapes(r.body, shapes, rb ? rb->centerOfMass : Vec3(0));
  // Leave switches a body off when its last collider goes. Here it comes back on, even with no
  // shapes, so that a bare rigidbody goes on moving.
  scene_.SetEnabled(r.body, true);
  r.com = rb ? rb->centerOfMass : Vec3(0);
  // The version stored above already says the transform is synced, so the pose has to go in here
  // or a move since the last sync would be missed.
  scene_.SetPose(r.body, pos, rot);
  scene_.SetLayer(r.body, r.layer);
  if (!rigid && first) scene_.SetTrigger(r.body, first->isTrigger);
  if (first) {
    scene_.SetFriction(r.body, first->friction);
    scene_.SetRestitution(r.body, first->bounciness);
  }
}

// Leaves the record alive but without a body. Callbacks run before it returns, so the record may
// be gone by then.
void PhysicsSystem::RemoveRecordBody(int index) {
  Record* r = Rec(index);
  if (!r || !r->body) return;
  phys::BodyId id = r->body;
  // Cleared before the removal, so a callback that comes back to this record sees no body and does
  // not remove it twice.
  r->body = {};
  scene_.RemoveBody(id);
  // The exits of its contacts go out now, while both sides still exist.
  DispatchPending();
}

// Sends only the fields that differ from those last applied, since it runs for each rigidbody on
// each sync.
void PhysicsSystem::ApplyRigidbodyFields(Record& r) {
  Rigidbody* rb = r.rigidbody.get();
  if (!rb || !r.body) return;
  if (rb->isKinematic != r.isKinematic || r.mass < 0) {
    scene_.SetType(r.body, rb->isKinematic ? phys::BodyType::Kinematic : phys::BodyType::Dynamic);
    r.isKinematic = rb->isKinematic;
  }
  if (rb->mass != r.mass) {
    scene_.SetMass(r.body, rb->mass);
    r.mass = rb->mass;
  }
  if (rb->drag != r.drag) {
    scene_.SetDrag(r.body, rb->drag);
    r.drag = rb->drag;
  }
  if (rb->angularDrag != r.angularDrag) {
    scene_.SetAngularDrag(r.body, rb->angularDrag);
    r.angularDrag = rb->angularDrag;
  }
  // The constraints test marks the first apply, so this has to stay ahead of the block that stores
  // the constraints.
  if (rb->useGravity != r.useGravity || r.constraints < 0) {
    scene_.SetUseGravity(r.body, rb->useGravity);
    r.useGravity = rb->useGravity;
  }
  if (rb->constraints != r.constraints) {
    scene_.SetConstraints(r.body, uint32_t(rb->constraints));
    r.constraints = rb->constraints;
  }
  r.detection = rb->collisionDetectionMode;
}

// --- Syncing ----------------------------------------------------------------------------------------

void PhysicsSystem::SyncRecord(int index, bool checkFields) {
  Record* rp = Rec(index);
  // A record without a body is still waiting for its build, which reads the transform itself.
  if (!rp || !rp->body) return;
  Record& r = *rp;
  Transform* ot = r.ownerTransform.get();
  if (!ot) {
    // The owner was destroyed; BuildRecord finds that out and frees the record.
    MarkDirty(index);
    return;
  }
  GameObject* owner = ot->gameObject();
  const uint64_t v = ot->version();
  // WriteBack and MoveController store the version after writing the transform, so the body's own
  // motion does not count as a move here.
  const bool moved = v != r.version;
  if (moved) {
    Vec3 p = ot->position();
    Quat q = ot->rotation();
    switch (r.kind) {
      case RecKind::Static:
        if (!r.moved) {
          // A fixed collider that moves after all: from now on it follows its object.
          r.moved = true;
          scene_.SetType(r.body, phys::BodyType::Kinematic);
        }
        scene_.SetPose(r.body, p, q);
        break;
      case RecKind::Follower:
      case RecKind::Controller:
        scene_.SetPose(r.body, p, q);
        break;
      case RecKind::Rigid:
        // This reads the value last applied, which is the type the body still has. A switch made
        // in the same frame is applied further down.
        if (r.isKinematic) {
          // A kinematic body is moved by the step instead of being set in place, and the flag
          // makes WriteBack copy out where it ended up.
          scene_.MovePosition(r.body, p);
          scene_.MoveRotation(r.body, q);
          r.kinematicMoved = true;
        } else {
          scene_.SetPose(r.body, p, q);  // moving a dynamic body's transform teleports it
        }
        break;
    }
    r.version = v;
  }
  if (owner->layer != r.layer) {
    r.layer = owner->layer;
    scene_.SetLayer(r.body, r.layer);
  }
  if (r.kind == RecKind::Rigid) ApplyRigidbodyFields(r);
  if (r.kind == RecKind::Rigid && r.rigidbody && r.rigidbody->centerOfMass != r.com) MarkDirty(index);
  // Sizes and switches of a collider that did not move are looked at in turns (see SyncTransforms).
  if (!moved && !checkFields && r.kind != RecKind::Rigid) return;
  // Changed fields, scales or places of the colliders mean a new shape.
  const Quat inv = glm::inverse(ot->rotation());
  const Vec3 pos = ot->position();
  bool changed = false;
  for (const Record::Member& m : r.members) {
    Collider* c = m.collider.get();
    if (!c) {
      changed = true;
      break;
    }
    // Slot 3 of the key holds the trigger switch as it was at the last build. Controllers are
    // exempt, because their home does not depend on it.
    if (c->isTrigger != (m.key[3] != 0.0f) && m.kind != MemberKind::Controller) {
      pendingColliders_.emplace_back(c);  // a trigger lives in another kind of record
      continue;
    }
    Transform* ct = c->transform();
    bool memberMoved = ct->version() != m.version;
    if (r.kind == RecKind::Rigid && ct != ot && memberMoved) {
      // When the whole body moves, its children's versions change though their places in it do
      // not. Comparing relative places avoids a rebuild each time the body moves.
      if (!Near(inv * (ct->position() - pos), m.relPos) || !Near(inv * ct->rotation(), m.relRot)) changed = true;
    }
    // Building a key is the costly part, so it is done only on a full check or when the collider's
    // transform changed.
    if (!changed && (checkFields || memberMoved) && !SameKey(KeyOf(c, m.kind), m.key)) changed = true;
  }
  if (changed) MarkDirty(index);
}

// The first ProcessPending gives new components their bodies before the walk. The second builds
// what the walk found changed, so the step or query that follows sees it.
void PhysicsSystem::SyncTransforms() {
  ProcessPending();
  // Every record's transform each time; the plain fields of still colliders an eighth at a time, so a
  // resized collider is seen within eight syncs while a city of still ones costs little.
  const size_t n = records_.size();
  const size_t slice = n / 8 + 1;
  for (size_t i = 0; i < n; ++i) {
    // Turns i into its distance from the cursor, wrapping round. With 16 records the slice is 3;
    // at cursor 3, records 3, 4 and 5 get turns 0, 1 and 2 and are checked in full. The next sync
    // starts at 6.
    size_t turn = (i + n - checkCursor_ % (n ? n : 1)) % (n ? n : 1);
    SyncRecord(int(i), turn < slice);
  }
  // Left to grow and reduced only where it is used, so records may come and go between syncs.
  checkCursor_ += slice;
  ProcessPending();
  syncedFrame_ = int(Time::frameCount);
}

// Queries share one sync per frame. A transform moved after it reaches queries at the next sync,
// while newly enabled components are taken in each time.
void PhysicsSystem::PrepareQuery() {
  ProcessPending();
  if (syncedFrame_ != int(Time::frameCount)) SyncTransforms();
}

// --- Stepping ---------------------------------------------------------------------------------------

void PhysicsSystem::FixedStep(float dt) {
  SyncTransforms();
  // Must follow SyncTransforms, as a wheel can only be added to a body that exists.
  SyncWheels();
  scene_.Step(dt);
  // Runs before the callbacks, so scripts that answer a contact read transforms from after the
  // step. The same holds for the wheel states below.
  WriteBack();
  for (auto& w : wheels_) {
    if (w->alive && scene_.IsValid(w->id)) w->state = scene_.GetWheelState(w->id);
  }
  DispatchPending();
}

void PhysicsSystem::WriteBack() {
  for (int index : rigidRecords_) {
    Record* rp = Rec(index);
    if (!rp) continue;
    Record& r = *rp;
    if (r.kind != RecKind::Rigid || !r.body) continue;
    // A kinematic body that was not asked to move stands where its transform put it.
    if (r.isKinematic && !r.kinematicMoved) continue;
    // A sleeping body has not moved, and skipping it leaves its transform's version alone.
    if (!r.isKinematic && scene_.IsSleeping(r.body)) continue;
    r.kinematicMoved = false;
    GameObject* owner = r.owner.get();
    if (!owner) continue;
    phys::Pose pose = scene_.GetPose(r.body);
    owner->transform()->SetPositionAndRotation(pose.position, pose.rotation);
    // Without this, the next sync would take the write for a move by a script and teleport the
    // body.
    r.version = owner->transform()->version();
  }
}

// Makes WriteBack copy the pose of a kinematic body after the next step even though its transform
// did not change.
void PhysicsSystem::NoteKinematicMove(const Rigidbody* rb) {
  if (Record* r = Rec(rb->physicsRecord)) r->kinematicMoved = true;
}

// While quiet, Dispatch drops trigger and collision events for good; they are not held back for
// later.
void PhysicsSystem::SceneUnloading() { quiet_ = true; }
void PhysicsSystem::SceneLoaded(const std::string&) { quiet_ = false; }

// --- Callbacks --------------------------------------------------------------------------------------

PhysicsSystem::Side PhysicsSystem::Resolve(uint64_t userId, int shape) const {
  Side s;
  int index = IndexOfUser(userId);
  const Record* r = Rec(index);
  if (!r) return s;
  // BuildRecord puts the members that have shapes first, in shape order, so a shape index is also
  // a member index.
  if (shape >= 0 && size_t(shape) < r->members.size()) s.collider = r->members[size_t(shape)].collider.get();
  // When the index does not fit or that collider is gone, the first living member answers for the
  // body, so an exit still has someone to name.
  for (size_t i = 0; !s.collider && i < r->members.size(); ++i) s.collider = r->members[i].collider.get();
  if (!s.collider) return s;
  s.object = s.collider->gameObject();
  s.rigidbody = r->rigidbody.get();
  if (s.rigidbody) s.bodyObject = s.rigidbody->gameObject();
  return s;
}

// The same choice as in Resolve, for callers that need nothing but the collider.
Collider* PhysicsSystem::ColliderOf(uint64_t userId, int shape) const {
  const Record* r = Rec(IndexOfUser(userId));
  if (!r) return nullptr;
  if (shape >= 0 && size_t(shape) < r->members.size()) {
    if (Collider* c = r->members[size_t(shape)].collider.get()) return c;
  }
  for (const auto& m : r->members) {
    if (Collider* c = m.collider.get()) return c;
  }
  return nullptr;
}

namespace {

// Every component of the collider's object, and of its rigidbody's object when that is another,
// hears it; disabled components too, so a script can switch itself on in answer.
template <class Fn>
void Deliver(GameObject* object, GameObject* bodyObject, Fn&& fn) {
  auto to = [&](GameObject* go) {
    if (!go || !go->activeInHierarchy() || go->isDestroying()) return;
    // A callback may add or destroy components, so the walk uses a copy. References to destroyed
    // ones turn null and are skipped.
    std::vector<Ref<Component>> comps;
    comps.reserve(go->components().size());
    for (const auto& c : go->components()) comps.emplace_back(c.get());
    for (const auto& ref : comps) {
      Component* c = ref.get();
      if (c && !c->isDestroying() && c != static_cast<Component*>(go->transform())) fn(c);
    }
  };
  to(object);
  // Equal objects are told once. A null second object is fine, as the lambda checks for it.
  if (bodyObject != object) to(bodyObject);
}

Collision CollisionFor(const PhysicsSystem& sys, const Collider* self, const Collider* other, Rigidbody* otherBody,
                       const phys::PhysicsEvent& e, bool selfIsA) {
  (void)sys;
  Collision c;
  c.collider = const_cast<Collider*>(other);
  c.rigidbody = otherBody;
  // A hit on a part of a compound reports the object with the rigidbody; which part it was stays
  // in the collider field.
  c.gameObject = otherBody ? otherBody->gameObject() : other->gameObject();
  c.transform = c.gameObject->transform();
  // Events are written from the side of A. For B the velocity turns round, and so does the normal
  // below: (0, 1, 0) becomes (0, -1, 0).
  c.relativeVelocity = selfIsA ? e.relativeVelocity : -e.relativeVelocity;
  // An exit carries no contact point, so its list stays empty.
  if (e.type == phys::EventType::CollisionEnter) {
    ContactPoint p;
    p.point = e.point;
    p.normal = selfIsA ? e.normal : -e.normal;
    p.thisCollider = const_cast<Collider*>(self);
    p.otherCollider = c.collider;
    c.contacts.push_back(p);
  }
  return c;
}

}  // namespace

// Each call works on its own list, so a callback that disables a body can come back here while an
// outer Dispatch is still going through its events.
void PhysicsSystem::DispatchPending() {
  std::vector<phys::PhysicsEvent> events;
  scene_.TakeEvents(events);
  Dispatch(events);
}

void PhysicsSystem::Dispatch(const std::vector<phys::PhysicsEvent>& events) {
  for (const phys::PhysicsEvent& e : events) {
    switch (e.type) {
      case phys::EventType::TriggerEnter:
      case phys::EventType::TriggerExit:
      case phys::EventType::CollisionEnter:
      case phys::EventType::CollisionExit: {
        if (quiet_) break;
        // Looked up for each event, since the callbacks of an earlier one may have freed a record.
        // Its old user id then finds nothing and the event is dropped.
        Side a = Resolve(e.userA, e.shapeA), b = Resolve(e.userB, e.shapeB);
        if (!a.collider || !b.collider) break;
        Collider* ca = a.collider;
        Collider* cb = b.collider;
        if (e.type == phys::EventType::TriggerEnter) {
          Deliver(a.object, a.bodyObject, [&](Component* c) { c->OnTriggerEnter(*cb); });
          Deliver(b.object, b.bodyObject, [&](Component* c) { c->OnTriggerEnter(*ca); });
        } else if (e.type == phys::EventType::TriggerExit) {
          Deliver(a.object, a.bodyObject, [&](Component* c) { c->OnTriggerExit(*cb); });
          Deliver(b.object, b.bodyObject, [&](Component* c) { c->OnTriggerExit(*ca); });
        } else {
          Collision forA = CollisionFor(*this, ca, cb, b.rigidbody, e, true);
          Collision forB = CollisionFor(*this, cb, ca, a.rigidbody, e, false);
          bool enter = e.type == phys::EventType::CollisionEnter;
          Deliver(a.object, a.bodyObject, [&](Component* c) { enter ? c->OnCollisionEnter(forA) : c->OnCollisionExit(forA); });
          Deliver(b.object, b.bodyObject, [&](Component* c) { enter ? c->OnCollisionEnter(forB) : c->OnCollisionExit(forB); });
        }
        break;
      }
      case phys::EventType::FellBelowKillHeight: {
        Side a = Resolve(e.userA, 0);
        // The rigidbody's object is the one that fell; the collider may be on a child of it.
        GameObject* go = a.bodyObject ? a.bodyObject : a.object;
        LogWarning("physics: \"", go ? go->name : std::string("?"), "\" fell below the kill height (", scene_.KillHeight(),
                   ") and stops falling");
        scene_.SetEnabled(e.a, false);
        // Switching the body off ends its contacts, and those exits go out now instead of after
        // the next step.
        DispatchPending();
        break;
      }
      case phys::EventType::ControllerHit:      // delivered by the Move that made them
      case phys::EventType::BodyRemovedBroken:  // logged by the scene
        break;
    }
  }
}

// --- Controllers ------------------------------------------------------------------------------------

uint32_t PhysicsSystem::MoveController(CharacterController* cc, const Vec3& motion) {
  // A controller enabled a moment ago gets its body here, so it can move in the same frame.
  ProcessPending();
  Record* r = Rec(cc->physicsRecord);
  if (!r || r->kind != RecKind::Controller || !r->body) {
    LogOnce("physics-move-inactive", "physics: Move on the inactive character controller of \"", cc->gameObject()->name,
            "\" does nothing");
    return CollisionFlags::None;
  }
  // Takes over a position set by script since the last sync, so the move starts from there.
  SyncRecord(cc->physicsRecord, true);
  r = Rec(cc->physicsRecord);
  if (!r || !r->body) return CollisionFlags::None;
  const phys::BodyId body = r->body;
  uint32_t flags = scene_.Move(body, motion);
  Transform* t = cc->transform();
  // Only the position is written; the object keeps its own rotation.
  t->SetPosition(scene_.GetPose(body).position);
  // Marks the new position as known, so the next sync does not set the pose again.
  r->version = t->version();
  float dt = Time::deltaTime;
  // Comes from the distance really covered, not the motion asked for: 0.1 in 0.02 seconds gives 5,
  // and a controller held by a wall gets 0. A frame with no time also gives zero.
  cc->velocity_ = dt > 0.0f ? scene_.LastMoveDelta(body) / dt : Vec3(0);
  // Callbacks may move the controller again: work from a copy.
  std::vector<phys::ControllerHit> hits = scene_.ControllerHits(body);
  for (const phys::ControllerHit& h : hits) {
    Side s = Resolve(h.userId, h.shape);
    // An earlier callback in this loop may have removed what was hit.
    if (!s.collider) continue;
    ControllerColliderHit hit;
    hit.controller = cc;
    hit.collider = s.collider;
    hit.rigidbody = s.rigidbody;
    hit.gameObject = s.collider->gameObject();
    hit.transform = hit.gameObject->transform();
    hit.point = h.point;
    hit.normal = h.normal;
    hit.moveDirection = h.moveDirection;
    hit.moveLength = h.moveLength;
    // Only the controller's own object hears this; the object that was hit is not told.
    Deliver(cc->gameObject(), nullptr, [&](Component* c) { c->OnControllerColliderHit(hit); });
  }
  return flags;
}

// --- Wheels -----------------------------------------------------------------------------------------

void PhysicsSystem::SyncWheels() {
  // Puts each wheel on its body and passes on its settings. It runs before each step, so torques
  // and steering set by scripts count from the next one.
  for (auto& wp : wheels_) {
    WheelRecord& w = *wp;
    if (!w.alive) continue;
    WheelCollider* wc = w.wheel.get();
    Rigidbody* rb = w.rigidbody.get();
    Record* r = rb ? Rec(rb->physicsRecord) : nullptr;
    if (!wc || !r || !r->body) {
      // The body is gone or not there yet, so the wheel gives up its slot and goes through Rehome
      // again at the next ProcessPending.
      if (wc) pendingColliders_.emplace_back(wc);
      scene_.RemoveWheel(w.id);
      w = WheelRecord{};
      if (wc) wc->physicsWheel = -1;
      continue;
    }
    // Where the wheel hangs, in the body's space, and what it is made of.
    Transform* ot = r->owner->transform();
    Transform* wt = wc->transform();
    Vec3 s = AbsScale(wt);
    phys::WheelDesc d;
    // Only position and rotation are taken out, so distances stay in world units. With the body at
    // (0, 1, 0) unturned and the wheel centre at (1, 0.5, 2), the mount is (1, -0.5, 2).
    d.mountPoint = glm::inverse(ot->rotation()) * (wt->TransformPoint(wc->center) - ot->position());
    // A wheel stays round, so the largest axis counts: radius 0.3 under scale (1, 2, 1) becomes
    // 0.6.
    d.radius = wc->radius * std::max({s.x, s.y, s.z});
    d.suspensionRestLength = wc->suspensionDistance;
    d.spring = wc->suspensionSpring.spring;
    d.damper = wc->suspensionSpring.damper;
    d.targetPosition = wc->suspensionSpring.targetPosition;
    d.forwardGrip = wc->forwardFriction.stiffness;
    d.sidewaysGrip = wc->sidewaysFriction.stiffness;
    d.mass = wc->mass;
    // True for a new wheel and for one whose body went away. Later passes only update it.
    if (!scene_.IsValid(w.id)) {
      w.id = scene_.AddWheel(r->body, d);
      w.desc = d;
    } else if (std::memcmp(&d, &w.desc, sizeof d) != 0) {
      scene_.SetWheelDesc(w.id, d);
      w.desc = d;
    }
    scene_.SetMotorTorque(w.id, wc->motorTorque);
    scene_.SetBrakeTorque(w.id, wc->brakeTorque);
    scene_.SetSteerAngle(w.id, wc->steerAngle);
  }
}

// Null until the wheel is on a body. The pointer leads into the wheel's record, which the next
// step overwrites, so copy what must last.
const phys::WheelState* PhysicsSystem::WheelStateOf(const WheelCollider* w) {
  ProcessPending();
  if (w->physicsWheel < 0 || size_t(w->physicsWheel) >= wheels_.size()) return nullptr;
  WheelRecord& wr = *wheels_[size_t(w->physicsWheel)];
  return wr.alive && scene_.IsValid(wr.id) ? &wr.state : nullptr;
}

// --- Lookup -----------------------------------------------------------------------------------------

phys::BodyId PhysicsSystem::BodyOf(const Rigidbody* rb) {
  // Lets a script use a rigidbody straight after enabling it, as its body may still be waiting to
  // be built.
  ProcessPending();
  const Record* r = Rec(rb->physicsRecord);
  return r ? r->body : phys::BodyId{};
}

phys::BodyId PhysicsSystem::BodyOf(const Collider* c) {
  ProcessPending();
  const Record* r = Rec(c->physicsRecord);
  return r ? r->body : phys::BodyId{};
}

// Does not process what is pending, so a collider that has just been enabled has no rigidbody here
// yet. Triggers under a rigidbody do report it.
Rigidbody* PhysicsSystem::AttachedRigidbody(const Collider* c) const {
  const Record* r = Rec(c->physicsRecord);
  return r ? r->rigidbody.get() : nullptr;
}

// --- Install ----------------------------------------------------------------------------------------

namespace physics {
void Install(World& world) {
  // Installing twice keeps the first system and the bodies it holds.
  if (!world.GetSystem<PhysicsSystem>()) world.AddSystem<PhysicsSystem>();
}
}  // namespace physics

namespace {
const ModuleRegistrar kPhysics("physics", &physics::Install);
}  // namespace

}  // namespace vz
