// One frame of 300 animated stickmen: players advanced with two clips cross-fading each, then local and
// world joint matrices. The goal is at most 1 ms a frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/anim/StateMachine.h"
#include "engine/anim/ClipLoader.h"
#include "engine/core/Log.h"

namespace {

using namespace vz::anim;
constexpr int kCharacters = 300;
constexpr float kFrame = 1.0f / 60.0f;

const ClipLibrary& Clips() {
  static ClipLibrary lib = [] {
    vz::logsink::SetStderr(false);
    ClipLibrary l;
    l.LoadDirectory(std::string(VZ_SOURCE_DIR) + "/content/anim");
    return l;
  }();
  return lib;
}

struct Character {
  LegacyPlayer player;
  std::vector<vz::Mat4> local, world;
  bool toRun = true;
};

void BM_LegacyCrossFade300(benchmark::State& state) {
  const Skeleton& sk = Skeleton::Stickman();
  std::vector<Character> chars(kCharacters);
  for (int i = 0; i < kCharacters; ++i) {
    Character& c = chars[size_t(i)];
    c.player.AddClip(Clips().Find("walk"));
    c.player.AddClip(Clips().Find("run"));
    c.local.resize(size_t(sk.jointCount()));
    c.world.resize(size_t(sk.jointCount()));
    c.player.Play("walk");
    c.player.Advance(kFrame * float(i % 40));  // spread the phases
    c.player.CrossFade("run", 0.5f);
  }
  for (auto _ : state) {
    for (Character& c : chars) {
      // Keep two clips blending: turn round as soon as a fade completes.
      const char* target = c.toRun ? "run" : "walk";
      if (c.player.State(target)->weight >= 1.0f) {
        c.toRun = !c.toRun;
        c.player.CrossFade(c.toRun ? "run" : "walk", 0.5f);
      }
      const Pose& pose = c.player.Advance(kFrame);
      sk.LocalMatrices(pose, c.local.data());
      sk.WorldMatrices(c.local.data(), c.world.data());
      benchmark::DoNotOptimize(c.world[16]);
    }
  }
  state.SetLabel("300 characters per iteration");
}
BENCHMARK(BM_LegacyCrossFade300)->Unit(benchmark::kMicrosecond);

void BM_AnimatorHero300(benchmark::State& state) {
  const Skeleton& sk = Skeleton::Stickman();
  auto ctrl = LoadControllerFile(std::string(VZ_SOURCE_DIR) + "/content/anim/hero.controller");
  if (!ctrl) {
    state.SkipWithError(ctrl.error.c_str());
    return;
  }
  auto lookup = [](std::string_view n) { return Clips().Find(n); };
  std::vector<Animator> anims;
  anims.reserve(kCharacters);
  for (int i = 0; i < kCharacters; ++i) anims.emplace_back(ctrl.value, lookup);
  std::vector<vz::Mat4> local(size_t(sk.jointCount())), world(size_t(sk.jointCount()));
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    for (size_t i = 0; i < anims.size(); ++i) {
      // Every character toggles between walking and running once a second, each at its own moment.
      if ((frame + int(i)) % 60 == 0) anims[i].SetBool("run", !anims[i].GetBool("run"));
      anims[i].SetFloat("speed", 1);
      const Pose& pose = anims[i].Advance(kFrame);
      sk.LocalMatrices(pose, local.data());
      sk.WorldMatrices(local.data(), world.data());
      benchmark::DoNotOptimize(world[16]);
    }
  }
  state.SetLabel("300 characters per iteration");
}
BENCHMARK(BM_AnimatorHero300)->Unit(benchmark::kMicrosecond);

}  // namespace
