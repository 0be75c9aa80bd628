// The crowd-city workload: N capsule enemies walking the streets on character controllers, each asking
// for what lies within 8 m of it every frame, 50 force-driven cars, 64 buildings on a 200 m grid:
// through the engine's components (`BM_CrowdCity`), and written straight against Bullet with a
// hand-written sweep controller (`BM_CrowdCityBulletSweeps`) and with Bullet's own character
// controller (`BM_CrowdCityBullet`), so they can be compared on the same machine.
//
// One frame is 0.02 s, one fixed step in both. Frames are timed one by one (thread CPU time); the
// median is the benchmark's time, with the 95th and 99th percentiles and what the crowd did as counters.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletDynamics/Character/btKinematicCharacterController.h>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

#include "bench/city/CrowdCity.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace crowdcity {
namespace {

// One simulated second, run before timing, in which walkers and cars drop the few centimetres from
// their spawn height onto the ground.
constexpr int kWarmup = 50;
constexpr int kFrames = 500;
constexpr float kCarForce = 2500.0f;

// CPU time of the calling thread alone: time spent waiting, or work done on other threads, does
// not show in the figures.
double ThreadMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// Takes the vector by value because it sorts it, leaving the caller's frame order alone. The index
// is p times the size, cut to a whole number and capped at the last element: 500 samples and p =
// 0.5 give v[250]. The vector must not be empty.
double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

// Reports one typical frame, not the sum of all of them: the median goes in as the iteration's
// manual time, in seconds. on_floor and moving are walkers per frame: 200 walkers grounded through
// 500 frames add up to 100000, which gives 200. Speed and hits are divided by queries instead, one
// per walker per frame, so they are means for a single walker.
void Report(benchmark::State& state, const std::vector<double>& ms, const Tally& t, int walkers) {
  double median = Percentile(ms, 0.5);
  state.SetIterationTime(median / 1000.0);
  state.counters["median_ms"] = median;
  state.counters["p95_ms"] = Percentile(ms, 0.95);
  state.counters["p99_ms"] = Percentile(ms, 0.99);
  state.counters["walkers"] = walkers;
  state.counters["on_floor"] = t.onFloor / t.frames;
  state.counters["moving"] = t.moving / t.frames;
  state.counters["mean_speed"] = t.speed / t.queries;
  state.counters["hits_per_query"] = t.hits / t.queries;
}

// Cars push forward along their heading and weave: the same forces in both versions.
Vec3 CarTorque(int frame, size_t i) { return Vec3(0, 900.0f * std::sin(float(frame) * 0.05f + float(i)), 0); }

// ---- Through the engine's components ------------------------------------------------------------

struct EngineCity {
  std::unique_ptr<vz::World> world;
  // walkers, routes, fall and last are filled together and share one index per walker.
  std::vector<vz::CharacterController*> walkers;
  std::vector<Route> routes;
  // Vertical velocity in m/s, kept here because Move is handed the whole displacement, gravity
  // included.
  std::vector<float> fall;
  // Feet position at the previous frame, from which the distance really covered is measured.
  std::vector<vz::Vec3> last;
  std::vector<vz::Rigidbody*> cars;
  std::vector<vz::Collider*> near;
  int frame = 0;

