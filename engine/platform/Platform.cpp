// The reset that gives tests a fresh start of every platform service.
#include "engine/platform/Platform.h"

#include "engine/platform/detail/Resets.h"

namespace vz::platform {

void ResetForTests() {
  Settings::Reset();
  detail::ResetUrl();
  detail::ResetDateTime();
  detail::ResetScreen();
  detail::ResetApp();
  detail::ResetAndroid();
  detail::ResetSafeArea();
}

}  // namespace vz::platform
