// The store identifier from the settings, checked before it becomes a link.
#include "game/frontend/Adids.h"

#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "engine/platform/Url.h"

std::string Adids::PACKAGE_NAME() { return vz::platform::Settings::Get("store.packageName", kDefaultPackageName); }

std::string Adids::StoreLink() { return "market://details?id=" + PACKAGE_NAME(); }

bool Adids::IsValidPackageName(const std::string& name) {
  // Dot-separated parts, each starting with a letter: what the store accepts as an identifier.
  if (name.empty() || name.size() > 255) return false;
  bool partStart = true;
  int parts = 1;
  for (char c : name) {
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
  return !partStart && parts >= 2;
}

bool Adids::OpenStorePage() {
  std::string id = PACKAGE_NAME();
  if (!IsValidPackageName(id)) {
    vz::LogWarning("store.packageName is not a store identifier; the store page is not opened");
    return false;
  }
  return vz::platform::OpenURL(StoreLink());
}
