// The city frame written straight against Bullet, as a yardstick for the physics scene's cost on the
// same machine: 200 capsule walkers (a sphere contact query and a sweep controller each) and 50
// force-driven box cars, then one step.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <set>

#include "bench/physics/City.h"

namespace vz::phys::bench {
namespace {

// Runs the same generated city on a bare Bullet world, with a small hand-written walker controller
// in place of the engine's. RefWorld builds and settles the bodies once; each timed frame then
// queries around and moves every walker, pushes the cars, and steps the world. Walkers are moved
// one after another, so later ones sweep against the new positions of earlier ones.
constexpr float kDt = 0.02f;

btVector3 Bt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }

struct NotMe final : btCollisionWorld::ClosestConvexResultCallback {
  NotMe(const btCollisionObject* me, const btVector3& a, const btVector3& b) : ClosestConvexResultCallback(a, b), self(me) {}
  // This replaces Bullet's group and mask test, so the sweep can hit everything but the walker
  // itself, other walkers included.
  bool needsCollision(btBroadphaseProxy* proxy) const override { return proxy->m_clientObject != self; }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool world) override {
    btVector3 n = world ? r.m_hitNormalLocal : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Surfaces the motion runs along or away from are ignored, and returning 1 leaves the closest
    // hit unchanged. Standing on flat ground, a sideways sweep has a dot product of 0 with the
    // upward normal and passes; a downward one is negative and counts.
    if (n.dot(m_convexToWorld - m_convexFromWorld) >= 0) return 1;
    return ClosestConvexResultCallback::addSingleResult(r, world);
  }
  const btCollisionObject* self;
};

struct CountContacts final : btCollisionWorld::ContactResultCallback {
  btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper*, int, int, const btCollisionObjectWrapper* w1, int,
                           int) override {
    // One object can report several contact points; the set keeps it once.
    seen.insert(w1->getCollisionObject());
    return 0;
  }
  std::set<const btCollisionObject*> seen;
};

// The world takes the addresses of the four members above it, so they must be declared first.
// walkers and cars point into bodies, which owns them.
struct RefWorld {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<btRigidBody*> walkers, cars;
  std::vector<Vec3> dirs;
  btCapsuleShape walkerShape{0.5f, 1.0f};
  // The swept capsule is 0.08 m wider in radius than the body, which keeps a gap to obstacles. Its
  // half height is 1.08 m against the body's 1.0 m.
  btCapsuleShape sweepShape{0.58f, 1.0f};
  btSphereShape queryShape{15.0f};
  btCollisionObject query;
  std::mt19937 rng{99};

