// Objects, handles, lifecycle order, destroy, activity, finding and Instantiate.
#include <gtest/gtest.h>

#include "app/GameSettings.h"
#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "tests/engine/core/Recorder.h"

namespace vz::test {
namespace {

// Started as the game starts: with its scene list and layer names.
[[maybe_unused]] const bool kGameSettings = (app::ApplyGameSettings(), true);

// GoogleTest makes a new fixture object for each test, so the tests start with a World of their
// own and share no objects.
class ObjectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    logsink::SetStderr(false);
    // Tests compare the whole of Calls() or index into it, so entries left by an earlier test
    // would shift their results.
    Calls().clear();
  }
  World world;
};

TEST_F(ObjectsTest, HandleToDestroyedObjectTestsFalseOnlyAfterFrameEnds) {
  GameObject* go = GameObject::Create("a");
  auto* r = go->AddComponent<Recorder>();
  Ref<GameObject> h(go);
  // The component is not destroyed by itself: its handle must go false because its object went.
  Ref<Recorder> hc(r);
  Destroy(go);
  EXPECT_TRUE(h) << "destroy is deferred to the end of the frame";
  world.Tick(1 / 60.f);
  EXPECT_FALSE(h);
  EXPECT_FALSE(hc);
  EXPECT_EQ(h.get(), nullptr);
}

TEST_F(ObjectsTest, DelayedDestroyWaitsScaledTime) {
  GameObject* go = GameObject::Create("a");
  Ref<GameObject> h(go);
  // The delay counts scaled seconds. At half speed 90 frames give 90 / 60 * 0.5 = 0.75 s, short of
  // 1; the 40 frames after them bring it to about 1.08 s.
  Destroy(go, 1.0f);
  Time::timeScale = 0.5f;
  world.Run(90, 1 / 60.f);  // 0.75 s scaled
  EXPECT_TRUE(h);
  world.Run(40, 1 / 60.f);
  EXPECT_FALSE(h);
}

TEST_F(ObjectsTest, LifecycleOrderAwakeEnableStartUpdate) {
  GameObject* go = GameObject::Create("a");
  go->AddComponent<Recorder>();
  // Awake and OnEnable have run by the time AddComponent returns, before any tick; Start waits for
  // the first frame.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  // A step of 0.02 s is long enough for a FixedUpdate to fall into this first frame, which puts it
  // between Start and Update.
  world.Tick(0.02f);
  // An ASSERT and not an EXPECT, because the lines below index up to entry 4 and would read past
  // the end of a shorter list.
  ASSERT_GE(Calls().size(), 5u);
  EXPECT_EQ(Calls()[2], "r.Start");
  EXPECT_EQ(Calls()[3], "r.FixedUpdate");
  EXPECT_EQ(Calls()[4], "r.Update");
  EXPECT_EQ(Calls().back(), "r.LateUpdate");
}

TEST_F(ObjectsTest, InactiveObjectWakesOnlyWhenActivated) {
  GameObject* parent = GameObject::Create("p");
  parent->SetActive(false);
  // The child's own flag is on, but the parent above it is off. That holds back even Awake, which
  // then comes together with OnEnable when the parent is switched on.
  GameObject* child = GameObject::Create("c", parent->transform());
  child->AddComponent<Recorder>();
  world.Tick(1 / 60.f);
  EXPECT_TRUE(Calls().empty());
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  parent->SetActive(true);
  // No tick lies between SetActive and this check: the callbacks run inside the call, and
  // OnDisable does the same below.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  parent->SetActive(false);
  EXPECT_EQ(Calls().back(), "r.OnDisable");
}

TEST_F(ObjectsTest, StartOnlyWhileEnabled) {
  GameObject* go = GameObject::Create("a");
  auto* r = go->AddComponent<Recorder>();
  r->SetEnabled(false);
  // Three whole frames pass while the component is disabled, and Start must not run in them; it is
  // put off to the first frame after enabling, not lost.
  world.Run(3);
  EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "r.Start"), 0);
  r->SetEnabled(true);
  world.Tick(1 / 60.f);
  EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "r.Start"), 1);
}

