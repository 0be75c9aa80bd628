// The app's life: quit requests, pause and resume notifications, and the unscaled clock they run on.
#pragma once
#include <functional>

namespace vz::platform {

// Asks the app loop to end after this frame; logs "Quit".
void Quit();
bool QuitRequested();

// Listeners hear true when the app goes to the background (focus lost) and false when it comes back.
int AddPauseListener(std::function<void(bool paused)> listener);
void RemovePauseListener(int id);
// Called by the window; listeners hear only changes. A listener may add or remove listeners.
void NotifyPause(bool paused);
bool IsPaused();

// Unscaled seconds since start: the app loop's clock when it gives one (headless runs use their
// fixed frame time), else the system's steady clock.
double AppTime();
void SetAppTimeSource(std::function<double()> source);

}  // namespace vz::platform
