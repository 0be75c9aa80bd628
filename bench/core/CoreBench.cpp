// The scene core's frame costs: per-frame dispatch, waiting sequences, and loading scenes from JSON.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/reflect/Reflect.h"

namespace vz::bench {

// Its empty Update leaves only the cost of the call itself to be measured when thousands of them
// are ticked.
class Idle : public Component {
 public:
  void Update() override {}
};

class Waiter : public Component {
 public:
  float period = 0.5f;
  int wakes = 0;
  // Never finishes by itself: each pass suspends for the current period, counts one wake and waits
  // again, so between wakes a Waiter has no work of its own.
  Coroutine Loop() {
    for (;;) {
      co_await Wait{period};
      ++wakes;
    }
  }
  void Start() override { StartCoroutine(Loop(), "Loop"); }
};

// What a typical scene object carries: a few numbers, a flag, a text and a reference.
class Prop : public Component {
 public:
  float speed = 1;
  int hp = 100;
  bool on = true;
  std::string label;
  Vec3 offset{0, 0, 0};
  Ref<GameObject> target;
};

VZ_REFLECT(Idle) {}
VZ_REFLECT(Waiter) { VZ_FIELD(period); }
// SceneText writes these names as JSON keys, so renaming a field here means changing the text
// there too.
VZ_REFLECT(Prop) {
  VZ_FIELD(speed);
  VZ_FIELD(hp);
  VZ_FIELD(on);
  VZ_FIELD(label);
  VZ_FIELD(offset);
  VZ_FIELD(target);
}

void BM_UpdateDispatch10k(benchmark::State& state) {
  logsink::SetStderr(false);
  World world;
  for (int i = 0; i < 100; ++i) {
    GameObject* parent = GameObject::Create("Group" + std::to_string(i));
    // 100 groups of 100 children give 10,000 Idle components; the group objects carry none.
    for (int j = 0; j < 100; ++j) GameObject::Create("Item", parent->transform())->AddComponent<Idle>();
  }
  // One tick before the timed loop keeps first-frame work out of the figure.
  world.Tick(1 / 60.f);
  for (auto _ : state) world.Tick(1 / 60.f);
  state.counters["components"] = double(world.liveBehaviourCount());
}
BENCHMARK(BM_UpdateDispatch10k)->Unit(benchmark::kMicrosecond);

void BM_WaitingSequences1k(benchmark::State& state) {
  logsink::SetStderr(false);
  World world;
  for (int i = 0; i < 1000; ++i) {
    auto* w = GameObject::Create("Waiter")->AddComponent<Waiter>();
    // Differing periods spread the wakes over many frames, where equal ones would bunch them into
    // a few.
    w->period = Random::Range(0.2f, 2.0f);
  }
  world.Run(2, 1 / 60.f);
  for (auto _ : state) world.Tick(1 / 60.f);
}
BENCHMARK(BM_WaitingSequences1k)->Unit(benchmark::kMicrosecond);

// A scene of `count` objects: roots of ten, each object with a Prop, every fifth one naming another.
std::string SceneText(int count) {
  std::string s = "{\"objects\": [\n";
  int made = 0;
  for (int r = 0; made < count; ++r) {
    if (r) s += ",\n";
    s += "{\"name\": \"Block" + std::to_string(r) + "\", \"tag\": \"Building\", \"layer\": \"Building\", " +
         "\"transform\": {\"position\": [" + std::to_string(r * 10) + ", 0, 5], \"rotation\": [0, 90, 0]}, " +
         "\"components\": [{\"type\": \"Prop\", \"fields\": {\"speed\": 2.5, \"label\": \"block\"}}], \"children\": [";
    ++made;
    // Roots and parts both count towards made, so the last block may be cut short: a count of 25
    // gives two blocks of ten, then a root with four parts.
    for (int c = 0; c < 9 && made < count; ++c, ++made) {
      if (c) s += ", ";
      s += "{\"name\": \"Part" + std::to_string(c) + "\", \"transform\": {\"position\": [0, " + std::to_string(c) +
           ", 0], \"scale\": [1, 2, 1]}, \"components\": [{\"type\": \"Prop\", \"fields\": {\"hp\": " + std::to_string(c * 10) +
           ", \"on\": false, \"offset\": [1, 2, 3]";
      // Parts 0 and 5 point at Part1 and Part6, which come later in the text than the object
      // naming them. Counts that are multiples of ten, like those registered below, leave every
      // block full, so each named part exists.
      if (c % 5 == 0) s += ", \"target\": \"Block" + std::to_string(r) + "/Part" + std::to_string(c + 1 < 9 ? c + 1 : 0) + "\"";
      s += "}}]}";
    }
    s += "]}";
  }
  return s + "\n]}";
}

void BM_LoadScene(benchmark::State& state) {
  logsink::SetStderr(false);
  const std::string text = SceneText(int(state.range(0)));
  World world;
  for (auto _ : state) {
    content::LoadResult r = content::LoadSceneText(world, text, "Bench.json");
    if (!r.ok) {
      state.SkipWithError(r.Message().c_str());
      break;
    }
    // Clearing the world is untimed, but it must happen on every pass, or each load would add to a
    // world still holding the earlier copies.
    state.PauseTiming();
    for (GameObject* g : world.RootObjects()) DestroyImmediate(g);
    state.ResumeTiming();
  }
  state.counters["objects"] = double(state.range(0));
}
BENCHMARK(BM_LoadScene)->Arg(100)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace vz::bench

namespace vz::bench {
// The share of a load that is reading JSON text.
void BM_ParseOnly(benchmark::State& state) {
  const std::string text = SceneText(int(state.range(0)));
  for (auto _ : state) {
    // A fresh document each pass means that freeing the parsed tree is timed along with building
    // it.
    Json doc;
    std::string err;
    benchmark::DoNotOptimize(content::ParseJson(text, "Bench.json", doc, err));
  }
  state.counters["bytes"] = double(text.size());
}
// The same 5000-object text as the larger BM_LoadScene run, so the two times can be compared
// directly.
BENCHMARK(BM_ParseOnly)->Arg(5000)->Unit(benchmark::kMillisecond);
}  // namespace vz::bench
