// Assertions with a reason: a debug build stops at a broken invariant, a release build logs it and the
// caller answers safely.
#include <gtest/gtest.h>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"

namespace vz::test {
namespace {

// Checks that an assertion costs nothing while it holds, and that a failing one stops a debug
// build but is logged and survived in release. This helper counts its own calls, which shows
// whether the reason was built. EXPECT_DEBUG_DEATH runs its statement in a child process in debug
// and in place in release, so only release sees its effects afterwards.
int Pieces(int& streamed) {
  ++streamed;
  return 7;
}

TEST(AssertTest, AHoldingAssertionIsTrueAndBuildsNoReason) {
  int streamed = 0;
  EXPECT_TRUE(VZ_ASSERT(1 + 1 == 2, "arithmetic ", Pieces(streamed)));
  EXPECT_EQ(streamed, 0) << "the reason is built only for a failure";
}

TEST(AssertTest, AFailedAssertionStopsADebugBuildAndIsLoggedWithItsReasonInRelease) {
  logsink::SetStderr(false);
  logsink::ClearCapture();
  int streamed = 0;
  [[maybe_unused]] bool held = true;
  // streamed is 0, so the condition fails, and the 7 in the message is what Pieces returns.
  EXPECT_DEBUG_DEATH(held = VZ_ASSERT(streamed > 1, "the count is ", Pieces(streamed)),
                     "Broken invariant at tests/engine/core/AssertTest.cpp:[0-9]+: the count is 7 \\(streamed > 1\\)");
#ifdef NDEBUG
  EXPECT_FALSE(held);
  EXPECT_EQ(streamed, 1);
  EXPECT_TRUE(logsink::Contains("Broken invariant at tests/engine/core/AssertTest.cpp:"));
  EXPECT_TRUE(logsink::Contains(": the count is 7 (streamed > 1)"));
  EXPECT_EQ(logsink::Captured().back().level, LogLevel::Error);
#endif
}

// The engine's own broken invariants: each refuses safely in release.
TEST(AssertTest, DestroyingATransformIsRefused) {
  logsink::SetStderr(false);
  World world;
  GameObject* go = GameObject::Create("Hero");
  Ref<GameObject> ref = go;
  EXPECT_DEBUG_DEATH(
      {
        Destroy(go->transform());
        world.Tick(1 / 60.f);
      },
      "destroying the transform component is not allowed; destroy the object \\(Hero\\)");
  // In release the Tick above has run, so a destroy that was merely put off would show here.
  EXPECT_TRUE(ref) << "the object and its transform stay";
  EXPECT_NE(go->transform(), nullptr);
}

struct First {};
struct Second {};

TEST(AssertTest, TwoTypesUnderOneNameKeepTheFirst) {
  logsink::SetStderr(false);
  TypeInfo& a = TypeOf<First>();
  a.name = "AssertTestSameName";
  TypeRegistry::Add(&a);
  // The registry is reached through static calls and the entry is not taken out again, so the
  // shared name must not be that of a real type.
  TypeInfo& b = TypeOf<Second>();
  b.name = "AssertTestSameName";
  EXPECT_DEBUG_DEATH(TypeRegistry::Add(&b), "two types registered under the name AssertTestSameName");
  EXPECT_EQ(TypeRegistry::Find("AssertTestSameName"), &a);
  TypeRegistry::Add(&a);  // the same type again is no mistake
  EXPECT_EQ(TypeRegistry::Find("AssertTestSameName"), &a);
}

}  // namespace
}  // namespace vz::test
