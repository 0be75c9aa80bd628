// The skill window: levels told by the status record, skills opened, an announcement and a list.
#include "engine/kits/SkillWindowC.h"

#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/GUI.h"

namespace vz {

// Keeps the names opened by the last level change with a countdown: LevelUp fills the names and
// starts it, Update runs it down, and OnGUI draws the announcement while both last, even with the
// window closed. The window compares each unlock level with the current level as it draws.
void SkillWindowC::LevelUp(int newLevel) {
  lastOpened_.clear();
  // This must run before level is raised, since it needs the old value: going from 2 to 5 names
  // skills at 3, 4 and 5.
  for (const SkillEntry& s : skills)
    if (s.unlockLevel > level && s.unlockLevel <= newLevel) lastOpened_.push_back(s.name);
  // A lower or equal number leaves level alone, yet the names were already cleared, which ends a
  // running announcement.
  if (newLevel > level) level = newLevel;
  if (!lastOpened_.empty()) announceLeft_ = announceTime;
}

bool SkillWindowC::Unlocked(int index) const {
  return index >= 0 && index < int(skills.size()) && skills[size_t(index)].unlockLevel <= level;
}

void SkillWindowC::Update() {
  // Unscaled time lets the announcement run out even while game time is stopped.
  if (announceLeft_ > 0) announceLeft_ -= Time::unscaledDeltaTime;
}

namespace {
// Layout is on the 1920x1080 reference; the pass draws in window pixels.
ui::Rect At(float x, float y, float w, float h) {
  // At 1280x720 both factors are 2/3, so x 660 lands on 440.
  float sx = float(platform::ScreenWidth()) / 1920.0f, sy = float(platform::ScreenHeight()) / 1080.0f;
  if (!(sx > 0) || !(sy > 0)) sx = sy = 1;
  return {x * sx, y * sy, w * sx, h * sy};
}
}  // namespace

void SkillWindowC::OnGUI() {
  static ui::GUIStyle title = [] {
    ui::GUIStyle s;
    s.fontSize = 30;
    s.bold = true;
    s.alignment = ui::TextAnchor::MiddleCenter;
    s.backgroundColor = Color(0.1f, 0.1f, 0.15f, 0.7f);
    s.cornerRadius = 12;
    return s;
  }();
  if (announceLeft_ > 0 && !lastOpened_.empty()) {
    std::string text = "New skill: " + lastOpened_.front();
    for (size_t i = 1; i < lastOpened_.size(); ++i) text += ", " + lastOpened_[i];
    ui::GUI::Box(At(660, 160, 600, 70), text, &title);
  }
  if (!showWindow) return;
  static ui::GUIStyle row = [] {
    ui::GUIStyle s;
    s.fontSize = 24;
    s.alignment = ui::TextAnchor::MiddleLeft;
    return s;
  }();
  float h = 90.0f + 48.0f * float(skills.size());
  ui::GUI::Box(At(560, 240, 800, h), "Skills - level " + std::to_string(level), &title);
  for (size_t i = 0; i < skills.size(); ++i) {
    const SkillEntry& s = skills[i];
    bool open = s.unlockLevel <= level;
    // The static style is shared by the rows, so each one sets its colour again.
    row.textColor = open ? Color::White() : Color(0.6f, 0.6f, 0.6f, 1);
    std::string line = s.name + (open ? "" : "  (level " + std::to_string(s.unlockLevel) + ")");
    if (open && !s.description.empty()) line += "  -  " + s.description;
    ui::GUI::Label(At(590, 320 + 48.0f * float(i), 740, 44), line, &row);
  }
}

VZ_REFLECT(SkillEntry) {
  VZ_FIELD(name);
  VZ_FIELD(description);
  VZ_FIELD(unlockLevel);
}

VZ_REFLECT(SkillWindowC) {
  VZ_FIELD(skills);
  VZ_FIELD(level);
  VZ_FIELD(showWindow);
  VZ_FIELD(announceTime);
  t.Op("LevelUp", &SkillWindowC::LevelUp);
  t.Op("Toggle", &SkillWindowC::Toggle);
}

}  // namespace vz
