// The store identifier from the settings, checked before it becomes a link.
#include "game/frontend/Adids.h"

#include "game/base/StoreLink.h"

#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "engine/platform/Url.h"

// The link is built from one setting, read anew at each call with the default name as fallback,
// and OpenStorePage checks the identifier before handing the link to the platform.
std::string Adids::PACKAGE_NAME() { return vz::platform::Settings::Get("store.packageName", kDefaultPackageName); }

std::string Adids::StoreLink() { return "market://details?id=" + PACKAGE_NAME(); }

bool Adids::IsValidPackageName(const std::string& name) { return storelink::IsStoreIdentifier(name); }

bool Adids::OpenStorePage() {
  std::string id = PACKAGE_NAME();
  if (!IsValidPackageName(id)) {
    vz::LogWarning("store.packageName is not a store identifier; the store page is not opened");
    return false;
  }
  // The caller gets the platform opener's own result.
  return vz::platform::OpenURL(StoreLink());
}
