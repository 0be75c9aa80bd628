// Every platform service in one include, and the reset that gives tests a fresh app start.
#pragma once
#include "engine/platform/Android.h"
#include "engine/platform/App.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Settings.h"
#include "engine/platform/Url.h"

namespace vz::platform {

// Back to a fresh start: settings emptied, no date override, histories, quit and pause cleared,
// listeners removed, screen defaults, app clock back to the system's. Links are only logged
// afterwards (headless) with the default opener, so a test never starts a desktop program by accident.
void ResetForTests();

}  // namespace vz::platform
