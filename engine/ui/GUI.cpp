// The immediate-mode pass: drawing into the interface system's batch and answering button presses.
#include "engine/ui/GUI.h"

#include <functional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Draw2D.h"

namespace vz::ui {

namespace {

// Draws controls the moment they are called and decides clicks from one shared state. BeginPass
// stores the drawing target and pointer and resets skin, colour and enabled; the control calls
// follow, and EndPass clears the target, after which drawing calls are ignored. Only the pressed
// button's id and the covered rectangles outlive a pass: the id lets a press in one pass become a
// click in a later one, and the rectangles answer Covers.
struct State {
  Draw2D* d = nullptr;
  GUI::PointerState ptr;
  Vec2 offset{0, 0};
  uint64_t active = 0;  // the button holding the current press
  std::vector<Rect> covers, lastCovers;
};
State& S() {
  static State s;
  return s;
}

bool Ready(const char* what) {
  if (S().d) return true;
  LogOnce(Str("ui.gui.outside.", what), "GUI.", what, " called outside the immediate-mode pass; ignored");
  return false;
}

// Turns a control's rectangle into the pass's coordinates: inside a window at (100, 50), a control
// at (10, 40) lands at (110, 90).
Rect Placed(const Rect& r) { return {r.x + S().offset.x, r.y + S().offset.y, r.w, r.h}; }

// Buttons have no object behind them, so text and placed rectangle identify them between passes. A
// button whose text or position changes during a press gets a new id and loses the click.
uint64_t IdOf(std::string_view text, const Rect& r) {
  uint64_t h = std::hash<std::string_view>()(text);
  auto mix = [&](float v) { h = (h ^ std::hash<float>()(v)) * 1099511628211ull; };
  mix(r.x);
  mix(r.y);
  mix(r.w);
  mix(r.h);
  // Keeps the id non-zero, because 0 in State::active means no button is pressed.
  return h | 1;
}

Color Tint(Color c) {
  const Color& g = GUI::color;
  return {c.r * g.r, c.g * g.g, c.b * g.b, c.a * g.a};
}

void Background(const Rect& r, const GUIStyle& st, bool pressed) {
  Draw2D& d = *S().d;
  Color bg = st.backgroundColor;
  if (pressed) {
    // Without a pressed colour of its own, the background gets 30% darker and a little more
    // opaque: red 0.18 becomes 0.126, and alpha 0.9 becomes 1.
    bg = st.pressedBackgroundColor.a > 0 ? st.pressedBackgroundColor
                                         : Color{bg.r * 0.7f, bg.g * 0.7f, bg.b * 0.7f, std::min(1.0f, bg.a + 0.1f)};
  }
  if (!st.background.empty()) {
    const Sprite* s = d.pictures().Find(st.background);
    if (!s) LogOnce(Str("ui.gui.bg.", st.background), "GUI style: no picture named \"", st.background, "\"");
    // A fully transparent background colour would hide the picture, so white takes its place and
    // only GUI::color tints it.
    Color tint = bg.a > 0 ? bg : Color::White();
    if (s && s->sliced()) d.ImageSliced(r, s, Tint(tint));
    else d.Image(r, s, Tint(tint));
  } else if (bg.a > 0) {
    d.RoundRect(r, st.cornerRadius, Tint(bg));
  }
}

void Caption(const Rect& r, std::string_view text, const GUIStyle& st, float alphaMul = 1) {
  if (text.empty()) return;
  TextStyle ts;
  // CalcSize uses the same fallback of 18; the two must agree or measured text will not fit its
  // rectangle.
  ts.size = st.fontSize > 0 ? float(st.fontSize) : 18.0f;
  ts.color = Tint(st.textColor);
  ts.color.a *= alphaMul;
  ts.anchor = st.alignment;
  ts.wrap = st.wordWrap;
  ts.bold = st.bold;
  S().d->Text(r.Inset(st.padding), text, ts);
}

const GUISkin& Skin() { return GUI::skin ? *GUI::skin : GUISkin::Default(); }

}  // namespace

// Styles and skins are fields of components (a status panel's text style, an overlay's skin).
VZ_REFLECT_NAMED(GUIStyle, "GUIStyle") {
  VZ_FIELD(fontSize);
  VZ_FIELD(textColor);
  VZ_FIELD(alignment);
  VZ_FIELD(wordWrap);
  VZ_FIELD(bold);
  VZ_FIELD(background);
  VZ_FIELD(backgroundColor);
  VZ_FIELD(pressedBackgroundColor);
  VZ_FIELD(cornerRadius);
  VZ_FIELD(padding);
}

VZ_REFLECT_NAMED(GUISkin, "GUISkin") {
  VZ_FIELD(label);
  VZ_FIELD(box);
  VZ_FIELD(button);
  VZ_FIELD(window);
}

const GUISkin& GUISkin::Default() {
  static const GUISkin skin = [] {
    GUISkin s;
    s.label.fontSize = 18;
    s.label.padding = 2;
    s.box.backgroundColor = {0.07f, 0.08f, 0.12f, 0.72f};
    s.box.cornerRadius = 8;
    s.box.alignment = TextAnchor::UpperCenter;
    s.box.padding = 6;
    s.button.backgroundColor = {0.18f, 0.22f, 0.32f, 0.9f};
    s.button.cornerRadius = 8;
    s.button.alignment = TextAnchor::MiddleCenter;
    s.button.fontSize = 18;
    // Copies the finished box style, so windows inherit its upper-centre alignment and padding;
    // box has to be filled in first.
    s.window = s.box;
    s.window.backgroundColor = {0.07f, 0.08f, 0.12f, 0.85f};
    s.window.cornerRadius = 12;
    s.window.bold = true;
    s.window.fontSize = 20;
    return s;
  }();
  return skin;
}

bool GUI::inPass() { return S().d != nullptr; }

// Labels are not added to covers, so Covers does not report a point that lies only on a label.
void GUI::Label(const Rect& r, std::string_view text, const GUIStyle* style) {
  if (!Ready("Label")) return;
  const GUIStyle& st = style ? *style : Skin().label;
  Rect a = Placed(r);
  Background(a, st, false);
  Caption(a, text, st);
}

void GUI::Box(const Rect& r, std::string_view text, const GUIStyle* style) {
  if (!Ready("Box")) return;
  const GUIStyle& st = style ? *style : Skin().box;
  Rect a = Placed(r);
  Background(a, st, false);
  Caption(a, text, st);
  S().covers.push_back(a);
}

// A disabled button cannot click and draws its caption fainter, but it still counts as covered.
bool GUI::Button(const Rect& r, std::string_view text, const GUIStyle* style) {
  if (!Ready("Button")) return false;
  State& s = S();
  const GUIStyle& st = style ? *style : Skin().button;
  Rect a = Placed(r);
  uint64_t id = IdOf(text, a);
  bool clicked = false;
  if (enabled) {
    // The press is handled before the release, so a tap that starts and ends between two passes
    // still clicks. Both points must lie inside; sliding off before letting go cancels the click.
    if (s.ptr.pressed && a.Contains(s.ptr.pressAt)) s.active = id;
    if (s.ptr.released && s.active == id && a.Contains(s.ptr.releaseAt)) clicked = true;
  }
  // Looks pressed only while the pointer is over it, though active survives sliding off and back.
  bool down = enabled && s.active == id && s.ptr.held && a.Contains(s.ptr.position);
  Background(a, st, down);
  Caption(a, text, st, enabled ? 1.0f : 0.45f);
  s.covers.push_back(a);
  return clicked;
}

void GUI::DrawTexture(const Rect& r, std::string_view picture, bool stretch) {
  if (!Ready("DrawTexture")) return;
  Draw2D& d = *S().d;
  const Sprite* s = d.pictures().Find(picture);
  if (!s) {
    LogOnce(Str("ui.gui.tex.", picture), "GUI.DrawTexture: no picture named \"", picture, "\"");
    return;
  }
  Rect a = Placed(r);
  // Keeps the picture's proportions by shrinking one side and centring: a 200 x 100 picture in a
  // 100 x 100 rectangle has want = 2, so the height becomes 50 and y moves down by 25.
  if (!stretch && s->h > 0 && a.h > 0) {
    float want = float(s->w) / s->h;
    if (a.w / a.h > want) {
      float w = a.h * want;
      a.x += (a.w - w) / 2;
      a.w = w;
    } else {
      float h = a.w / want;
      a.y += (a.h - h) / 2;
      a.h = h;
    }
  }
  d.Image(a, s, Tint(Color::White()));
}

void GUI::DrawTexture(const Rect& r, uint32_t tex, int tw, int th, bool stretch) {
  if (!Ready("DrawTexture")) return;
  Rect a = Placed(r);
  // tw and th serve only to find the proportions; if either is 0 the texture fills the rectangle.
  if (!stretch && tw > 0 && th > 0 && a.h > 0) {
    float want = float(tw) / th;
    if (a.w / a.h > want) {
      float w = a.h * want;
      a.x += (a.w - w) / 2;
      a.w = w;
    } else {
      float h = a.w / want;
      a.y += (a.h - h) / 2;
      a.h = h;
    }
  }
  S().d->Texture(a, tex, Tint(Color::White()));
}

// Returns the rectangle as given; nothing here moves a window.
Rect GUI::Window(int id, const Rect& r, const std::function<void(int)>& contents, std::string_view title, const GUIStyle* style) {
  if (!Ready("Window")) return r;
  const GUIStyle& st = style ? *style : Skin().window;
  Rect a = Placed(r);
  Background(a, st, false);
  Caption({a.x, a.y, a.w, 36}, title, st);
  S().covers.push_back(a);
  if (contents) {
    Vec2 saved = S().offset;
    // Replaces the offset rather than adding to it, since a already includes the outer one;
    // restoring it afterwards lets windows nest. The origin is the window's own corner, so
    // contents at y = 0 share the title's band.
    S().offset = {a.x, a.y};
    S().d->PushClip(a);
    contents(id);
    S().d->PopClip();
    S().offset = saved;
  }
  return r;
}

// Works outside a pass as well. No width is passed, so word wrap is not accounted for.
Vec2 GUI::CalcSize(std::string_view text, const GUIStyle* style) {
  const GUIStyle& st = style ? *style : Skin().label;
  float size = st.fontSize > 0 ? float(st.fontSize) : 18.0f;
  Vec2 m = MeasureText(FontSet::Shared(), text, size, st.bold);
  return {m.x + 2 * st.padding, m.y + 2 * st.padding};
}

// Keeps only the address of d, which must stay alive until EndPass. The active button is left
// alone because a press can span many passes.
void GUI::BeginPass(Draw2D& d, const PointerState& pointer) {
  State& s = S();
  s.d = &d;
  s.ptr = pointer;
  s.offset = {0, 0};
  s.covers.clear();
  skin = nullptr;
  color = Color::White();
  enabled = true;
}

void GUI::EndPass() {
  State& s = S();
  // Cleared only after all buttons have had the chance to see the release. This also frees a press
  // whose button was no longer drawn.
  if (s.ptr.released || !s.ptr.held) s.active = 0;  // a press ends with its release
  s.lastCovers.swap(s.covers);
  s.d = nullptr;
}

// Answers from the last finished pass, so it can be asked before the next one has drawn anything.
bool GUI::Covers(Vec2 p) {
  for (const Rect& r : S().lastCovers)
    if (r.Contains(p)) return true;
  return false;
}

// Also abandons a pass in progress: drawing calls are ignored until the next BeginPass.
void GUI::ResetState() {
  State& s = S();
  s.d = nullptr;
  s.active = 0;
  s.covers.clear();
  s.lastCovers.clear();
  s.offset = {0, 0};
  skin = nullptr;
  color = Color::White();
  enabled = true;
}

}  // namespace vz::ui