  explicit EngineCity(int n) {
    vz::logsink::SetStderr(false);
    world = std::make_unique<vz::World>();
    vz::physics::Install(*world);
    Layout l = MakeLayout(n);
    auto box = [](const char* name, const Box& b) {
      vz::GameObject* go = vz::GameObject::Create(name);
      go->transform()->SetPosition(b.centre);
      // Box holds half extents while the collider takes full ones, so the ground's half 120
      // becomes 240.
      go->AddComponent<vz::BoxCollider>()->size = b.half * 2.0f;
      return go;
    };
    box("Ground", l.ground);
    for (const Box& b : l.buildings) box("Building", b);
    for (size_t i = 0; i < l.walkers.size(); ++i) {
      vz::GameObject* go = vz::GameObject::Create("Enemy");
      go->transform()->SetPosition(l.walkers[i]);
      auto* cc = go->AddComponent<vz::CharacterController>();
      // Layout positions are feet, so the transform stays at the feet and the capsule's centre
      // sits 1 m above it.
      cc->center = vz::Vec3(0, 1, 0);
      walkers.push_back(cc);
      // The same seed per walker index in all three cities, so walker i starts with the same
      // random sequence in each.
      routes.emplace_back(uint32_t(100 + i));
      routes.back().Next(l.walkers[i], true);
      fall.push_back(0);
      last.push_back(l.walkers[i]);
    }
    for (const Vec3& p : l.cars) {
      vz::GameObject* go = box("Car", {p, Vec3(0.9f, 0.5f, 2.0f)});
      auto* rb = go->AddComponent<vz::Rigidbody>();
      rb->mass = 1200;
      cars.push_back(rb);
    }
    // Must equal the step given to Tick in Frame, so that one frame is one fixed physics step.
    vz::Time::fixedDeltaTime = kDt;
    // For comparisons: every sweep through Bullet's general convex cast, as before the closed forms.
    if (std::getenv("VZ_GENERAL_CASTS")) vz::PhysicsSystem::Current()->scene().SetClosedFormSweeps(false);
  }

  // One frame: each walker queries, measures its last move and walks on, then the cars are pushed
  // and the world steps. t is null during warm-up, when nothing is counted.
  void Frame(Tally* t) {
    for (size_t i = 0; i < walkers.size(); ++i) {
      vz::CharacterController* cc = walkers[i];
      vz::Vec3 at = cc->transform()->position();
      // Centred 1 m above the feet, the same point the two Bullet cities query from.
      int hits = vz::Physics::OverlapSphereNonAlloc(at + vz::Vec3(0, 1, 0), kQueryRadius, near);
      vz::Vec3 step = at - last[i];
      // Horizontal distance only, so falling or settling does not count as progress for the
      // route's stuck timer.
      float moved = std::sqrt(step.x * step.x + step.z * step.z);
      last[i] = at;
      bool grounded = cc->isGrounded();
      if (t) {
        t->Walker(grounded, moved);
        t->hits += hits;
      }
      // On the floor a steady -1 m/s presses the walker down 0.02 m a frame, which keeps contact;
      // in the air each frame adds 9.81 * 0.02, about 0.196 m/s, of fall.
      fall[i] = grounded ? -1.0f : fall[i] - kGravity * kDt;
      vz::Vec3 v = routes[i].Velocity(at, moved);
      // Move takes a displacement, hence the kDt: 4 m/s becomes 0.08 m a frame.
      cc->Move(vz::Vec3(v.x, fall[i], v.z) * kDt);
    }
    for (size_t i = 0; i < cars.size(); ++i) {
      cars[i]->AddForce(cars[i]->transform()->forward() * kCarForce);
      cars[i]->AddTorque(CarTorque(frame, i));
    }
    world->Tick(kDt);  // one fixed step: sync, step, write-back, callbacks
    ++frame;
    if (t) t->frames += 1;
  }
};

void BM_CrowdCity(benchmark::State& state) {
  int n = int(state.range(0));
  EngineCity c(n);
  // The city is built and warmed up outside the timed loop, so neither cost reaches the samples.
  for (int i = 0; i < kWarmup; ++i) c.Frame(nullptr);
  for (auto _ : state) {
    Tally t;
    std::vector<double> ms;
    for (int i = 0; i < kFrames; ++i) {
      double t0 = ThreadMs();
      c.Frame(&t);
      ms.push_back(ThreadMs() - t0);
    }
    Report(state, ms, t, n);
    // Read while c is alive, since the statistics belong to its world's physics scene. The ratios
    // are left out when no controller moved, which avoids a division by zero.
    vz::phys::DebugStats st = vz::PhysicsSystem::Current()->scene().Stats();
    if (st.controllerMoves > 0) {
      state.counters["sweeps_per_move"] = double(st.sweeps) / double(st.controllerMoves);
      state.counters["casts_per_move"] = double(st.generalCasts) / double(st.controllerMoves);
    }
  }
}

// ---- Straight against Bullet --------------------------------------------------------------------

btVector3 Bt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }

