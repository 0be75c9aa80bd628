// Interface frame cost: layout plus draw-list building of a full gameplay HUD, GL left out.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchButton.h"
#include "engine/ui/UI.h"

using namespace vz;
using namespace vz::ui;

namespace {

// Builds a gameplay HUD as a tree of game objects in its own world, then measures what rebuilding
// its draw list costs. The constructor does all the set-up, so the frame benchmark only changes
// one text, calls Build() on the UI system and reads the resulting draw data. Element() makes each
// placed node, and Pic() and Label() hang a picture or a text on it. The coin text must stay the
// first entry of counters, because the frame benchmark rewrites entry 0. Laying out one paragraph
// and constructing Pictures are timed separately, without a Hud.
struct Hud {
  World world;
  UISystem* ui;
  int elements = 0;
  std::vector<Text*> counters;

  // With both anchors at one point, size is the element's own size. With anchors {0, 0} and {1, 1}
  // it is added to the parent's size, so negative values inset: {-90, 0} inside the 300 wide coin
  // panel leaves 210.
  GameObject* Element(const char* name, GameObject* parent, Vec2 aMin, Vec2 aMax, Vec2 pos, Vec2 size) {
    GameObject* go = GameObject::Create(name, parent->transform());
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = aMin;
    rt->anchorMax = aMax;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    // The count leaves out the root "HUD" object, which is created directly and not through here.
    ++elements;
    return go;
  }
  // Returns the image so that the caller can go on to set its type or fill.
  Image* Pic(GameObject* go, const char* sprite, Color c = Color::White()) {
    auto* img = go->AddComponent<Image>();
    img->sprite = sprite;
    img->color = c;
    return img;
  }
  Text* Label(GameObject* go, std::string s, int size, TextAnchor a) {
    auto* t = go->AddComponent<Text>();
    t->text = std::move(s);
    t->fontSize = size;
    t->alignment = a;
    t->outline = 2;
    return t;
  }

