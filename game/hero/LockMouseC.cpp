// Captures the pointer for desktop play when its object starts.
#include "game/hero/LockMouseC.h"

#include "engine/reflect/Reflect.h"
#include "game/base/HudCursor.h"

// The HUD keeps the capture wish, so its windows and dialogs free the pointer again.
void LockMouseC::Start() { hudcursor::Lock(true); }

VZ_REFLECT(LockMouseC) {}
