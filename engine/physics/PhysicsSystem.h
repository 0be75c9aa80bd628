// The physics world system: owns the physics scene, builds bodies from the colliders and
// rigidbodies of the world, keeps them in step with their transforms, runs the fixed steps and
// delivers trigger and collision callbacks to the components of both objects afterwards.
//
// Components reach it through PhysicsSystem::Current(); physics::Install adds it to a world (the app
// installs every module). When a collider leaves (disabled, deactivated, destroyed) the exits of its
// contacts are delivered at once, to the objects that stay, while both colliders still exist.
#pragma once
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsScene.h"

namespace vz {

class Collider;
class Rigidbody;
class CharacterController;
class WheelCollider;

class PhysicsSystem : public WorldSystem {
 public:
  PhysicsSystem();
  ~PhysicsSystem() override;
  static PhysicsSystem* Current();

  phys::PhysicsScene& scene() { return scene_; }
  void FixedStep(float dt) override;
  void SceneUnloading() override;
  void SceneLoaded(const std::string& name) override;

  // ---- from components ----
  void ColliderEnabled(Collider* c);
  void ColliderDisabled(Collider* c);
  void RigidbodyEnabled(Rigidbody* rb);
  void RigidbodyDisabled(Rigidbody* rb);
  // Builds what is waiting to be built; cheap when nothing is.
  void ProcessPending();
  // Pushes moved transforms (and changed fields) to the bodies.
  void SyncTransforms();
  // Queries call this: pending work and, once a frame, the transforms.
  void PrepareQuery();

  // The body of a rigidbody (invalid when it has none yet or is inactive).
  phys::BodyId BodyOf(const Rigidbody* rb);
  phys::BodyId BodyOf(const Collider* c);
  Rigidbody* AttachedRigidbody(const Collider* c) const;
  // A rigidbody's body after its pose was set through physics (MovePosition of a kinematic one).
  void NoteKinematicMove(const Rigidbody* rb);

  uint32_t MoveController(CharacterController* cc, const Vec3& motion);
  const phys::WheelState* WheelStateOf(const WheelCollider* w);

  // Maps a body's user id and shape back to its collider (nullptr when gone).
  Collider* ColliderOf(uint64_t userId, int shape) const;

  int recordCount() const;  // bodies made from components, for tests and stats

  struct Record;

 private:
  struct WheelRecord;
  struct Side;

  Record* Rec(int index);
  const Record* Rec(int index) const;
  int NewRecord();
  void FreeRecord(int index);
  uint64_t UserIdOf(int index) const;
  int IndexOfUser(uint64_t userId) const;

  void MarkDirty(int index);
  void Rehome(Collider* c);
  void Leave(Collider* c);
  void BuildRecord(int index);
  void RemoveRecordBody(int index);
  void SyncRecord(int index, bool checkFields);
  void SyncWheels();
  void ApplyRigidbodyFields(Record& r);
  void WriteBack();
  void Dispatch(const std::vector<phys::PhysicsEvent>& events);
  void DispatchPending();
  Side Resolve(uint64_t userId, int shape) const;

  phys::PhysicsScene scene_;
  std::vector<std::unique_ptr<Record>> records_;
  std::vector<int> freeRecords_;
  std::vector<std::unique_ptr<WheelRecord>> wheels_;
  std::vector<Ref<Collider>> pendingColliders_;
  std::vector<Ref<Rigidbody>> pendingRigidbodies_;
  std::vector<int> dirtyRecords_;
  std::vector<int> rigidRecords_;
  int syncedFrame_ = -1;
  size_t checkCursor_ = 0;
  bool quiet_ = false;  // while a scene unloads: contacts end without callbacks
};

namespace physics {
void Install(World& world);
}

}  // namespace vz