// Collects the distinct objects touching the query sphere. Bullet reports contact points, and one
// object can give several, so each is looked up before it is added. The list grows across calls,
// so Frame clears it before each contactTest.
struct CountObjects final : btCollisionWorld::ContactResultCallback {
  btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper*, int, int, const btCollisionObjectWrapper* other,
                           int, int) override {
    const btCollisionObject* o = other->getCollisionObject();
    if (std::find(seen.begin(), seen.end(), o) == seen.end()) seen.push_back(o);
    return 0;
  }
  std::vector<const btCollisionObject*> seen;
};

struct BulletCity {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btGhostPairCallback ghostPairs;
  btSequentialImpulseConstraintSolver solver;
  // Declared after the dispatcher, broadphase and solver it points to, so it is destroyed before
  // them. The shapes, bodies and ghosts come later and die first, which is why the destructor has
  // to take them out of the world.
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<btPairCachingGhostObject>> ghosts;
  std::vector<std::unique_ptr<btKinematicCharacterController>> walkers;
  std::vector<Route> routes;
  std::vector<Vec3> last;
  std::vector<btRigidBody*> cars;
  // Radius 0.5 and 1 m between the cap centres make a 2 m capsule, whose centre is 1 m above the
  // feet.
  btCapsuleShape capsule{0.5f, 1.0f};
  btSphereShape queryShape{kQueryRadius};
  // Never added to the world: contactTest only needs its shape and transform, so nothing can
  // collide with it.
  btCollisionObject query;
  CountObjects near;
  int frame = 0;

  // Mass 0 makes a static body in Bullet and needs no inertia. The body keeps only a raw pointer
  // to its shape, so shapes must hold it as long as the body lives.
  btRigidBody* Add(const Box& b, float mass) {
    shapes.push_back(std::make_unique<btBoxShape>(Bt(b.half)));
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shapes.back()->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo ci(mass, nullptr, shapes.back().get(), inertia);
    auto body = std::make_unique<btRigidBody>(ci);
    // Placed before it is added, so the broadphase gets its bounds at the right spot; there is no
    // motion state to supply a position.
    body->setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(b.centre)));
    world.addRigidBody(body.get());
    bodies.push_back(std::move(body));
    return bodies.back().get();
  }

  explicit BulletCity(int n) {
    world.setGravity(btVector3(0, -kGravity, 0));
    // Without this callback the ghosts' own pair lists stay empty, and the character controller
    // relies on them to find what it touches.
    world.getPairCache()->setInternalGhostPairCallback(&ghostPairs);
    Layout l = MakeLayout(n);
    Add(l.ground, 0);
    for (const Box& b : l.buildings) Add(b, 0);
    for (size_t i = 0; i < l.walkers.size(); ++i) {
      auto ghost = std::make_unique<btPairCachingGhostObject>();
      ghost->setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(l.walkers[i]) + btVector3(0, 1, 0)));
      ghost->setCollisionShape(&capsule);
      ghost->setCollisionFlags(btCollisionObject::CF_CHARACTER_OBJECT);
      auto cc = std::make_unique<btKinematicCharacterController>(ghost.get(), &capsule, 0.3f, btVector3(0, 1, 0));
      // The ghost is not a rigid body, so the world's gravity does not reach it; the controller
      // applies its own.
      cc->setGravity(btVector3(0, -kGravity, 0));
      cc->setMaxSlope(btRadians(45));
      // Walkers collide with buildings and ground (static), cars (default) and one another
      // (character).
      world.addCollisionObject(
          ghost.get(), btBroadphaseProxy::CharacterFilter,
          btBroadphaseProxy::StaticFilter | btBroadphaseProxy::DefaultFilter | btBroadphaseProxy::CharacterFilter);
      // As an action, the controller is run by stepSimulation; Frame only sets its walk direction.
      world.addAction(cc.get());
      ghosts.push_back(std::move(ghost));
      walkers.push_back(std::move(cc));
      routes.emplace_back(uint32_t(100 + i));
      routes.back().Next(l.walkers[i], true);
      last.push_back(l.walkers[i]);
    }
    for (const Vec3& p : l.cars) {
      btRigidBody* car = Add({p, Vec3(0.9f, 0.5f, 2.0f)}, 1200);
      // Applying a force does not wake a sleeping body in Bullet, so a car that dozed off would
      // ignore its drive.
      car->setActivationState(DISABLE_DEACTIVATION);
      cars.push_back(car);
    }
    query.setCollisionShape(&queryShape);
  }

  // Everything is taken out while it still exists; otherwise the world, destroyed after these
  // members, would be left with dangling pointers.
  ~BulletCity() {
    for (auto& w : walkers) world.removeAction(w.get());
    for (auto& g : ghosts) world.removeCollisionObject(g.get());
    for (auto& b : bodies) world.removeRigidBody(b.get());
  }

  void Frame(Tally* t) {
    for (size_t i = 0; i < walkers.size(); ++i) {
      const btVector3& o = ghosts[i]->getWorldTransform().getOrigin();
      // The ghost's origin is the capsule's centre; 1 m lower are the feet, which the layout and
      // the routes work with.
      Vec3 at(o.x(), o.y() - 1.0f, o.z());
      query.setWorldTransform(btTransform(btQuaternion::getIdentity(), o));
      near.seen.clear();
      world.contactTest(&query, near);
      Vec3 step = at - last[i];
      float moved = std::sqrt(step.x * step.x + step.z * step.z);
      last[i] = at;
      if (t) {
        t->Walker(walkers[i]->onGround(), moved);
        t->hits += double(near.seen.size());
      }
      Vec3 v = routes[i].Velocity(at, moved);
      // Bullet takes the walk direction as a displacement per step, not a velocity, so 4 m/s is
      // passed as 0.08 m.
      walkers[i]->setWalkDirection(Bt(v * kDt));
    }
    for (size_t i = 0; i < cars.size(); ++i) {
      btRigidBody* car = cars[i];
      // Column 2 of the basis is the car's own z axis in world space, its heading.
      car->applyCentralForce(car->getWorldTransform().getBasis().getColumn(2) * kCarForce);
      car->applyTorque(Bt(CarTorque(frame, i)));
    }
    // With zero substeps allowed, Bullet advances exactly once by the time given, without
    // accumulating or interpolating.
    world.stepSimulation(kDt, 0, kDt);
    ++frame;
    if (t) t->frames += 1;
  }
};

