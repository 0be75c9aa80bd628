// The physics scene: bodies, trigger zones, character controllers, wheels and queries on Bullet.
//
// One scene per world. The caller decides the fixed steps and calls Step(dt) once per step; events of
// the step are gathered after it and taken with TakeEvents(), never delivered from inside the solver.
// Every call that takes a handle refuses a stale one (false, a zero value, or nothing done). Bad numbers
// (NaN, infinity) are refused with a log line so they never reach the solver. Single-threaded.
#pragma once
#include <memory>
#include <vector>

#include "engine/physics/PhysicsTypes.h"

namespace vz::phys {

class PhysicsScene {
 public:
  PhysicsScene();
  ~PhysicsScene();
  PhysicsScene(const PhysicsScene&) = delete;
  PhysicsScene& operator=(const PhysicsScene&) = delete;

  // --- World settings -------------------------------------------------------------------------------
  void SetGravity(const Vec3& g);
  Vec3 Gravity() const;
  // Whether bodies of layers a and b touch (both ways). Default: every pair collides.
  void SetLayerCollision(int a, int b, bool collide);
  bool LayersCollide(int a, int b) const;
  // The layers a body of this layer touches.
  uint32_t LayerCollisionMask(int layer) const;
  // A body falling below this height is reported once (FellBelowKillHeight). Default -200.
  void SetKillHeight(float y);
  float KillHeight() const;

  // --- Stepping and events --------------------------------------------------------------------------
  // One solver step of dt seconds (no substeps). dt 0 does nothing; a negative or non-finite dt is
  // refused with a log line.
  void Step(float dt);
  // Events since the last call, in a fixed order: step by step, exits before enters, then by body.
  std::vector<PhysicsEvent> TakeEvents();
  // Same without giving up the buffer: appends to out.
  void TakeEvents(std::vector<PhysicsEvent>& out);
  DebugStats Stats() const;
  // Capsule sweeps against boxes and planes in closed form where that is exact (on by default); off,
  // every shape goes through Bullet's general convex cast: for comparisons.
  void SetClosedFormSweeps(bool on);

  // --- Bodies ----------------------------------------------------------------------------------------
  // An invalid id (and a log line naming the reason) when the description is unusable.
  BodyId CreateBody(const BodyDesc& desc);
  // Ends the body's contacts (exit events) and frees its handle. Its wheels go with it.
  void RemoveBody(BodyId id);
  bool IsValid(BodyId id) const;

  BodyType Type(BodyId id) const;
  // Changes the kind of a body, keeping its contacts (what still touches after the next step carries
  // on without a fresh enter). A body with a mesh or plane cannot become dynamic; a controller stays one.
  void SetType(BodyId id, BodyType type);
  // Switches between dynamic and kinematic.
  void SetKinematic(BodyId id, bool kinematic) { SetType(id, kinematic ? BodyType::Kinematic : BodyType::Dynamic); }
  // Replaces the shapes (for example a resized collider); contacts are re-found on the next step.
  bool SetShapes(BodyId id, const std::vector<ShapeDesc>& shapes, const Vec3& centerOfMass = Vec3(0));

  // A disabled body leaves the world: no contacts (exit events fire), no queries, no simulation.
  void SetEnabled(BodyId id, bool enabled);
  bool IsEnabled(BodyId id) const;
  void SetTrigger(BodyId id, bool trigger);
  bool IsTrigger(BodyId id) const;
  void SetLayer(BodyId id, int layer);
  int Layer(BodyId id) const;
  void SetUserId(BodyId id, uint64_t userId);
  uint64_t UserId(BodyId id) const;

  Pose GetPose(BodyId id) const;
  // Teleports (any body type, controllers too); velocities are kept.
  void SetPose(BodyId id, const Vec3& position, const Quat& rotation);
  // Kinematic bodies: reach this pose by the end of the next step, pushing what is in the way.
  // Other bodies are teleported.
  void MovePosition(BodyId id, const Vec3& position);
  void MoveRotation(BodyId id, const Quat& rotation);

  Vec3 LinearVelocity(BodyId id) const;
  Vec3 AngularVelocity(BodyId id) const;  // radians per second
  void SetLinearVelocity(BodyId id, const Vec3& v);
  void SetAngularVelocity(BodyId id, const Vec3& w);
  // Velocity of a world point fixed to the body.
  Vec3 PointVelocity(BodyId id, const Vec3& worldPoint) const;

