// Switches its object off at once on every entry after the first of a run, so the start-up services
// beside it (analytics, the full-screen key) wake once however often their scene is entered.
// Put it first on the object: the components after it then never wake on a later entry.
#pragma once
#include <string>

#include "engine/core/World.h"

class OncePerRun : public vz::Component {
 public:
  std::string key;  // objects sharing a key share the once; "" is the object's name

  void Awake() override;
  // True once key has woken in this run.
  static bool Seen(const std::string& key);
};