// ---- Straight against Bullet, with a sweep controller of its own ---------------------------------
// The harder yardstick: the usual hand-written controller (lift by the step, slide up to three times,
// settle with a snap reach) on kinematic capsules, instead of Bullet's ghost-object controller.

struct SkipSelf final : btCollisionWorld::ClosestConvexResultCallback {
  SkipSelf(const btCollisionObject* me, const btVector3& a, const btVector3& b) : ClosestConvexResultCallback(a, b), self(me) {}
  // Replaces the base class's filter test, so a sweep considers everything except the walker
  // itself, other walkers included.
  bool needsCollision(btBroadphaseProxy* proxy) const override { return proxy->m_clientObject != self; }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool world) override {
    // Depending on the flag the normal arrives in world space or in the hit object's own, in which
    // case its rotation is applied.
    btVector3 n = world ? r.m_hitNormalLocal : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Returning here leaves the closest fraction untouched, so the hit is ignored. For a walker
    // sliding along the floor, d = (0.08, 0, 0) and n = (0, 1, 0) give 0, and the floor does not
    // stop it.
    if (n.dot(m_convexToWorld - m_convexFromWorld) >= 0) return 1;  // sliding along or leaving
    return ClosestConvexResultCallback::addSingleResult(r, world);
  }
  const btCollisionObject* self;
};

struct SweepCity {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<btRigidBody*> walkers, cars;
  std::vector<Route> routes;
  std::vector<Vec3> last;
  std::vector<float> fall;
  // What Move returned last frame, read in the next one for the tally and the fall speed.
  std::vector<char> grounded;
  btCapsuleShape capsule{0.5f, 1.0f};
  // Sweeping 0.08 m wider than the body keeps that much clearance from surfaces. A resting centre
  // is therefore 0.58 + 0.5 = 1.08 m above the floor, the offset used at spawn and in Frame.
  btCapsuleShape sweepShape{0.58f, 1.0f};  // one skin wider
  btSphereShape queryShape{kQueryRadius};
  btCollisionObject query;
  CountObjects near;
  int frame = 0;