  void AddForce(BodyId id, const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(BodyId id, const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
  void AddTorque(BodyId id, const Vec3& torque, ForceMode mode = ForceMode::Force);
  // Pushes away from centre, with power falling linearly from the full value at the centre to nothing
  // at radius (measured to the body's nearest surface point); nothing at all beyond the radius. The
  // push direction is taken from a centre lowered by upwardsModifier, which lifts what it hits.
  // Radius 0 means unlimited reach at full power. Returns whether the body was reached.
  bool AddExplosionForce(BodyId id, float power, const Vec3& centre, float radius, float upwardsModifier = 0.0f,
                         ForceMode mode = ForceMode::Force);

  void SetMass(BodyId id, float mass);
  float Mass(BodyId id) const;
  void SetUseGravity(BodyId id, bool on);
  bool UsesGravity(BodyId id) const;
  void SetConstraints(BodyId id, uint32_t constraints);
  uint32_t GetConstraints(BodyId id) const;
  void SetFriction(BodyId id, float friction);
  void SetRestitution(BodyId id, float restitution);
  void SetDrag(BodyId id, float drag);
  void SetAngularDrag(BodyId id, float angularDrag);
  float Drag(BodyId id) const;
  float AngularDrag(BodyId id) const;
  bool IsSleeping(BodyId id) const;
  void Sleep(BodyId id);
  void WakeUp(BodyId id);

  // --- Queries ---------------------------------------------------------------------------------------
  // The nearest hit along the ray within maxDistance (infinity allowed). A ray that starts inside a
  // shape does not hit that shape.
  bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit* hit,
               const QueryFilter& filter = {}) const;
  // Every body on the ray (its nearest hit on each), nearest first. Returns the count appended.
  int RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, std::vector<RaycastHit>& out,
                 const QueryFilter& filter = {}) const;
  // Bodies whose shapes come within radius of centre (a surface exactly at radius counts).
  int SphereOverlap(const Vec3& centre, float radius, std::vector<OverlapHit>& out, const QueryFilter& filter = {}) const;
  bool CheckSphere(const Vec3& centre, float radius, const QueryFilter& filter = {}) const;
  // Sweeps a sphere / a capsule (p1, p2: the centres of its end caps) and reports the first thing hit.
  // Shapes already overlapping at the start are not reported.
  bool SphereCast(const Vec3& centre, float radius, const Vec3& direction, float maxDistance, RaycastHit* hit,
                  const QueryFilter& filter = {}) const;
  bool CapsuleCast(const Vec3& p1, const Vec3& p2, float radius, const Vec3& direction, float maxDistance, RaycastHit* hit,
                   const QueryFilter& filter = {}) const;
  // The nearest point of the body's shapes to p (p itself when inside a solid shape), and its distance.
  bool ClosestPoint(BodyId id, const Vec3& p, Vec3* closest, float* distance) const;

  // --- Character controllers ---------------------------------------------------------------------------
  // A controller is a body of its own (kinematic capsule): rays, overlaps and trigger zones see it.
  BodyId CreateController(const ControllerDesc& desc);
  bool IsController(BodyId id) const;
  // Moves by displacement, sliding along what it meets, climbing steps and snapping down small drops.
  // Returns the CollisionFlags of this move; ControllerHits() lists what was touched.
  uint32_t Move(BodyId controller, const Vec3& displacement);
  bool IsGrounded(BodyId controller) const;
  uint32_t LastCollisionFlags(BodyId controller) const;
  // What the last Move touched, valid until the next Move of this controller.
  const std::vector<ControllerHit>& ControllerHits(BodyId controller) const;
  // The displacement the last Move actually made.
  Vec3 LastMoveDelta(BodyId controller) const;
  void SetControllerShape(BodyId controller, float radius, float height, const Vec3& center);
  void SetControllerLimits(BodyId controller, float stepOffset, float slopeLimitDegrees, float skinWidth,
                           float minMoveDistance = 0.0f);
  ControllerDesc GetControllerDesc(BodyId controller) const;

  // --- Wheels ------------------------------------------------------------------------------------------
  // A suspension ray and tyre on a dynamic body (the chassis), applied every step.
  WheelId AddWheel(BodyId chassis, const WheelDesc& desc);
  void RemoveWheel(WheelId wheel);
  bool IsValid(WheelId wheel) const;
  void SetWheelDesc(WheelId wheel, const WheelDesc& desc);
  WheelDesc GetWheelDesc(WheelId wheel) const;
  void SetMotorTorque(WheelId wheel, float newtonMetres);
  void SetBrakeTorque(WheelId wheel, float newtonMetres);
  void SetSteerAngle(WheelId wheel, float degrees);
  float MotorTorque(WheelId wheel) const;
  float BrakeTorque(WheelId wheel) const;
  float SteerAngle(WheelId wheel) const;
  WheelState GetWheelState(WheelId wheel) const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace vz::phys
