// The content loader: scene and template files (JSON) built into the world, checked against the type registry.
//
// The file format is described in content/README.md. A scene NAME is content/scenes/NAME.json (found
// through the resource store's search paths); a template NAME is content/templates/NAME.json.
//
// A load is all or nothing: every problem is collected (file, location inside it, what was expected),
// logged, and nothing of the scene is left in the world.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/World.h"
#include "engine/reflect/Codec.h"

namespace vz::content {

// What a load did: ok, or every problem found ("MainScene.json: objects[12].components[0].fields.speed:
// expected a number, got \"fast\"").
struct LoadResult {
  bool ok = true;
  std::vector<std::string> errors;
  size_t objects = 0;  // scene objects created
  // Every error, one per line.
  std::string Message() const;
  explicit operator bool() const { return ok; }
};

// Builds scenes/NAME.json (with its includes) into the world, added to what is there. On failure
// nothing is created and the errors are logged.
LoadResult LoadScene(World& world, const std::string& name);
// LoadScene for a scene of the world's list: a scene whose file is not made yet fails with its reason
// in the result, and the log gets one plain line the first time instead of an error each time.
LoadResult LoadListedScene(World& world, const std::string& name);
// The same from a file path, or from JSON text; `label` names the file in errors, and includes are
// found relative to `includeBase` under scenes/.
LoadResult LoadSceneFile(World& world, const std::string& path, const std::string& label);
LoadResult LoadSceneText(World& world, std::string_view text, const std::string& label, const std::string& includeBase = "");

// The template object of that name (content/templates/NAME.json) in the current world, built once per
// world and never woken: copy it with Instantiate. nullptr when missing or bad (logged, or in *error).
GameObject* Template(const std::string& name, std::string* error = nullptr);

// The scene's objects (survivors excluded) in the scene file format, each value only where it differs
// from the code's default. Template instances are written out in full.
Json SaveScene(const World& world);
Json SaveObject(const GameObject& object);

// Makes LoadScene of the world build content/scenes/NAME.json, and registers the store's "scene" and
// "template" kinds.
void Install(World& world);

// Where content is looked for: $VZ_CONTENT_PATH (folders separated by ':') when set, else the
// repository's content folder and the build's generated content folder.
std::vector<std::string> DefaultSearchPaths();

// Parses JSON text (comments allowed); on failure the error names the line and column.
bool ParseJson(std::string_view text, const std::string& label, Json& out, std::string& error);

}  // namespace vz::content