  btRigidBody* Add(btCollisionShape* shape, float mass, const btTransform& t) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo ci(mass, nullptr, shape, inertia);
    auto body = std::make_unique<btRigidBody>(ci);
    // Placed before being added, so the broadphase gets its bounds at the right spot. Mass 0 makes
    // the body static.
    body->setWorldTransform(t);
    world.addRigidBody(body.get());
    bodies.push_back(std::move(body));
    return bodies.back().get();
  }

  RefWorld() {
    // Steps then refresh the bounds of active bodies only, sparing the static boxes.
    world.setForceUpdateAllAabbs(false);
    CityLayout city = MakeCity(200, 50);
    shapes.push_back(std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0));
    Add(shapes.back().get(), 0, btTransform::getIdentity());
    for (const CityBox& b : city.boxes) {
      shapes.push_back(std::make_unique<btBoxShape>(Bt(b.half)));
      Add(shapes.back().get(), 0, btTransform(btQuaternion(btVector3(0, 1, 0), glm::radians(b.yawDegrees)), Bt(b.centre)));
    }
    for (size_t i = 0; i < city.walkers.size(); ++i) {
      btRigidBody* w =
          Add(&walkerShape, 0, btTransform(btQuaternion::getIdentity(), Bt(city.walkers[i]) + btVector3(0, 1.0f, 0)));
      // Kinematic bodies are moved by code, not by the solver, and must not fall asleep.
      w->setCollisionFlags(w->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      w->setActivationState(DISABLE_DEACTIVATION);
      walkers.push_back(w);
      dirs.push_back(city.walkerDirs[i]);
    }
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.9f, 0.5f, 2.0f)));
    for (const Vec3& p : city.cars) {
      btRigidBody* car = Add(shapes.back().get(), 1200, btTransform(btQuaternion::getIdentity(), Bt(p)));
      car->setFriction(0.3f);
      cars.push_back(car);
    }
    query.setCollisionShape(&queryShape);
    // Zero substeps makes Bullet advance by exactly kDt per call instead of accumulating time.
    for (int i = 0; i < 30; ++i) world.stepSimulation(kDt, 0, kDt);
  }

  // Up by the step height, across with a few slides, down again: the usual sweep controller.
  bool MoveWalker(btRigidBody* w, const btVector3& disp) {
    btVector3 p = w->getWorldTransform().getOrigin();
    auto sweep = [&](const btVector3& d, btVector3& normal) {
      NotMe cb(w, p, p + d);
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
    sweep(btVector3(0, 0.31f, 0), n);
    btVector3 side(disp.x(), 0, disp.z());
    bool blocked = false;
    for (int i = 0; i < 3 && side.length2() > 1e-10f; ++i) {
      btVector3 before = p;
      if (!sweep(side, n)) break;
      blocked = true;
      // What is left of the move slides along the wall. With side (0.06, 0, 0.08), a hit halfway
      // and normal (-1, 0, 0), rest is (0.032, 0, 0.04) and the new side is (0, 0, 0.04).
      btVector3 rest = side - (p - before);
      n.setY(0);
      // A nearly vertical normal has no horizontal direction to slide along, and normalizing it
      // would divide by almost zero.
      if (n.length2() < 1e-8f) break;
      n.normalize();
      side = rest - n * rest.dot(n);
    }
    // Undoes the 0.31 m lift and reaches 0.39 m further, so the walker follows drops: with disp.y
    // at -0.01 the sweep is 0.71 m down.
    sweep(btVector3(0, disp.y() - 0.31f - 0.39f, 0), n);
    w->setWorldTransform(btTransform(btQuaternion::getIdentity(), p));
    // Later walkers in the same frame need the new bounds before the next step.
    world.updateSingleAabb(w);
    return blocked;
  }
};

void BM_ReferenceCityFrame(benchmark::State& state) {
  RefWorld r;
  int frame = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < r.walkers.size(); ++i) {
      btRigidBody* w = r.walkers[i];
      r.query.setWorldTransform(w->getWorldTransform());
      CountContacts cc;
      r.world.contactTest(&r.query, cc);
      benchmark::DoNotOptimize(cc.seen.size());
      Vec3 d = r.dirs[i] * (5.0f * kDt);
      if (r.MoveWalker(w, btVector3(d.x, -0.01f, d.z)) || r.rng() % 200 == 0) {
        float yaw = std::uniform_real_distribution<float>(0.0f, 6.2831853f)(r.rng);
        r.dirs[i] = Vec3(std::sin(yaw), 0, std::cos(yaw));
      }
    }
    for (size_t i = 0; i < r.cars.size(); ++i) {
      btRigidBody* car = r.cars[i];
      // Applying a force does not wake a sleeping body, and the step clears forces, so both are
      // repeated each frame.
      car->activate(true);
      car->applyCentralForce(car->getWorldTransform().getBasis().getColumn(2) * 3000.0f);
      car->applyTorque(btVector3(0, 800.0f * std::sin(float(frame) * 0.05f + float(i)), 0));
    }
    r.world.stepSimulation(kDt, 0, kDt);
    ++frame;
  }
}
BENCHMARK(BM_ReferenceCityFrame)->Unit(benchmark::kMillisecond)->Iterations(300)->Repetitions(3)->ReportAggregatesOnly();

}  // namespace
}  // namespace vz::phys::bench
