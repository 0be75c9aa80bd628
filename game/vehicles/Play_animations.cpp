// The clip-button panel.
#include "game/vehicles/Play_animations.h"

#include "engine/anim/Animation.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/GUI.h"

namespace {
// Draws a fixed column of buttons and cross-fades the object's legacy animation to the clip of the
// one pressed.
struct ClipButton {
  const char* label;
  const char* clip;
};
// Left column first, then the right one: 16 buttons from y 50 to 425.
constexpr ClipButton kButtons[] = {
    {"Idle", "idle"},           {"Walk", "walk_loop"}, {"Run", "Run"},     {"Eat", "Eat"},   {"Roar", "Roar"},
    {"Snap", "Snap"},           {"Hit", "hit"},        {"Dodge", "Dodge"}, {"Jump", "Jump"}, {"Look Right", "Look_right"},
    {"Look Left", "Look_left"}, {"Death", "Death"},    {"Talk", "Talk"},   {"Fart", "Fart"}, {"Dance", "Dance"},
    {"Burp", "Burp"},
};
}  // namespace

void Play_animations::OnGUI() {
  auto* anim = GetComponent<vz::Animation>();
  float y = 50;
  for (const ClipButton& b : kButtons) {
    // The button is tested first, so that the panel is drawn even without an Animation; a press
    // then does nothing.
    if (vz::ui::GUI::Button(vz::ui::Rect(50, y, 80, 20), b.label) && anim) anim->CrossFade(b.clip, 0.3f);
    // 20 high plus a gap of 5.
    y += 25;
  }
}

VZ_REFLECT(Play_animations) {}
