// VZ_ASSERT(cond, reason...): a state that must not happen, that is a programmer's mistake. Bad content
// or data is never asserted: it is logged and answered with a safe value.
//
// A debug build stops at a failed assertion with its reason. A release build (NDEBUG) writes an error
// line with the reason and goes on; the expression is then false, so the caller answers safely:
//   if (!VZ_ASSERT(!isTransform, "destroying the transform of ", name)) return;
// The reason's pieces are streamed (as Log does) only when the assertion fails.
#pragma once
#include "engine/core/Log.h"

namespace vz::detail {
// Writes the failure (file, line, condition, reason) to the log; a debug build then aborts.
bool AssertFailed(const char* condition, const char* file, int line, const std::string& reason, bool stop);
}  // namespace vz::detail

#ifdef NDEBUG
#define VZ_ASSERT_STOPS false
#else
#define VZ_ASSERT_STOPS true
#endif

#define VZ_ASSERT(cond, ...) \
  (static_cast<bool>(cond) || ::vz::detail::AssertFailed(#cond, __FILE__, __LINE__, ::vz::Str(__VA_ARGS__), VZ_ASSERT_STOPS))
