// Reads clip text files (format in content/anim/README.md) and keeps clips by name.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Clip.h"
#include "engine/anim/Text.h"

namespace vz::anim {

// Parses clip text; `source` names it in errors ("content/anim/walk.clip:12: ...").
Loaded<Clip> ParseClip(std::string_view text, std::string_view source, const Skeleton& skeleton = Skeleton::Stickman());
Loaded<Clip> LoadClipFile(const std::string& path, const Skeleton& skeleton = Skeleton::Stickman());

// Clips by name, for tools, tests and whoever has no resource store at hand.
class ClipLibrary {
 public:
  void Add(std::shared_ptr<const Clip> clip);
  std::shared_ptr<const Clip> Find(std::string_view name) const;
  // Loads every *.clip file of a folder; a bad file is logged and skipped. Returns how many loaded.
  int LoadDirectory(const std::string& dir, const Skeleton& skeleton = Skeleton::Stickman());
  std::vector<std::string> Names() const;
  size_t size() const { return clips_.size(); }

 private:
  std::map<std::string, std::shared_ptr<const Clip>, std::less<>> clips_;
};

}  // namespace vz::anim