  // Takes the shape from outside so that all walkers can share one capsule, while AddBox makes and
  // keeps a box for each call.
  btRigidBody* Add(btCollisionShape* shape, const Vec3& at, float mass) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo ci(mass, nullptr, shape, inertia);
    auto body = std::make_unique<btRigidBody>(ci);
    body->setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(at)));
    world.addRigidBody(body.get());
    bodies.push_back(std::move(body));
    return bodies.back().get();
  }
  btRigidBody* AddBox(const Box& b, float mass) {
    shapes.push_back(std::make_unique<btBoxShape>(Bt(b.half)));
    return Add(shapes.back().get(), b.centre, mass);
  }

  explicit SweepCity(int n) {
    world.setGravity(btVector3(0, -kGravity, 0));
    // Bullet then refreshes the bounds of active objects only during a step, instead of those of
    // every object.
    world.setForceUpdateAllAabbs(false);
    Layout l = MakeLayout(n);
    AddBox(l.ground, 0);
    for (const Box& b : l.buildings) AddBox(b, 0);
    for (size_t i = 0; i < l.walkers.size(); ++i) {
      btRigidBody* w = Add(&capsule, l.walkers[i] + Vec3(0, 1.08f, 0), 0);
      // Kinematic: the solver never moves a walker, Move writes its transform, and to the cars it
      // is an immovable obstacle.
      w->setCollisionFlags(w->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      w->setActivationState(DISABLE_DEACTIVATION);
      walkers.push_back(w);
      routes.emplace_back(uint32_t(100 + i));
      routes.back().Next(l.walkers[i], true);
      last.push_back(l.walkers[i]);
      fall.push_back(0);
      grounded.push_back(0);
    }
    for (const Vec3& p : l.cars) {
      btRigidBody* car = AddBox({p, Vec3(0.9f, 0.5f, 2.0f)}, 1200);
      car->setActivationState(DISABLE_DEACTIVATION);
      cars.push_back(car);
    }
    query.setCollisionShape(&queryShape);
  }
  ~SweepCity() {
    for (auto& b : bodies) world.removeRigidBody(b.get());
  }

  // Returns whether it stands on something.
  bool Move(btRigidBody* w, const btVector3& disp) {
    // The working position. Each sweep below starts from it and advances it, and the body is moved
    // only once at the end.
    btVector3 p = w->getWorldTransform().getOrigin();
    // Moves p along d up to the first obstacle and returns whether there was one; normal is
    // written only in that case.
    auto sweep = [&](const btVector3& d, btVector3& normal) {
      if (d.length2() < 1e-12f) return false;
      SkipSelf cb(w, p, p + d);
      world.convexSweepTest(&sweepShape, btTransform(btQuaternion::getIdentity(), p),
                            btTransform(btQuaternion::getIdentity(), p + d), cb);
      if (!cb.hasHit()) {
        p += d;
        return false;
      }
      // Stops at the hit and backs off 2 mm along the normal, so the next sweep does not start in
      // contact.
      p += d * cb.m_closestHitFraction + cb.m_hitNormalWorld * 0.002f;
      normal = cb.m_hitNormalWorld;
      return true;
    };
    btVector3 n;
    // Lifts the walker so that low edges pass beneath the sideways sweeps. The result is not
    // needed: under an obstacle p simply stops lower.
    sweep(btVector3(0, 0.31f, 0), n);
    btVector3 side(disp.x(), 0, disp.z());
    // At most three slides, enough to turn along one wall and then another; it ends early once
    // hardly any movement is left.
    for (int i = 0; i < 3 && side.length2() > 1e-10f; ++i) {
      btVector3 before = p;
      if (!sweep(side, n)) break;
      btVector3 rest = side - (p - before);
      // Flattening the normal keeps the slide horizontal. A nearly vertical one leaves no sideways
      // direction, and normalizing it would divide by almost zero, hence the check that follows.
      n.setY(0);
      if (n.length2() < 1e-8f) break;
      n.normalize();
      // Removes the part of the rest that points into the wall: rest (0.06, 0, 0.04) against n
      // (-1, 0, 0) leaves (0, 0, 0.04), along the wall.
      side = rest - n * rest.dot(n);
    }
    // Goes down by the fall, the 0.31 of the lift and a further 0.39 to catch floor that drops
    // away: at -1 m/s that is 0.02 + 0.31 + 0.39 = 0.72 m. Only a surface with n.y above 0.7, a
    // slope of up to about 45 degrees, counts as ground; n is read only after a hit.
    bool ground = sweep(btVector3(0, std::min(disp.y(), 0.0f) - 0.31f - 0.39f, 0), n) && n.y() > 0.7f;
    w->setWorldTransform(btTransform(btQuaternion::getIdentity(), p));
    // Refreshes the broadphase at once, so walkers moved later in the same frame sweep against
    // this one's new place.
    world.updateSingleAabb(w);
    return ground;
  }

  void Frame(Tally* t) {
    for (size_t i = 0; i < walkers.size(); ++i) {
      const btVector3& o = walkers[i]->getWorldTransform().getOrigin();
      Vec3 at(o.x(), o.y() - 1.08f, o.z());
      // The origin is 1.08 m above the feet, so 0.08 is taken off to query from 1 m, as the other
      // cities do.
      query.setWorldTransform(btTransform(btQuaternion::getIdentity(), o + btVector3(0, -0.08f, 0)));
      near.seen.clear();
      world.contactTest(&query, near);
      Vec3 step = at - last[i];
      float moved = std::sqrt(step.x * step.x + step.z * step.z);
      last[i] = at;
      if (t) {
        t->Walker(grounded[i] != 0, moved);
        t->hits += double(near.seen.size());
      }
      fall[i] = grounded[i] ? -1.0f : fall[i] - kGravity * kDt;
      Vec3 v = routes[i].Velocity(at, moved);
      // Moves the walker right here, before the world steps, so later walkers in this loop already
      // meet it at its new position.
      grounded[i] = Move(walkers[i], Bt(Vec3(v.x, fall[i], v.z) * kDt)) ? 1 : 0;
    }
    for (size_t i = 0; i < cars.size(); ++i) {
      btRigidBody* car = cars[i];
      car->applyCentralForce(car->getWorldTransform().getBasis().getColumn(2) * kCarForce);
      car->applyTorque(Bt(CarTorque(frame, i)));
    }
    world.stepSimulation(kDt, 0, kDt);
    ++frame;
    if (t) t->frames += 1;
  }
};

