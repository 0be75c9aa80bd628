// Timed sequences and delayed calls under time scales, deactivation and destroy.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/reflect/Reflect.h"
#include "tests/engine/core/Recorder.h"

namespace vz::test {
namespace {

class Seq : public Component {
 public:
  std::vector<std::string> log;
  int ticks = 0;
  bool flag = false;
  // The tag is taken by value because the coroutine reads it after the wait, when a temporary
  // passed by the caller is long gone.
  Coroutine WaitThen(float s, std::string tag) {
    co_await Wait{s};
    log.push_back(tag);
  }
  // Shows the order of a nested sequence: b comes a frame after a, and d has to wait until Inner
  // has finished and written c.
  Coroutine Chain() {
    log.push_back("a");
    co_await NextFrame{};
    log.push_back("b");
    co_await Inner();
    log.push_back("d");
  }
  Coroutine Inner() {
    co_await Wait{0.1f};
    log.push_back("c");
  }
  Coroutine WaitFlag() {
    // The condition captures this, so the component must live for as long as the wait is being
    // checked.
    co_await Until{[this] { return flag; }};
    log.push_back("flag");
  }
  Coroutine AtEnd() {
    co_await EndOfFrame{};
    log.push_back("end");
  }
  Coroutine Named() {
    co_await Wait{1.0f};
    log.push_back("named");
  }
  void Tick() { ++ticks; }
  void Flinch(Vec3 d) { log.push_back("flinch " + std::to_string(int(d.x))); }
};
// Only these three can be reached by name; the other sequences have to be started through a direct
// call.
VZ_REFLECT(Seq) {
  t.Op("Tick", &Seq::Tick);
  t.Op("Flinch", &Seq::Flinch);
  t.Op("Named", &Seq::Named);
}

// Has no operations, so a message sent to its object must pass it by.
class Bystander : public Component {};

struct Fixture : ::testing::Test {
  void SetUp() override { logsink::SetStderr(false); }
  World world;
  Seq* MakeSeq() { return GameObject::Create("s")->AddComponent<Seq>(); }
  // Runs whole frames of 1/60 s until `seconds` of unscaled time passed.
  void RunFor(float seconds) { world.Run(int(seconds * 60 + 0.5f)); }
};

TEST_F(Fixture, WaitFollowsTimeScale) {
  struct Case {
    float scale;
    float run;
    bool done;
  };
  // The wait is 1 scaled second. At scale 0.5, 1.5 s of running gives 0.75 and is not enough,
  // while 2.1 s gives 1.05 and is; at 0.001 even 30 s give only 0.03.
  for (Case c :
       {Case{1, 1.1f, true}, Case{0, 100, false}, Case{0.5f, 1.5f, false}, Case{0.5f, 2.1f, true}, Case{0.001f, 30, false}}) {
    Seq* s = MakeSeq();
    Time::timeScale = c.scale;
    s->StartCoroutine(s->WaitThen(1.0f, "x"), "WaitThen");
    RunFor(c.run);
    EXPECT_EQ(!s->log.empty(), c.done) << "scale " << c.scale << " run " << c.run;
    Time::timeScale = 1;
    Destroy(s->gameObject());
    // Ends the frame without adding time, so the old object and a wait it may still hold are gone
    // before the next case.
    world.Tick(0);
  }
}

TEST_F(Fixture, TimeScaleThousandthSlowsThousandfold) {
  Seq* s = MakeSeq();
  Time::timeScale = 0.001f;
  s->StartCoroutine(s->WaitThen(0.01f, "x"));
  // 9.5 s at a thousandth make 0.0095, just short of the 0.01 waited for; one second more makes
  // 0.0105.
  RunFor(9.5f);
  EXPECT_TRUE(s->log.empty());
  RunFor(1.0f);
  EXPECT_EQ(s->log.size(), 1u);
}

TEST_F(Fixture, NestedSequenceAndNextFrame) {
  Seq* s = MakeSeq();
  s->StartCoroutine(s->Chain(), "Chain");
  EXPECT_EQ(s->log, (std::vector<std::string>{"a"})) << "runs at once up to its first wait";
  world.Tick(1 / 60.f);
  EXPECT_EQ(s->log.back(), "b");
  RunFor(0.2f);
  EXPECT_EQ(s->log, (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(s->runningCoroutines(), 0);
}

TEST_F(Fixture, SeveralAtOnceAndStopAll) {
  Seq* s = MakeSeq();
  s->StartCoroutine(s->WaitThen(0.5f, "1"));
  s->StartCoroutine(s->WaitThen(0.2f, "2"));
  s->StartCoroutine(s->WaitThen(2.0f, "3"));
  RunFor(0.6f);
  // The sequences finish in the order they fall due, not in the order they were started. The
  // third, due at 2 s, is still waiting when all are stopped.
  EXPECT_EQ(s->log, (std::vector<std::string>{"2", "1"}));
  s->StopAllCoroutines();
  RunFor(3);
  EXPECT_EQ(s->log.size(), 2u);
}

TEST_F(Fixture, DeactivationStopsSequencesAndDestroyToo) {
  Seq* s = MakeSeq();
  s->StartCoroutine(s->WaitThen(0.5f, "x"));
  // Off and on again without a frame between: the sequence must end in the call itself, not at
  // some later check of the active flag.
  s->gameObject()->SetActive(false);
  s->gameObject()->SetActive(true);
  RunFor(1);
  EXPECT_TRUE(s->log.empty()) << "deactivation stops, reactivation does not resume";
  s->StartCoroutine(s->WaitThen(0.5f, "y"));
  Destroy(s->gameObject());
  RunFor(1);
  // Asks the scheduler and not the component, which no longer exists after the destroy.
  EXPECT_EQ(world.scheduler().runningCount(), 0u);
}

TEST_F(Fixture, DisablingTheComponentDoesNotStopSequences) {
  Seq* s = MakeSeq();
  s->StartCoroutine(s->WaitThen(0.2f, "x"));
  // Unlike deactivating the object, this leaves the sequence running to its end.
  s->SetEnabled(false);
  RunFor(0.5f);
  EXPECT_EQ(s->log.size(), 1u);
}

TEST_F(Fixture, InactiveObjectCannotStartSequence) {
  Seq* s = MakeSeq();
  s->gameObject()->SetActive(false);
  EXPECT_FALSE(s->StartCoroutine(s->WaitThen(0.1f, "x")));
  EXPECT_TRUE(logsink::Contains("inactive"));
}

TEST_F(Fixture, UntilAndEndOfFrame) {
  Seq* s = MakeSeq();
  s->StartCoroutine(s->WaitFlag());
  world.Run(5);
  EXPECT_TRUE(s->log.empty());
  s->flag = true;
  world.Tick(1 / 60.f);
  EXPECT_EQ(s->log, (std::vector<std::string>{"flag"}));
  s->StartCoroutine(s->AtEnd());
  // The size is still 1: starting the sequence runs it up to its wait, and the rest comes at the
  // end of the next frame.
  EXPECT_EQ(s->log.size(), 1u);
  world.Tick(1 / 60.f);
  EXPECT_EQ(s->log.back(), "end");
}

TEST_F(Fixture, StartCoroutineByOperationNameAndStopByName) {
  Seq* s = MakeSeq();
  // Started through the registered operation, whose name is also the key that StopCoroutine goes
  // by.
  s->StartCoroutine("Named");
  EXPECT_EQ(s->runningCoroutines(), 1);
  s->StopCoroutine("Named");
  RunFor(2);
  EXPECT_TRUE(s->log.empty());
}

TEST_F(Fixture, InvokeByNameOnceAndRepeating) {
  Seq* s = MakeSeq();
  s->Invoke("Tick", 0.5f);
  EXPECT_TRUE(s->IsInvoking("Tick"));
  RunFor(0.4f);
  EXPECT_EQ(s->ticks, 0);
  RunFor(0.2f);
  EXPECT_EQ(s->ticks, 1);
  EXPECT_FALSE(s->IsInvoking("Tick"));
  s->InvokeRepeating("Tick", 0.0f, 0.25f);
  RunFor(1.01f);
  // The 5 calls fall at 0, 0.25, 0.5, 0.75 and 1.0 s. The run is slightly longer than a second so
  // that rounding cannot push the last one out.
  EXPECT_EQ(s->ticks, 1 + 5);
  s->CancelInvoke("Tick");
  RunFor(1);
  EXPECT_EQ(s->ticks, 6);
  Time::timeScale = 0;
  s->Invoke("Tick", 0.1f);
  RunFor(2);
  EXPECT_EQ(s->ticks, 6) << "delayed calls wait in scaled time";
}

TEST_F(Fixture, InvokeOfUnknownOperationIsLoggedOnce) {
  Seq* s = MakeSeq();
  // Due about five times in the half second that follows, yet the unknown name may appear in the
  // log once only.
  s->InvokeRepeating("Nope", 0, 0.1f);
  RunFor(0.5f);
  int n = 0;
  for (auto& r : logsink::Captured()) n += r.text.find("Nope") != std::string::npos;
  EXPECT_EQ(n, 1);
}

TEST_F(Fixture, SendMessageReachesOnlyComponentsWithTheOperation) {
  Seq* s = MakeSeq();
  s->gameObject()->AddComponent<Bystander>();
  s->gameObject()->SendMessage("Flinch", Arg::Vector({3, 0, 0}));
  EXPECT_EQ(s->log, (std::vector<std::string>{"flinch 3"}));
  GameObject* plain = GameObject::Create("plain");
  plain->AddComponent<Bystander>();
  plain->SendMessage("Flinch", Arg::Vector({1, 0, 0}));  // ignored, no crash
  // The name matches but a string is no vector, so the log must still hold the single entry from
  // the first message.
  s->gameObject()->SendMessage("Flinch", Arg::String("x"));
  EXPECT_EQ(s->log.size(), 1u) << "a wrong argument kind is logged, not called";
}

class StaticHolder : public Component {
 public:
  static inline int value = 7;
};
// Registering the field is what makes it known to reflection; the test below relies on its
// starting value 7 being put back.
VZ_REFLECT(StaticHolder) { t.Static("value", &StaticHolder::value); }

}  // namespace

TEST(WorldStatics, ClassWideFieldsResetForEachWorld) {
  {
    // The inner scope ends this World before the next one is made, so the 99 written here has to
    // be gone by then.
    World w;
    StaticHolder::value = 99;
  }
  World w2;
  EXPECT_EQ(StaticHolder::value, 7);
}

}  // namespace vz::test
