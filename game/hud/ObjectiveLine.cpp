// The objective line: follows the mission's target counts each frame and hides with nothing to go.
#include "game/hud/ObjectiveLine.h"

#include <algorithm>

#include "engine/reflect/Reflect.h"
#include "game/base/MissionEvents.h"

std::string ObjectiveLine::Compose(const std::vector<std::string>& names, const std::vector<int>& left) const {
  std::string out;
  size_t n = std::min(names.size(), left.size()), going = 0;
  for (size_t i = 0; i < n; ++i) going += left[i] > 0 && !names[i].empty();
  for (size_t i = 0; i < n; ++i) {
    if (left[i] <= 0 || names[i].empty()) continue;
    std::string form = names[i] + ": {n} left";
    for (const ObjectiveText& l : lines)
      if (l.target == names[i]) form = going > 1 && !l.brief.empty() ? l.brief : l.text;
    if (size_t at = form.find("{n}"); at != std::string::npos) form.replace(at, 3, std::to_string(left[i]));
    if (!out.empty()) out += separator;
    out += form;
  }
  return out;
}

void ObjectiveLine::Show(const std::string& line) {
  bool on = !line.empty();
  if (on && line != shown && text) text->text = line;
  shown = line;
  if (vz::GameObject* p = panel.get(); p && p->activeSelf() != on) p->SetActive(on);
}

void ObjectiveLine::Update() {
  MissionEvents* flow = MissionEvents::Find();
  // Only while a mission is in play: not in the briefing, the tutorial, the celebration or free roam.
  if (!flow || !flow->MissionInPlay() || !flow->TargetsLeft(names_, left_)) {
    Show("");
    return;
  }
  Show(Compose(names_, left_));
}

void ObjectiveLine::OnDisable() {
  shown.clear();
  if (vz::GameObject* p = panel.get(); p && p != gameObject()) p->SetActive(false);
}

VZ_REFLECT(ObjectiveText) {
  VZ_FIELD(target);
  VZ_FIELD(text);
  VZ_FIELD(brief);
}

VZ_REFLECT(ObjectiveLine) {
  VZ_FIELD(panel);
  VZ_FIELD(text);
  VZ_FIELD(lines);
  VZ_FIELD(separator);
  VZ_FIELD(shown);
}