// City needs only a constructor taking the walker count and a Frame(Tally*), which both Bullet
// cities have.
template <class City>
void RunBullet(benchmark::State& state) {
  int n = int(state.range(0));
  City c(n);
  for (int i = 0; i < kWarmup; ++i) c.Frame(nullptr);
  for (auto _ : state) {
    Tally t;
    std::vector<double> ms;
    for (int i = 0; i < kFrames; ++i) {
      double t0 = ThreadMs();
      c.Frame(&t);
      ms.push_back(ThreadMs() - t0);
    }
    Report(state, ms, t, n);
  }
}
void BM_CrowdCityBullet(benchmark::State& state) { RunBullet<BulletCity>(state); }
void BM_CrowdCityBulletSweeps(benchmark::State& state) { RunBullet<SweepCity>(state); }

// Each size in all three versions, one after the other, so a ratio compares runs a moment apart.
BENCHMARK(BM_CrowdCity)->ArgName("walkers")->Arg(50)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
// A single iteration is enough because it holds all 500 timed frames; manual time makes the
// benchmark show the median that Report sets.
BENCHMARK(BM_CrowdCityBulletSweeps)->ArgName("walkers")->Arg(50)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrowdCityBullet)->ArgName("walkers")->Arg(50)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrowdCity)->ArgName("walkers")->Arg(200)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrowdCityBulletSweeps)->ArgName("walkers")->Arg(200)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrowdCityBullet)->ArgName("walkers")->Arg(200)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
// At this size one run makes 800 * 550 = 440000 sphere queries, of which the 400000 after warm-up
// are counted.
BENCHMARK(BM_CrowdCity)->ArgName("walkers")->Arg(800)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrowdCityBulletSweeps)->ArgName("walkers")->Arg(800)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrowdCityBullet)->ArgName("walkers")->Arg(800)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace crowdcity
