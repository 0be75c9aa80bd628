// By-name links from the hero's combat components to components whose headers are not theirs to include.
//
// Each lookup goes through the type registry, so a link works as soon as that type is in the build;
// until then the call is skipped with one log line (treated as missing content).
#pragma once
#include <string_view>

#include "engine/core/World.h"
#include "engine/reflect/Type.h"

namespace herolinks {

// The component of that type (or a derived one) on the object, or nullptr.
vz::Component* On(const vz::GameObject* go, std::string_view typeName);
// The first active, enabled component of that type in the scene, or nullptr.
vz::Component* InScene(std::string_view typeName);
// The first component on the object that has the operation, or nullptr.
vz::Component* WithOp(const vz::GameObject* go, std::string_view op);
// Calls the operation; false (logged once under the type and operation) when it cannot.
bool Call(vz::Component* c, std::string_view op, const vz::Arg& arg = {});
// Finds the component on the object and calls the operation on it.
bool CallOn(const vz::GameObject* go, std::string_view typeName, std::string_view op, const vz::Arg& arg = {});
// The object a handle field points at; nullptr when unset or when there is no such handle field.
vz::GameObject* ObjectField(const vz::Component* c, std::string_view field);
// Points a handle field (to an object, a transform or a component) at `target`; false when the
// component has no such field or the target does not fit it.
bool SetObjectField(vz::Component* c, std::string_view field, vz::GameObject* target);
// A bool field by name, or nullptr.
bool* BoolField(vz::Component* c, std::string_view field);
int* IntField(vz::Component* c, std::string_view field);

}  // namespace herolinks
