// Whether the HUD wants the pointer captured (desktop look) or free for its windows and dialogs.
//
// The platform has no cursor capture of its own yet; the HUD keeps the wish here so windows, dialogs
// and tests agree on it, and a later platform call can follow it.
#pragma once

namespace hudcursor {

void Lock(bool locked);
bool Locked();

}  // namespace hudcursor