TEST_F(ObjectsTest, DestroyCallsDisableThenDestroyOnce) {
  GameObject* go = GameObject::Create("a");
  go->AddComponent<Recorder>();
  world.Tick(1 / 60.f);
  Calls().clear();
  Destroy(go);
  // The second request in the same frame must add nothing, or the last two calls would no longer
  // be one OnDisable followed by one OnDestroy.
  Destroy(go);
  world.Tick(1 / 60.f);
  // Looks at the last two entries only, as the object may still be updated in the frame that ends
  // it. Stepping back by 2 needs at least two recorded calls.
  std::vector<std::string> tail(Calls().end() - 2, Calls().end());
  EXPECT_EQ(tail, (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"}));
}

TEST_F(ObjectsTest, TransformHierarchyAndPoints) {
  GameObject* p = GameObject::Create("p");
  GameObject* c = GameObject::Create("c", p->transform());
  p->transform()->SetPosition({10, 0, 0});
  p->transform()->SetEulerAngles({0, 90, 0});
  // A quarter turn about y takes the parent's z axis to world x, so the local point (0, 0, 1)
  // lands at (10 + 1, 0, 0). The inverse transform below has to bring it back to z = 1.
  c->transform()->SetLocalPosition({0, 0, 1});
  Vec3 w = c->transform()->position();
  EXPECT_NEAR(w.x, 11, 1e-4);
  EXPECT_NEAR(w.z, 0, 1e-4);
  Vec3 back = p->transform()->InverseTransformPoint(w);
  EXPECT_NEAR(back.z, 1, 1e-4);
  Vec3 f = p->transform()->forward();
  EXPECT_NEAR(f.x, 1, 1e-4);
  // Reparenting keeps the world position.
  c->transform()->SetParent(nullptr);
  EXPECT_NEAR(c->transform()->position().x, 11, 1e-4);
  // Without a parent the object must still be found, now as a root under its bare name.
  EXPECT_EQ(world.FindAny("c"), c);
}

TEST_F(ObjectsTest, WritingTheSamePoseIsNoChange) {
  // Physics and the renderer go by the version: a crowd putting back the pose it has must not look moved.
  GameObject* p = GameObject::Create("p");
  // The child is there to show that a real move of the parent also changes the child's version,
  // and that a repeated pose changes neither.
  GameObject* c = GameObject::Create("c", p->transform());
  p->transform()->SetLocalPosition(Vec3(1, 2, 3));
  p->transform()->SetLocalRotation(QuatFromEuler(Vec3(0, 30, 0)));
  p->transform()->SetLocalScale(Vec3(2));
  (void)c->transform()->position();
  // Both versions are read after the poses are set, so the writes that follow can be compared with
  // a settled state.
  const uint64_t pv = p->transform()->version(), cv = c->transform()->version();
  p->transform()->SetLocalPosition(Vec3(1, 2, 3));
  p->transform()->SetLocalRotation(p->transform()->localRotation());
  p->transform()->SetLocalScale(Vec3(2));
  // The same rule for a write in world space: the position just read goes back in and must not
  // count as a move.
  p->transform()->SetPosition(p->transform()->position());
  EXPECT_EQ(p->transform()->version(), pv);
  EXPECT_EQ(c->transform()->version(), cv);
  p->transform()->SetLocalPosition(Vec3(1, 2, 4));
  EXPECT_NE(p->transform()->version(), pv);
  EXPECT_NE(c->transform()->version(), cv);
  // The child sits at the parent's origin, so the parent's turn and scale do not shift it and its
  // z is simply the parent's new 4.
  EXPECT_NEAR(c->transform()->position().z, 4, 1e-6f);
}

TEST_F(ObjectsTest, EulerRoundTrip) {
  for (Vec3 e : {Vec3(10, 20, 30), Vec3(0, 270, 0), Vec3(350, 45, 5)}) {
    Vec3 r = EulerFromQuat(QuatFromEuler(e));
    Quat a = QuatFromEuler(e), b = QuatFromEuler(r);
    // Compares rotations and not angles, since different Euler triples can mean the same turn. A
    // quaternion and its negative are also one rotation, hence the absolute value: a dot product
    // near 1 or -1 passes.
    EXPECT_GT(std::fabs(glm::dot(a, b)), 0.9999f) << e.x << "," << e.y << "," << e.z;
  }
}

TEST_F(ObjectsTest, LookAtAndRotateAround) {
  GameObject* a = GameObject::Create("a");
  a->transform()->LookAt(Vec3(0, 0, -5));
  EXPECT_NEAR(a->transform()->forward().z, -1, 1e-4);
  a->transform()->SetPosition({1, 0, 0});
  // A quarter turn about the world's y axis carries (1, 0, 0) to (0, 0, -1).
  a->transform()->RotateAround(Vec3(0), Vec3(0, 1, 0), 90);
  EXPECT_NEAR(a->transform()->position().z, -1, 1e-4);
}

TEST_F(ObjectsTest, FindByNamePathTagAndType) {
  GameObject* canvas = GameObject::Create("Canvas");
  GameObject* brief = GameObject::Create("Briefing", canvas->transform());
  GameObject* ok = GameObject::Create("OK", brief->transform());
  ok->tag = "Player";
  ok->AddComponent<Recorder>();
  EXPECT_EQ(GameObject::Find("Canvas/Briefing/OK"), ok);
  EXPECT_EQ(GameObject::Find("OK"), ok);
  EXPECT_EQ(GameObject::FindWithTag("Player"), ok);
  EXPECT_EQ(FindObjectOfType<Recorder>(), ok->GetComponent<Recorder>());
  // Only the middle of the path is switched off. OK keeps its own flag, yet Find and the tag
  // search must pass over it because an ancestor is inactive.
  brief->SetActive(false);
  EXPECT_EQ(GameObject::Find("Canvas/Briefing/OK"), nullptr) << "finding skips inactive objects";
  EXPECT_EQ(world.FindAny("Canvas/Briefing/OK"), ok) << "the runner's lookup sees inactive ones";
  EXPECT_TRUE(GameObject::FindGameObjectsWithTag("Player").empty());
}

// Holds the three cases a copy must tell apart: a handle into the copied tree, a handle to an
// object outside it, and a plain value.
class Holder : public Component {
 public:
  Ref<GameObject> self;
  Ref<GameObject> outside;
  int hp = 5;
};
VZ_REFLECT(Holder) {
  VZ_FIELD(self);
  VZ_FIELD(outside);
  VZ_FIELD(hp);
}

TEST_F(ObjectsTest, InstantiateCopiesFieldsAndRemapsInnerHandles) {
  GameObject* other = GameObject::Create("other");
  GameObject* tmpl = world.CreateTemplate("Thug");
  GameObject* child = world.CreateTemplate("Arm");
  // The arm has to hang below the template for its handle to count as an inner one.
  child->transform()->SetParent(tmpl->transform());
  auto* h = tmpl->AddComponent<Holder>();
  h->self = child;
  h->outside = other;
  h->hp = 42;
  GameObject* copy = Instantiate(tmpl, Vec3(1, 2, 3), Quat(1, 0, 0, 0));
  EXPECT_EQ(copy->name, "Thug(Clone)");
  EXPECT_TRUE(copy->activeInHierarchy());
  auto* hc = copy->GetComponent<Holder>();
  ASSERT_TRUE(hc);
  EXPECT_EQ(hc->hp, 42);
  // An outside handle is kept as it is, so the copy and the template point to the same object.
  EXPECT_EQ(hc->outside.get(), other);
  ASSERT_TRUE(hc->self);
  // The handle's object has the copy as its parent, which shows that it is the copy's own arm and
  // not the template's.
  EXPECT_EQ(hc->self->transform()->parent(), copy->transform());
  EXPECT_NEAR(copy->transform()->position().y, 2, 1e-5);
  EXPECT_FALSE(tmpl->activeInHierarchy()) << "templates never wake";
}

TEST_F(ObjectsTest, SurvivorsStayAcrossSceneLoad) {
  // The object made by the builder carries the scene's name, so the test can tell which scene was
  // built and how its name was spelled.
  world.SetSceneBuilder([](World&, const std::string& name) {
    GameObject::Create("from-" + name);
    return true;
  });
  GameObject* keep = GameObject::Create("keep");
  // Only the parent is marked to stay; the child must survive because it hangs below it.
  GameObject* kid = GameObject::Create("kid", keep->transform());
  DontDestroyOnLoad(keep);
  GameObject* gone = GameObject::Create("gone");
  Ref<GameObject> hk(keep), hkid(kid), hg(gone);
  // The name is given in lower case and accepted. The scene built in the next tick goes by its
  // listed spelling, MainScene.
  EXPECT_TRUE(world.LoadScene("mainscene"));
  world.Tick(1 / 60.f);
  EXPECT_EQ(world.activeSceneName(), "MainScene");
  EXPECT_TRUE(hk);
  EXPECT_TRUE(hkid);
  EXPECT_FALSE(hg);
  EXPECT_TRUE(world.FindAny("from-MainScene"));
}

TEST_F(ObjectsTest, UnknownSceneIsRefusedAndSceneStays) {
  world.SetSceneBuilder([](World&, const std::string&) { return true; });
  // LoadSceneNow switches without waiting for a tick, which gives the refused load below a known
  // scene to leave in place.
  world.LoadSceneNow("MainMenu");
  EXPECT_FALSE(world.LoadScene("NoSuchScene"));
  world.Tick(1 / 60.f);
  EXPECT_EQ(world.activeSceneName(), "MainMenu");
  EXPECT_TRUE(logsink::Contains("NoSuchScene"));
}

TEST_F(ObjectsTest, AFailedSceneFallsBackToTheFirstSceneThatLoadsOnlyWhenAsked) {
  // Only the gameplay scene has content, as in a build without the menus.
  world.SetSceneBuilder([](World&, const std::string& name) {
    if (name != "MainScene") return false;
    GameObject::Create("from-" + name);
    return true;
  });
  // With the fallback off, a failed scene still becomes the active one, only without content.
  world.LoadSceneNow("MainMenu");
  EXPECT_EQ(world.activeSceneName(), "MainMenu");
  EXPECT_FALSE(world.FindAny("from-MainScene")) << "tools and scripts see the failure as it is";

  world.SetSceneFallback(true);
  // LoadScene accepts the name because the scene is known. Its failure shows when it is built in
  // the tick, and there the fallback steps in.
  EXPECT_TRUE(world.LoadScene("InAppPurchase"));
  world.Tick(1 / 60.f);
  EXPECT_EQ(world.activeSceneName(), "MainScene");
  EXPECT_EQ(world.FindAllNamed("from-MainScene").size(), 1u) << "one scene built, not one per failed try";
  EXPECT_TRUE(logsink::Contains("Scene 'InAppPurchase' could not be opened; opening 'MainScene' instead"));

  // The fallback is still on here, but now no scene can be built, so the search must end and the
  // scene asked for stays active, empty.
  world.SetSceneBuilder([](World&, const std::string&) { return false; });
  world.LoadSceneNow("Loading");
  EXPECT_EQ(world.activeSceneName(), "Loading") << "nothing loads: the failure stands";
  EXPECT_TRUE(logsink::Contains("Scene 'Loading' failed to load; the scene is empty"));
}

TEST_F(ObjectsTest, AsyncLoadReportsProgressOverFrames) {
  world.SetSceneBuilder([](World&, const std::string&) { return true; });
  AsyncOperation op = world.LoadSceneAsync("Loading");
  ASSERT_TRUE(op);
  std::vector<float> seen;
  int frames = 0;
  // The limit of 100 frames turns a load that does not finish into a failed check and not a hang.
  while (!op.isDone() && frames < 100) {
    world.Tick(1 / 60.f);
    seen.push_back(op.progress());
    ++frames;
  }
  EXPECT_TRUE(op.isDone());
  EXPECT_GT(frames, 2);
  // Progress may stand still from one frame to the next but must not fall back.
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_EQ(world.activeSceneName(), "Loading");
}

TEST_F(ObjectsTest, AsyncLoadHeldAtNinetyPercentUntilAllowed) {
  world.SetSceneBuilder([](World&, const std::string&) { return true; });
  AsyncOperation op = world.LoadSceneAsync("MainScene");
  // Set before the first tick, so the load cannot switch scenes ahead of the hold.
  op.SetAllowSceneActivation(false);
  world.Run(30);
  EXPECT_FLOAT_EQ(op.progress(), 0.9f);
  EXPECT_FALSE(op.isDone());
  op.SetAllowSceneActivation(true);
  // One frame is enough once the switch is allowed, as the loading itself was over while it was
  // held at 0.9.
  world.Tick(1 / 60.f);
  EXPECT_TRUE(op.isDone());
}

}  // namespace
}  // namespace vz::test
