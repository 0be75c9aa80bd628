// The game's store page: the one link every rate button opens, checked before it reaches the opener.
#pragma once
#include <string>
#include <string_view>

namespace storelink {

// Dot-separated parts, each starting with a letter: what the store accepts as an app identifier.
bool IsStoreIdentifier(std::string_view id);
// Opens prefix + the "store.packageName" setting. Refused (logged, false) unless the prefix is the
// store's own ("market:" or an https page) and the identifier is one: a setting must not turn a rate
// button into a script, data or shell link.
bool OpenStorePage(std::string_view prefix = "market://details?id=");

}  // namespace storelink
