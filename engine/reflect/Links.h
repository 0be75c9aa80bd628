// By-name links between components whose headers do not know each other.
//
// Each lookup goes through the type registry, so a link works as soon as that type is in the build;
// until then the call is skipped with one log line (treated as missing content).
#pragma once
#include <string_view>

#include "engine/core/World.h"
#include "engine/reflect/Type.h"

namespace vz::links {

// The type when it is registered; logs once (under `why`) and answers nullptr when it is not.
const TypeInfo* Type(std::string_view typeName, std::string_view why);
// The component of that type (its own or a derived type) on the object, or nullptr.
Component* On(const GameObject* go, std::string_view typeName);
// The first active, enabled component of that type in the scene, or nullptr.
Component* InScene(std::string_view typeName);
// The first component on the object that has the operation, or nullptr.
Component* WithOp(const GameObject* go, std::string_view op);
// Calls the operation; false (logged once) when the component is missing or has no such operation
// taking that argument. `wanted` names the missing component's type in that log line.
bool Call(Component* c, std::string_view op, const Arg& arg = {}, std::string_view wanted = {});
// Finds the component on the object and calls the operation on it.
bool CallOn(const GameObject* go, std::string_view typeName, std::string_view op, const Arg& arg = {});
// The object a handle field points at; nullptr when unset or when there is no such handle field.
GameObject* ObjectField(const Component* c, std::string_view field);
// Points a handle field (to an object, a transform or a component) at `target`; false when the
// component has no such field or the target does not fit it.
bool SetObjectField(Component* c, std::string_view field, GameObject* target);
// The component's bool or int field by name; nullptr when it has none of that kind.
bool* BoolField(Component* c, std::string_view field);
int* IntField(Component* c, std::string_view field);
// A class-wide field; nullptr (logged once) when the type or the field is not registered.
bool* StaticBool(std::string_view typeName, std::string_view field);
int* StaticInt(std::string_view typeName, std::string_view field);

}  // namespace vz::links
