// The game's store identifier and the store-page link every rate button opens.
#pragma once
#include <string>

class Adids {
 public:
  // The setting "store.packageName" (the game's identifier on the store).
  static std::string PACKAGE_NAME();
  // "market://details?id=" + PACKAGE_NAME.
  static std::string StoreLink();
  // Opens the store page through the platform's link opener. An identifier that is not a store
  // identifier (letters, digits and '_' in dot-separated parts) is logged and opens nothing.
  static bool OpenStorePage();
  static bool IsValidPackageName(const std::string& name);
  static constexpr const char* kDefaultPackageName = "com.vadazu.hero";
};
