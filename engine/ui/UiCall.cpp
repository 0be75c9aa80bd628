// Invoking content-set interface calls through the type registry.
#include "engine/ui/UiCall.h"

#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"

namespace vz::ui {

// Runs or checks lists of calls whose target, component and operation are named by data. Problem
// decides for both InvokeCalls and CheckCalls: its text is the reason for refusal, and an empty
// string lets the call through. InvokeCalls then switches the target object itself, or finds the
// component and operation through the registry and passes the one argument that ArgFor picks by
// the operation's kind.
VZ_REFLECT_NAMED(UiCall, "UiCall") {
  VZ_FIELD(target);
  VZ_FIELD(component);
  VZ_FIELD(operation);
  // The arguments are registered without the Arg ending, so reflection knows them by these shorter
  // names.
  t.Field("int", &UiCall::intArg);
  t.Field("float", &UiCall::floatArg);
  t.Field("string", &UiCall::stringArg);
  t.Field("bool", &UiCall::boolArg);
  t.Field("object", &UiCall::objectArg);
  t.Field("vector", &UiCall::vectorArg);
}

namespace {

std::string Where(const GameObject* owner, std::string_view list, size_t i) {
  return Str(owner ? owner->transform()->Path() : std::string("?"), " ", list, "[", i, "]");
}

bool IsObjectCall(const UiCall& c) { return c.component == "GameObject"; }

// Why the call cannot run, or "".
std::string Problem(const UiCall& c) {
  if (!c.target) return c.target.IsSet() ? "its target object is gone" : "no target object";
  // Settled before the registry lookups below, since "GameObject" stands for the target itself and
  // SetActive is its one operation here.
  if (IsObjectCall(c)) return c.operation == "SetActive" ? "" : Str("GameObject has no operation \"", c.operation, "\"");
  const TypeInfo* type = TypeRegistry::Find(c.component);
  if (!type) return Str("no component type \"", c.component, "\"");
  if (!type->FindOp(c.operation)) return Str(c.component, " has no operation \"", c.operation, "\"");
  if (!c.target->GetComponent(*type)) return Str(c.target->transform()->Path(), " has no ", c.component);
  return "";
}

Arg ArgFor(const UiCall& c, ArgKind kind) {
  switch (kind) {
    case ArgKind::Int:
      return Arg::Int(c.intArg);
    case ArgKind::Float:
      return Arg::Float(c.floatArg);
    case ArgKind::String:
      return Arg::String(c.stringArg);
    case ArgKind::Bool:
      return Arg::Bool(c.boolArg);
    case ArgKind::Object:
      return Arg::Object(c.objectArg.get());
    case ArgKind::Vector:
      return Arg::Vector(c.vectorArg);
    default:
      return Arg::None();
  }
}

}  // namespace

int InvokeCalls(const std::vector<UiCall>& calls, const GameObject* owner, std::string_view listName) {
  // A call may change the list (or destroy its owner): run from a copy.
  const std::vector<UiCall> list = calls;
  int ran = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    const UiCall& c = list[i];
    // Tested right before each call, not once for the whole list, because an earlier call may have
    // destroyed this one's target.
    std::string why = Problem(c);
    if (!why.empty()) {
      LogWarning(Where(owner, listName, i), ": skipped, ", why);
      continue;
    }
    if (IsObjectCall(c)) {
      c.target->SetActive(c.boolArg);
    } else {
      // Problem has just made the same type and component lookups with success, so the results are
      // used without a null test.
      Component* comp = c.target->GetComponent(*TypeRegistry::Find(c.component));
      const OpInfo* op = comp->type().FindOp(c.operation);
      op->call(comp, ArgFor(c, op->arg));
    }
    ++ran;
  }
  return ran;
}

int CheckCalls(const std::vector<UiCall>& calls, const GameObject* owner, std::string_view listName) {
  int bad = 0;
  for (size_t i = 0; i < calls.size(); ++i) {
    std::string why = Problem(calls[i]);
    if (why.empty()) continue;
    LogError(Where(owner, listName, i), ": ", why);
    ++bad;
  }
  return bad;
}

}  // namespace vz::ui
