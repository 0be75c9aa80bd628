// The per-service resets that ResetForTests runs; not for game code.
#pragma once

namespace vz::platform::detail {
void ResetUrl();
void ResetDateTime();
void ResetScreen();
void ResetApp();
void ResetAndroid();
void ResetSafeArea();
}  // namespace vz::platform::detail
