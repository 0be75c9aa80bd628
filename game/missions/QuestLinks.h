// By-name links from the mission components to components whose headers they do not include.
//
// Each link looks the component up through the type registry, so it works as soon as that type is
// registered; until then the call is skipped with one log line (the content is missing).
#pragma once
#include <string>
#include <string_view>

#include "engine/core/World.h"
#include "engine/reflect/Type.h"

namespace questlinks {

// The type when it is registered; logs once (under `why`) and answers nullptr when it is not.
const vz::TypeInfo* Type(std::string_view typeName, std::string_view why);
// The component of that type on the object (its own or a derived type), or nullptr.
vz::Component* On(const vz::GameObject* go, std::string_view typeName);
// The first active, enabled component of that type in the scene, or nullptr.
vz::Component* InScene(std::string_view typeName);
// Calls the operation; false (logged once) when the component is missing or has no such operation.
bool Call(vz::Component* c, std::string_view typeName, std::string_view op, const vz::Arg& arg = {});
// The component's bool, int or object-handle field by name; nullptr when it has none of that kind.
bool* BoolField(vz::Component* c, std::string_view field);
int* IntField(vz::Component* c, std::string_view field);
vz::GameObject* ObjectField(const vz::Component* c, std::string_view field);
// A class-wide field; nullptr (logged once) when the type or the field is not registered.
bool* StaticBool(std::string_view typeName, std::string_view field);
int* StaticInt(std::string_view typeName, std::string_view field);

}  // namespace questlinks
