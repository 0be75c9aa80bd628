// Calls set in content for interface events: a target object, a component type, an operation by
// name and its argument, invoked through the type registry.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"

namespace vz::ui {

// component "GameObject" with operation "SetActive" switches the target object itself.
struct UiCall {
  Ref<GameObject> target;
  std::string component;
  std::string operation;
  // The argument, read by the kind the operation takes.
  int intArg = 0;
  float floatArg = 0;
  std::string stringArg;
  bool boolArg = false;
  Ref<GameObject> objectArg;
  Vec3 vectorArg{0, 0, 0};
};

// Invokes the calls in order; a missing target, component or operation is logged with the owner's
// path and skipped. Returns how many calls ran.
int InvokeCalls(const std::vector<UiCall>& calls, const GameObject* owner, std::string_view listName);
// Logs every call that cannot run (at wake-up, so content mistakes show at once). Returns the count.
int CheckCalls(const std::vector<UiCall>& calls, const GameObject* owner, std::string_view listName);

}  // namespace vz::ui
