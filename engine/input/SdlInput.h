// The SDL translation: window events into Input's queue (keys, mouse, fingers, game controllers).
#pragma once

union SDL_Event;

namespace vz {

enum class KeyCode : int;

// Queues what the event means for input; other events are ignored. Call for every SDL event.
// Needs SDL_INIT_GAMECONTROLLER for controllers; the controllers present at start arrive as
// "device added" events and are opened here.
void FeedSdlEvent(const SDL_Event& event);
// The key for an SDL scancode (SDL_Scancode value); KeyCode::None for keys the game does not use.
KeyCode KeyFromSdlScancode(int scancode);
// Closes the game controllers opened by FeedSdlEvent (before SDL_Quit).
void CloseSdlControllers();

}  // namespace vz