  Hud(int w, int h) {
    logsink::SetStderr(false);
    ui = Install(world);
    ui->SetScreenSize(w, h);
    GameObject* canvas = GameObject::Create("HUD");
    canvas->AddComponent<Canvas>();
    // Upper left: coins, health, power, objectives.
    GameObject* coins = Element("Coins", canvas, {0, 1}, {0, 1}, {180, -70}, {300, 90});
    Pic(coins, "panel", {0, 0, 0, 0.45f})->type = ImageType::Sliced;
    Pic(Element("CoinIcon", coins, {0, 0.5f}, {0, 0.5f}, {45, 0}, {78, 78}), "coin");
    counters.push_back(Label(Element("CoinText", coins, {0, 0}, {1, 1}, {40, 0}, {-90, 0}), "12500", 48, TextAnchor::MiddleLeft));
    // The bars sit at y -160, -200 and -240; at 30 high, a step of 40 leaves a gap of 10.
    for (int i = 0; i < 3; ++i) {
      GameObject* bar = Element("Bar", canvas, {0, 1}, {0, 1}, {250, -160.0f - 40 * i}, {420, 30});
      Pic(bar, "bar", {0, 0, 0, 0.45f})->type = ImageType::Sliced;
      // The fill is inset by 8 in each direction, 412 x 22 inside the 420 x 30 bar, and fillAmount
      // then shows 0.7 of that width, about 288.
      Image* fill = Pic(Element("Fill", bar, {0, 0}, {1, 1}, {0, 0}, {-8, -8}), "white", {0.9f, 0.2f, 0.25f, 1});
      fill->type = ImageType::Filled;
      fill->fillMethod = FillMethod::Horizontal;
      fill->fillAmount = 0.7f;
    }
    GameObject* objectives = Element("Objectives", canvas, {0, 1}, {0, 1}, {265, -400}, {470, 220});
    Pic(objectives, "panel", {0.05f, 0.07f, 0.12f, 0.55f})->type = ImageType::Sliced;
    const char* icons[] = {"skull", "car_target", "meat"};
    // Rows are 65 apart and 56 high, at y -40, -105 and -170. The label stretches with the panel's
    // width less 120, so 350 of 470.
    for (int i = 0; i < 3; ++i) {
      Pic(Element("Icon", objectives, {0, 1}, {0, 1}, {45, -40.0f - 65 * i}, {56, 56}), icons[i]);
      counters.push_back(Label(Element("Count", objectives, {0, 1}, {1, 1}, {60, -40.0f - 65 * i}, {-120, 56}),
                               "Defeat the gang x 4", 30, TextAnchor::MiddleLeft));
    }
    // Upper right: minimap frame and zoom, pause, info.
    GameObject* map = Element("Minimap", canvas, {1, 1}, {1, 1}, {-200, -250}, {336, 336});
    Pic(map, "minimap_frame");
    // The disc and its icon are siblings at the same point, not parent and child, so moving one
    // means moving the other too.
    Pic(Element("Plus", map, {0, 0}, {0, 0}, {290, 90}, {50, 50}), "button_circle", {0.3f, 0.6f, 1, 1});
    Pic(Element("PlusIcon", map, {0, 0}, {0, 0}, {290, 90}, {30, 30}), "plus");
    Pic(Element("Minus", map, {0, 0}, {0, 0}, {240, 40}, {50, 50}), "button_circle", {0.3f, 0.6f, 1, 1});
    Pic(Element("MinusIcon", map, {0, 0}, {0, 0}, {240, 40}, {30, 30}), "minus");
    for (const char* icon : {"pause", "info", "sound_on"}) {
      static float x = -450;
      GameObject* b = Element(icon, canvas, {1, 1}, {1, 1}, {x, -70}, {90, 90});
      Pic(b, "button_circle", {0.25f, 0.28f, 0.38f, 1});
      b->AddComponent<Button>();
      Pic(Element("Icon", b, {0, 0}, {1, 1}, {0, 0}, {-30, -30}), icon);
      x -= 110;
    }
    // Lower left: joystick.
    GameObject* stick = Element("Joystick", canvas, {0, 0}, {0, 0}, {260, 260}, {340, 340});
    Pic(stick, "joystick_base");
    auto* j = stick->AddComponent<Joystick>();
    GameObject* knob = Element("Knob", stick, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {120, 120});
    Pic(knob, "joystick_knob");
    // The joystick needs the knob's rect, which Element() has already added, so the lookup finds
    // it.
    j->knob = knob->GetComponent<RectTransform>();
    // Lower right: action buttons with labels.
    struct B {
      const char* icon;
      const char* name;
      Vec2 at;
      float r;
    };
    const B buttons[] = {{"attack", "Fire1", {-220, 280}, 110},   {"jump", "Jump", {-420, 180}, 80},
                         {"special", "Special", {-400, 390}, 80}, {"roll", "Fire2", {-190, 500}, 70},
                         {"rope", "Fire3", {-590, 180}, 70},      {"car", "Fire5", {-560, 330}, 64},
                         {"shoot", "Shoot", {-600, 470}, 64},     {"robot", "Fire4", {-760, 180}, 64}};
    for (const B& b : buttons) {
      // Offsets count from the lower right corner, hence negative x and positive y. r is half the
      // side: "attack" with 110 gives a 220 square, and its icon, inset by 77, is 143.
      GameObject* go = Element(b.name, canvas, {1, 0}, {1, 0}, b.at, {2 * b.r, 2 * b.r});
      Pic(go, "button_circle", {1, 0.4f, 0.3f, 1});
      go->AddComponent<TouchButton>()->buttonName = b.name;
      Pic(Element("Icon", go, {0, 0}, {1, 1}, {0, 0}, {-b.r * 0.7f, -b.r * 0.7f}), b.icon);
    }
    // Centre: a mission banner with a title and a wrapped body, and a timer.
    GameObject* banner = Element("Notifier", canvas, {0.5f, 1}, {0.5f, 1}, {0, -120}, {700, 90});
    Pic(banner, "panel", {0, 0, 0, 0.5f})->type = ImageType::Sliced;
    counters.push_back(Label(Element("Text", banner, {0, 0}, {1, 1}, {0, 0}, {-40, 0}),
                             "Reach the marked roof before the gang does", 32, TextAnchor::MiddleCenter));
    counters.push_back(
        Label(Element("Timer", canvas, {0.5f, 1}, {0.5f, 1}, {0, -200}, {200, 60}), "2:20", 44, TextAnchor::MiddleCenter));
    GameObject* slider = Element("Eat", canvas, {0.5f, 0}, {0.5f, 0}, {0, 140}, {500, 36});
    Pic(slider, "bar", {0, 0, 0, 0.5f})->type = ImageType::Sliced;
    auto* s = slider->AddComponent<Slider>();
    GameObject* fill = Element("Fill", slider, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    // Unlike the bars above, this fill is a sliced picture whose level comes from the slider's
    // value, not from fillAmount.
    Pic(fill, "bar", {0.4f, 0.9f, 0.4f, 1})->type = ImageType::Sliced;
    s->fillRect = fill->GetComponent<RectTransform>();
    s->value = 0.6f;
    for (int i = 0; i < 6; ++i)
      counters.push_back(Label(Element("Stat", canvas, {0, 0}, {0, 0}, {700.0f + 180 * i, 60}, {170, 40}), "HP 100", 26,
                               TextAnchor::MiddleCenter));
    // One tick runs before any timing, so work that components do on their first frame stays out
    // of the measured loop.
    world.Tick(1.0f / 60);
  }
};

void BM_HudFrame(benchmark::State& st) {
  Hud hud(int(st.range(0)), int(st.range(1)));
  // The number cycles from 12500 to 12599, so the text changes on each pass but keeps its five
  // digits and the work stays comparable.
  int frame = 0;
  for (auto _ : st) {
    // A counter changes most frames, as the coin and kill counts do in play.
    hud.counters[0]->text = std::to_string(12500 + (frame++ % 100));
    hud.ui->Build();
    // Using the vertex pointer keeps the compiler from treating the built list as unused.
    benchmark::DoNotOptimize(hud.ui->draw().data().vertices.data());
  }
  // Read after the loop, so these describe the last built frame and are not sums over the
  // iterations.
  st.counters["elements"] = hud.elements;
  st.counters["vertices"] = double(hud.ui->draw().data().vertices.size());
  st.counters["batches"] = double(hud.ui->draw().data().commands.size());
}
BENCHMARK(BM_HudFrame)->Args({1920, 1080})->Args({1280, 720})->Unit(benchmark::kMicrosecond);

void BM_TextLayout(benchmark::State& st) {
  logsink::SetStderr(false);
  TextStyle style;
  style.size = 30;
  // One layout object serves all iterations, so any storage it keeps can be reused, as with a
  // label laid out again in play.
  TextLayout out;
  const std::string text = "The gang has taken over the harbour. Clear them out and bring the stolen car back.";
  for (auto _ : st) {
    LayoutText(FontSet::Shared(), text, style, {0, 0, 500, 300}, out);
    benchmark::DoNotOptimize(out.glyphs.data());
  }
}
BENCHMARK(BM_TextLayout)->Unit(benchmark::kMicrosecond);

void BM_PictureAtlas(benchmark::State& st) {
  for (auto _ : st) {
    // Constructed and destroyed inside the loop, so each iteration pays for a whole new set of
    // pictures.
    Pictures p;
    benchmark::DoNotOptimize(p.pixels().data());
  }
}
// The fixed count of 3 stops the library from choosing its own number of repeats.
BENCHMARK(BM_PictureAtlas)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
