// Renders the picture atlas and a sample HUD to PNG files, to look at the interface's pictures.
//   ui_sheet [out-dir] [w] [h]   writes icons.png (every picture, named), hud.png (drawn with Draw2D)
//   widgets.png (the same kind of HUD built from canvas components, one button held down) and
//   text.png (text at sizes from 10 to 72 px)
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/gl/GL.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Draw2D.h"
#include "engine/ui/GUI.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toast.h"
#include "engine/ui/UI.h"
#include "engine/reflect/Reflect.h"
#include "tests/engine/ui/GLTestContext.h"
#include "tests/engine/ui/PngWrite.h"

using namespace vz;
using namespace vz::ui;

namespace {

void Pic(Draw2D& d, const char* name, Rect r, Color c = Color::White()) { d.Image(r, name, c); }

// Lays the pictures out in a grid, left to right and then down. At 1200 x 1050 that is 8 columns
// by 7 rows, room for 56 pictures; further ones would fall below the target. W must be at least
// one cell wide, because cols is used as a divisor.
void IconSheet(Draw2D& d, int W, int H) {
  const Pictures& pics = d.pictures();
  d.GradientRect({0, 0, float(W), float(H)}, {0.32f, 0.55f, 0.72f}, {0.55f, 0.72f, 0.62f});
  const int cell = 150, cols = W / cell;
  int i = 0;
  TextStyle label;
  label.size = 15;
  label.anchor = TextAnchor::LowerCenter;
  label.outline = 2;
  for (const std::string& name : pics.Names()) {
    float x = float((i % cols) * cell), y = float((i / cols) * cell);
    Rect tile{x + 4, y + 4, cell - 8.0f, cell - 8.0f};
    // Adding the row to the index gives a checkerboard when the column count is even: with 8
    // columns tile 0 gives 0 and tile 8 below it gives 1 + 8 = 9. An odd count would turn it into
    // vertical stripes.
    d.RoundRect(tile, 14, (i / cols + i) % 2 ? Color{1, 1, 1, 0.18f} : Color{0, 0, 0, 0.18f});
    // The result is used without a null check because the name comes from the same atlas's own
    // list.
    const Sprite* s = pics.Find(name);
    Rect pic{x + 20, y + 12, 110, 110};
    // Sliced pictures get a wide 126 x 70 rectangle instead of the square one, so that the
    // stretched middle and the unstretched corners can both be seen.
    if (s->sliced()) d.ImageSliced({x + 12, y + 30, 126, 70}, s, {0.3f, 0.6f, 1.0f, 1});
    else if (name == "white" || name == "circle" || name == "glow") d.Image(pic, s, {1, 0.8f, 0.3f, 1});
    else d.Image(pic, s);
    // The text box ends 6 pixels above the cell's bottom and the label is anchored low, which puts
    // the name at the foot of the tile.
    d.Text({x, y, float(cell), cell - 6.0f}, name, label);
    ++i;
  }
}

// Everything is sized by k, the height relative to 1080, so shapes keep their proportions at other
// aspect ratios. At 1280 x 720 k is 2/3 and the 300 wide coin panel becomes 200 pixels. Drawing
// order is stacking order, so each background comes before what sits on it.
void Hud(Draw2D& d, int W, int H) {
  const float k = H / 1080.0f;
  d.GradientRect({0, 0, float(W), float(H)}, {0.45f, 0.7f, 0.95f}, {0.85f, 0.9f, 0.95f});
  d.FillRect({0, H * 0.62f, float(W), H * 0.38f}, {0.55f, 0.57f, 0.6f, 1});
  // Each block's top moves down by the same amount as its height shrinks, so all of them end at
  // 0.25 H + 0.37 H = 0.62 H, where the ground rectangle begins.
  for (int b = 0; b < 7; ++b)
    d.FillRect({60.0f * k + b * 270 * k, H * 0.25f + (b % 3) * 40 * k, 200 * k, H * 0.37f - (b % 3) * 40 * k},
               Color{0.95f - b * 0.03f, 0.75f + (b % 2) * 0.1f, 0.6f + (b % 3) * 0.08f, 1});
  // coins, upper left
  d.RoundRect({30 * k, 30 * k, 300 * k, 90 * k}, 45 * k, {0, 0, 0, 0.45f});
  Pic(d, "coin", {36 * k, 36 * k, 78 * k, 78 * k});
  TextStyle coins;
  coins.size = 48 * k;
  coins.bold = true;
  coins.anchor = TextAnchor::MiddleLeft;
  d.Text({126 * k, 30 * k, 200 * k, 90 * k}, "12,500", coins);
  // health bar
  d.RoundRect({30 * k, 140 * k, 420 * k, 36 * k}, 18 * k, {0, 0, 0, 0.45f});
  ImageFill hp{FillMethod::Horizontal, 0.7f, 0, true};
  // The clip has to be popped before the heart is drawn: the heart starts at 18 k, left of the
  // clip's edge at 36 k, and would be cut.
  d.PushClip({36 * k, 146 * k, 408 * k, 24 * k});
  d.Image({36 * k, 146 * k, 408 * k, 24 * k}, "white", {0.9f, 0.2f, 0.25f, 1}, &hp);
  d.PopClip();
  Pic(d, "heart", {18 * k, 128 * k, 60 * k, 60 * k});
  // minimap, upper right
  float m = 0.175f * W;
  // The map is a square sized from the width, and its right edge lands at W - 0.015 H. At 1280 x
  // 720 m is 224, x is 1045.2 and the right edge is 1269.2.
  Rect map{0.825f * W - 0.015f * H, 0.13f * H, m, m};
  // The disc's radius is a little under half the frame, and the frame is drawn after it, so the
  // frame's ring covers the disc's edge.
  d.Circle(map.center(), m * 0.46f, {0.5f, 0.75f, 0.5f, 1});
  Pic(d, "minimap_frame", map);
  Pic(d, "button_circle", {map.x + 0.825f * m - 10, map.y + 0.65f * m, 0.15f * m, 0.15f * m}, {0.3f, 0.6f, 1, 1});
  Pic(d, "plus", {map.x + 0.825f * m - 10 + 0.03f * m, map.y + 0.68f * m, 0.09f * m, 0.09f * m});
  // objective panel
  d.RoundRect({30 * k, 220 * k, 470 * k, 150 * k}, 22 * k, {0.05f, 0.07f, 0.12f, 0.55f});
  Pic(d, "skull", {50 * k, 240 * k, 64 * k, 64 * k});
  TextStyle obj;
  obj.size = 30 * k;
  obj.outline = 2;
  d.Text({130 * k, 242 * k, 350 * k, 60 * k}, "Defeat the Red gang  x 4", obj);
  Pic(d, "car_target", {50 * k, 300 * k, 64 * k, 64 * k});
  d.Text({130 * k, 312 * k, 350 * k, 60 * k}, "Park the car", obj);
  // joystick, left
  Pic(d, "joystick_base", {90 * k, H - 430 * k, 340 * k, 340 * k});
  Pic(d, "joystick_knob", {200 * k, H - 320 * k, 120 * k, 120 * k});
  // buttons, right
  struct B {
    const char* icon;
    float x, y, r;
    Color c;
  };
  // Positions and radii are given for a 1920 x 1080 screen and converted in the loop.
  const B buttons[] = {{"attack", 1700, 800, 110, {1, 0.35f, 0.3f, 1}}, {"jump", 1500, 900, 80, {0.3f, 0.65f, 1, 1}},
                       {"special", 1520, 690, 80, {1, 0.75f, 0.2f, 1}}, {"roll", 1730, 580, 70, {0.5f, 0.85f, 0.4f, 1}},
                       {"rope", 1330, 900, 70, {0.75f, 0.55f, 1, 1}},   {"car", 1360, 750, 64, {0.4f, 0.85f, 0.9f, 1}}};
  for (const B& b : buttons) {
    // The x position follows the width but the radius follows the height alone, so buttons spread
    // out on a wide screen and stay round. At 1280 x 720 "attack" lands at about (1133, 533) with
    // radius 73.
    float cx = b.x * W / 1920.0f, cy = b.y * k, r = b.r * k;
    Pic(d, "button_circle", {cx - r, cy - r, 2 * r, 2 * r}, b.c);
    // The icon is a square of 1.24 r, centred across the button and raised by 0.04 r.
    Pic(d, b.icon, {cx - r * 0.62f, cy - r * 0.66f, r * 1.24f, r * 1.24f});
  }
  Pic(d, "button_circle", {W - 1500 * k, 30 * k, 90 * k, 90 * k}, {0.3f, 0.3f, 0.4f, 1});
  Pic(d, "pause", {W - 1485 * k, 45 * k, 60 * k, 60 * k});
  // the mission box
  Rect box{W * 0.5f - 330 * k, H * 0.5f - 200 * k, 660 * k, 300 * k};
  d.RoundRect(box, 28 * k, {0.07f, 0.09f, 0.15f, 0.85f});
  d.StrokeRect(box, 3 * k, {1, 1, 1, 0.35f}, 28 * k);
  TextStyle title;
  title.size = 46 * k;
  title.bold = true;
  title.anchor = TextAnchor::UpperCenter;
  title.color = {1, 0.85f, 0.3f, 1};
  d.Text({box.x, box.y + 24 * k, box.w, 60 * k}, "MISSION 3", title);
  TextStyle body;
  body.size = 30 * k;
  body.anchor = TextAnchor::UpperCenter;
  d.Text({box.x + 40 * k, box.y + 96 * k, box.w - 80 * k, 120 * k},
         "The gang has taken over the harbour. Clear them out and bring the stolen car back.", body);
  // Stars are 70 k wide at steps of 80 k, which leaves a gap of 10 k; the third shows the empty
  // picture.
  for (int s = 0; s < 3; ++s)
    Pic(d, s < 2 ? "star" : "star_empty", {box.center().x - 120 * k + s * 80 * k, box.yMax() - 90 * k, 70 * k, 70 * k});
  ImageFill radial{FillMethod::Radial360, 0.62f, 2, true};
  d.Image({W * 0.5f + 380 * k, H * 0.5f - 200 * k, 110 * k, 110 * k}, "button_circle", {0.2f, 0.9f, 0.4f, 0.9f}, &radial);
  TextStyle shadow;
  shadow.size = 64 * k;
  shadow.bold = true;
  shadow.anchor = TextAnchor::UpperCenter;
  shadow.shadowOffset = {4 * k, 4 * k};
  shadow.outline = 4 * k;
  shadow.color = {1, 1, 1, 1};
  shadow.outlineColor = {0.8f, 0.2f, 0.1f, 1};
  d.Text({0, H * 0.08f, float(W), 100 * k}, "GAME OVER", shadow);
  // Drawn last so that it lies over the rest. It shows the message main put into the shared toast
  // before calling this scene.
  Toast::Shared().Draw(d);
}

// An immediate-mode overlay like the shooter controls' pause screen.
class PausePanel : public Component {
 public:
  // The rectangles are literal numbers that this code does not scale. The Button result is
  // ignored, so the overlay is there to be looked at and pressing it does nothing.
  void OnGUI() override {
    GUI::Box({20, 560, 260, 140}, "Shooter");
    GUI::Label({36, 600, 220, 30}, "Kills 3   Score 120");
    GUI::Button({36, 640, 228, 44}, "Main menu");
  }
};
VZ_REFLECT(PausePanel) {}

// Position and size are in canvas units with y up, and the default pivot is the centre. Where the
// two anchors differ, size is added to the span between them, so anchors {0,0} to {1,1} with size
// {-8,-8} leave a border of 4 on each side. The parent must not be null.
GameObject* El(GameObject* parent, Vec2 aMin, Vec2 aMax, Vec2 pos, Vec2 size) {
  GameObject* go = GameObject::Create("El", parent->transform());
  auto* rt = go->AddComponent<RectTransform>();
  rt->anchorMin = aMin;
  rt->anchorMax = aMax;
  rt->anchoredPosition = pos;
  rt->sizeDelta = size;
  return go;
}
Image* Img(GameObject* go, const char* sprite, Color c = Color::White(), ImageType t = ImageType::Simple) {
  auto* i = go->AddComponent<Image>();
  i->sprite = sprite;
  i->color = c;
  i->type = t;
  return i;
}

// Builds the HUD from components, runs two frames around a press, then renders and reads back. The
// world is local and goes away on return, so the pixels are returned as a vector of their own.
std::vector<uint8_t> Widgets(test::GLTestContext& ctx, int W, int H) {
  World world;
  UISystem* ui = Install(world);
  ui->SetScreenSize(W, H);
  ui->EnableGL();
  GameObject* canvas = GameObject::Create("HUD");
  canvas->AddComponent<Canvas>();
  GameObject* coins = El(canvas, {0, 1}, {0, 1}, {180, -70}, {300, 90});
  Img(coins, "panel", {0, 0, 0, 0.45f}, ImageType::Sliced);
  Img(El(coins, {0, 0.5f}, {0, 0.5f}, {45, 0}, {78, 78}), "coin");
  // The panel is 300 wide, so this box is 210 wide and centred at 190, covering 85 to 295. The
  // coin ends at 84, just left of the text.
  auto* t = El(coins, {0, 0}, {1, 1}, {40, 0}, {-90, 0})->AddComponent<Text>();
  t->text = "12,500";
  t->fontSize = 48;
  t->bold = true;
  t->alignment = TextAnchor::MiddleLeft;
  GameObject* slider = El(canvas, {0, 1}, {0, 1}, {250, -150}, {420, 34});
  Img(slider, "bar", {0, 0, 0, 0.45f}, ImageType::Sliced);
  auto* s = slider->AddComponent<Slider>();
  GameObject* fill = El(slider, {0, 0}, {1, 1}, {0, 0}, {-8, -8});
  Img(fill, "bar", {0.95f, 0.25f, 0.3f, 1}, ImageType::Sliced);
  s->fillRect = fill->GetComponent<RectTransform>();
  s->value = 0.65f;
  GameObject* map = El(canvas, {1, 1}, {1, 1}, {-200, -220}, {336, 336});
  Img(map, "minimap_frame");
  GameObject* stick = El(canvas, {0, 0}, {0, 0}, {260, 260}, {340, 340});
  Img(stick, "joystick_base");
  GameObject* knob = El(stick, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {120, 120});
  Img(knob, "joystick_knob");
  // The knob is a child of the stick and has to exist before the joystick can be given its
  // rectangle.
  stick->AddComponent<Joystick>()->knob = knob->GetComponent<RectTransform>();
  GameObject* attack = El(canvas, {1, 0}, {1, 0}, {-220, 260}, {220, 220});
  Img(attack, "button_circle", {1, 0.4f, 0.3f, 1});
  attack->AddComponent<Button>();
  Img(El(attack, {0, 0}, {1, 1}, {0, 0}, {-80, -80}), "attack");
  GameObject* jump = El(canvas, {1, 0}, {1, 0}, {-440, 160}, {160, 160});
  Img(jump, "button_circle", {0.3f, 0.65f, 1, 1});
  jump->AddComponent<Button>()->interactable = false;
  Img(El(jump, {0, 0}, {1, 1}, {0, 0}, {-56, -56}), "jump");
  GameObject* box = El(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {660, 280});
  Img(box, "panel", {0.07f, 0.09f, 0.15f, 0.85f}, ImageType::Sliced);
  auto* title = El(box, {0, 1}, {1, 1}, {0, -50}, {0, 60})->AddComponent<Text>();
  title->text = "MISSION 3";
  title->fontSize = 46;
  title->bold = true;
  title->color = {1, 0.85f, 0.3f, 1};
  title->alignment = TextAnchor::MiddleCenter;
  // Inside the 660 x 280 box this gives 580 x 160, from 100 to 260 below the top. That clears the
  // title, which takes 20 to 80.
  auto* body = El(box, {0, 0}, {1, 1}, {0, -40}, {-80, -120})->AddComponent<Text>();
  body->text = "The gang has taken over the harbour. Clear them out and bring the stolen car back.";
  body->alignment = TextAnchor::UpperCenter;
  GameObject::Create("GameUI")->AddComponent<PausePanel>();
  // The first frame computes the layout; before it the attack button would have no screen position
  // to press.
  world.Tick(1.0f / 60);
  ui->Pointer(PointerPhase::Down, 1, attack->GetComponent<RectTransform>()->screenCenter());
  // The second frame lets the press take effect. No release follows, so the button is still held
  // when the picture is drawn.
  world.Tick(1.0f / 60);
  // The target is bound and cleared only after the frames have run, directly before Render, so the
  // read-back holds this drawing alone.
  ctx.BindTarget(W, H);
  glClearColor(0.45f, 0.62f, 0.8f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  ui->Render();
  std::printf("widgets: %d vertices, %d draw calls\n", int(ui->draw().data().vertices.size()), ui->draw().drawCalls());
  return ctx.ReadPixels();
}

// One row for each size, plain on the left half and bold with an outline on the right. Wrapping is
// off so that the large sizes stay on one row.
void TextLadder(Draw2D& d, int W, int H) {
  d.GradientRect({0, 0, float(W), float(H)}, {0.2f, 0.35f, 0.5f}, {0.45f, 0.6f, 0.5f});
  float y = 8;
  for (float size : {10.f, 12.f, 14.f, 16.f, 20.f, 24.f, 32.f, 48.f, 72.f}) {
    TextStyle st;
    st.size = size;
    st.wrap = false;
    d.Text({10, y, float(W) / 2, size * 1.3f}, "Mission 3: Reach the roof  0123456789", st);
    st.bold = true;
    // The outline grows with the text but never drops below one pixel: sizes up to 16 get 1, size
    // 24 gets 1.5 and size 72 gets 4.5.
    st.outline = std::max(1.0f, size / 16);
    st.color = {1, 0.85f, 0.3f, 1};
    d.Text({float(W) / 2 + 10, y, float(W) / 2, size * 1.3f}, "Mission 3: Reach the roof", st);
    // The step stays larger than the 1.3 size box for sizes below 120, so rows do not overlap. The
    // nine steps end at y = 372, inside the 460 high target main asks for.
    y += size * 1.25f + 6;
  }
}

// Binds and clears the target first, then brackets the scene with Begin and End. The pixels and
// the counts are taken after End, when the scene's drawing is finished.
std::vector<uint8_t> Render(test::GLTestContext& ctx, Draw2D& d, int W, int H, void (*scene)(Draw2D&, int, int)) {
  ctx.BindTarget(W, H);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  d.Begin(W, H);
  scene(d, W, H);
  d.End();
  std::printf("%d vertices, %d draw calls\n", int(d.data().vertices.size()), d.drawCalls());
  return ctx.ReadPixels();
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir = argc > 1 ? argv[1] : ".";
  test::GLTestContext ctx;
  if (!ctx.ok()) {
    std::fprintf(stderr, "no GL context: %s\n", ctx.skipReason().c_str());
    return 1;
  }
  // Declared after the context, so it is destroyed before it and its cleanup never outlives GL.
  Draw2D d;
  if (!d.InitGL()) return 1;
  auto icons = Render(ctx, d, 1200, 1050, IconSheet);
  test::WritePng(dir + "/icons.png", 1200, 1050, icons);
  auto ladder = Render(ctx, d, 1400, 460, TextLadder);
  test::WritePng(dir + "/text.png", 1400, 460, ladder);
  Toast::Shared().Show("Rewarded Video Not Loaded! Please Try Again Later");
  // Moves the toast half a second on from its start, so that the HUD picture catches it partway
  // through its time.
  Toast::Shared().Update(0.5f);
  // Width and height fall back separately, so giving only a width keeps the height of 720.
  int W = argc > 2 ? std::atoi(argv[2]) : 1280, H = argc > 3 ? std::atoi(argv[3]) : 720;
  auto hud = Render(ctx, d, W, H, Hud);
  test::WritePng(dir + "/hud.png", W, H, hud);
  // The renderer's GL objects are released while the context is alive. Widgets draws through the
  // interface system's own renderer and does not need this one.
  d.ReleaseGL();
  // The toast is shared by the whole process, so it is emptied before the next stage builds its
  // world.
  Toast::Shared().Clear();
  auto widgets = Widgets(ctx, W, H);
  test::WritePng(dir + "/widgets.png", W, H, widgets);
  return 0;
}
