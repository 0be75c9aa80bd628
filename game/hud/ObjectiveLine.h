// The HUD's objective line: what the running mission still asks, in one line ("Take down the thugs: 3 left").
#pragma once
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Text.h"

// How one target reads: "{n}" in the text becomes the number still to go.
struct ObjectiveText {
  std::string target;  // the mission target's name
  std::string text;    // e.g. "Take down the thugs: {n} left"
  std::string brief;   // the same when other targets share the line, e.g. "Thugs: {n} left"; empty: text
};

class ObjectiveLine : public vz::Component {
 public:
  vz::Ref<vz::GameObject> panel;  // shown while the mission lists a target still to go
  vz::Ref<vz::ui::Text> text;
  std::vector<ObjectiveText> lines;
  std::string separator = "   ";
  std::string shown;  // the line on screen, empty when hidden

  void Update() override;
  void OnDisable() override;

  // The line for these targets and counts: each target still to go, in order (in its brief form when
  // several are); a target without a text of its own reads "<name>: {n} left".
  std::string Compose(const std::vector<std::string>& names, const std::vector<int>& left) const;

 private:
  std::vector<std::string> names_;
  std::vector<int> left_;
  void Show(const std::string& line);
};
