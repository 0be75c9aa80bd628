// Checks the store link's scheme and identifier before opening it.
#include "game/base/StoreLink.h"

#include <cctype>

#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "engine/platform/Url.h"

namespace storelink {

bool IsStoreIdentifier(std::string_view id) {
  if (id.empty() || id.size() > 255) return false;
  // True while the next character must open a part, so a dot met now would close an empty one:
  // ".a" and "a..b" are refused there.
  bool partStart = true;
  int parts = 1;
  for (char c : id) {
    bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    bool digit = c >= '0' && c <= '9';
    if (c == '.') {
      if (partStart) return false;
      partStart = true;
      ++parts;
      continue;
    }
    if (partStart ? !letter : !(letter || digit || c == '_')) return false;
    partStart = false;
  }
  // A trailing dot leaves partStart true and a lone part leaves parts at 1, so "com.game." and
  // "game" both fail while "com.game" passes.
  return !partStart && parts >= 2;
}

namespace {
bool IsStoreScheme(std::string_view prefix) {
  std::string lower;
  for (char c : prefix.substr(0, 8)) lower += char(std::tolower(static_cast<unsigned char>(c)));
  return lower.rfind("market:", 0) == 0 || lower.rfind("https://", 0) == 0;
}
}  // namespace

bool OpenStorePage(std::string_view prefix) {
  std::string id = vz::platform::Settings::Get("store.packageName");
  if (!IsStoreScheme(prefix)) {
    vz::LogWarning("The store link must start with market: or https:; the store page is not opened");
    return false;
  }
  if (!IsStoreIdentifier(id)) {
    vz::LogWarning("store.packageName is not a store identifier; the store page is not opened");
    return false;
  }
  return vz::platform::OpenURL(std::string(prefix) + id);
}

}  // namespace storelink
