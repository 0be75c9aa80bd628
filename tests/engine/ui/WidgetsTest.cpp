// Canvases, anchored layout, buttons and their calls, touches, sliders, fills and interface clips.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/reflect/Reflect.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIAnimation.h"
#include "tests/engine/ui/WidgetsFixture.h"

namespace vz::ui::test {
namespace {

// Records the operations buttons call on it.
class ClickRecorder : public Component {
 public:
  int hits = 0;
  int n = 0;
  std::string said;
  GameObject* given = nullptr;
  void Hit() { ++hits; }
  void SetN(int v) { n = v; }
  void Say(std::string s) { said = std::move(s); }
  void Take(GameObject* o) { given = o; }
};
// Calls find these operations by the strings given here, so CallTo and the JSON in the content
// test depend on the exact spelling. There is one operation for each kind of argument used: none,
// int, string and object.
VZ_REFLECT(ClickRecorder) {
  t.Op("Hit", &ClickRecorder::Hit);
  t.Op("SetN", &ClickRecorder::SetN);
  t.Op("Say", &ClickRecorder::Say);
  t.Op("Take", &ClickRecorder::Take);
}

class Widgets : public WidgetsFixture {
 protected:
  // The fixture base has already installed the interface system into the world, so the canvas can
  // be made here. This canvas is older than those a test adds itself.
  Widgets() {
    canvas = MakeCanvas("Canvas");
    receiverObj = GameObject::Create("Receiver");
    receiver = receiverObj->AddComponent<ClickRecorder>();
  }
  // The arguments keep their defaults; a test sets intArg, stringArg or objectArg on the call
  // afterwards.
  UiCall CallTo(const char* op) {
    UiCall c;
    c.target = receiverObj;
    c.component = "ClickRecorder";
    c.operation = op;
    return c;
  }
  GameObject* canvas;
  GameObject* receiverObj;
  ClickRecorder* receiver;
};

// ---- layout ----

struct LayoutCase {
  int w, h;
  Rect topRight, stretched;  // expected window-pixel rectangles
};

class AnchoredLayout : public WidgetsFixture, public ::testing::WithParamInterface<LayoutCase> {};

// The canvas is scaled by height over 1080. At 1280 x 720 the factor is 1/1.5, so the corner box
// starts at 1280 - 220 / 1.5, about 1133.3. At 2400 x 1080 the factor is 1 and it starts at 2180,
// still 20 from the right edge.
TEST_P(AnchoredLayout, ScalesFromTheReferenceByHeight) {
  const LayoutCase& c = GetParam();
  ui->SetScreenSize(c.w, c.h);
  GameObject* cv = MakeCanvas("Canvas");
  GameObject* tr = MakeElement("Coins", cv, {1, 1}, {1, 1}, {-20, -20}, {200, 100});
  // With the pivot in the upper right corner, the position {-20, -20} places that corner and not
  // the centre.
  tr->GetComponent<RectTransform>()->pivot = {1, 1};
  GameObject* panel = MakeElement("Panel", cv, {0, 0}, {1, 1}, {0, 0}, {-40, -40});
  Frame();
  auto near = [](const Rect& a, const Rect& b) {
    return std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f && std::abs(a.w - b.w) < 0.01f &&
           std::abs(a.h - b.h) < 0.01f;
  };
  const Rect& got = tr->GetComponent<RectTransform>()->screenRect();
  EXPECT_TRUE(near(got, c.topRight)) << got.x << "," << got.y << " " << got.w << "x" << got.h;
  const Rect& st = panel->GetComponent<RectTransform>()->screenRect();
  EXPECT_TRUE(near(st, c.stretched)) << st.x << "," << st.y << " " << st.w << "x" << st.h;
  // The stretched panel is 1080 - 40 = 1040 units high on each of the screens, whatever its size
  // in pixels.
  EXPECT_NEAR(panel->GetComponent<RectTransform>()->size().y, 1040, 0.01f) << "sizes stay in canvas units";
}

INSTANTIATE_TEST_SUITE_P(Screens, AnchoredLayout,
                         ::testing::Values(LayoutCase{1920, 1080, {1700, 20, 200, 100}, {20, 20, 1880, 1040}},
                                           LayoutCase{1280,
                                                      720,
                                                      {1280 - 220 / 1.5f, 20 / 1.5f, 200 / 1.5f, 100 / 1.5f},
                                                      {20 / 1.5f, 20 / 1.5f, 1280 - 40 / 1.5f, 720 - 40 / 1.5f}},
                                           // A wider screen keeps the height's scale, so the HUD reaches the corners.
                                           LayoutCase{2400, 1080, {2180, 20, 200, 100}, {20, 20, 2360, 1040}}));

TEST_F(Widgets, ChildrenLayOutInTheirParentAndFollowTheTransform) {
  GameObject* panel = MakeAt("Panel", canvas, {960, 540}, {800, 400});
  GameObject* child = MakeElement("Child", panel, {0, 1}, {0, 1}, {100, -50}, {100, 50});
  Frame();
  // The panel's upper left corner is at (560, 740) with y up. Adding (100, -50) puts the child's
  // centre at (660, 690), which is 390 from the top of the window, so its rectangle starts at
  // (610, 365).
  EXPECT_EQ(child->GetComponent<RectTransform>()->screenRect(), Rect(610, 365, 100, 50));
  // The transform's local position moves the element (y up), its scale works about the pivot.
  child->transform()->SetLocalPosition({10, 20, 0});
  panel->transform()->SetLocalScale({2, 2, 1});
  Frame();
  auto* rt = child->GetComponent<RectTransform>();
  // screenRect shows the moved position but leaves the panel's scale out; screenCenter below
  // includes it. The centre (670, 370) is scaled about (960, 540) to (380, 200).
  EXPECT_EQ(rt->screenRect(), Rect(620, 345, 100, 50));
  EXPECT_NEAR(rt->screenCenter().x, 960 + 2 * (670 - 960), 0.01f);
  EXPECT_NEAR(rt->screenCenter().y, 540 + 2 * (370 - 540), 0.01f);
  // Touches follow the drawn place, not the unscaled one.
  EXPECT_EQ(ui->ElementAt(rt->screenCenter()), child);
  // The enlarged panel still covers this point, so an element is found there, just not the child.
  EXPECT_NE(ui->ElementAt({670, 370}), child);
}

// The canvas, its child and their components exist before Install, so the system has to pick up
// what is already in the world and not only what is added later.
TEST(InterfaceSystem, CanvasesMadeBeforeTheSystemStillDraw) {
  logsink::SetStderr(false);
  World world;
  GameObject* cv = GameObject::Create("Early");
  cv->AddComponent<Canvas>();
  GameObject* img = GameObject::Create("Img", cv->transform());
  img->AddComponent<RectTransform>();
  img->AddComponent<Image>();
  UISystem* ui = Install(world);
  ui->SetScreenSize(1280, 720);
  EXPECT_EQ(Install(world), ui) << "installing twice keeps one system";
  world.Tick(1.0f / 60);
  EXPECT_FALSE(ui->draw().data().vertices.empty());
  EXPECT_TRUE(img->GetComponent<RectTransform>()->laidOut());
}

// ---- buttons ----

TEST_F(Widgets, ClickReachesItsBoundOperationsOnceOnReleaseInside) {
  // One press and release must run all four bound calls in a single click, each with its own kind
  // of argument.
  Button* b = MakeButton("Play", canvas, {960, 540});
  b->onClick = {CallTo("Hit"), CallTo("SetN"), CallTo("Say"), CallTo("Take")};
  b->onClick[1].intArg = 7;
  b->onClick[2].stringArg = "go";
  b->onClick[3].objectArg = canvas;
  // CentreOf reads the last layout, so a frame has to run before the button's position can be
  // used.
  Frame();
  Vec2 at = CentreOf(b->gameObject());
  Press(at);
  EXPECT_EQ(receiver->hits, 0) << "a press alone does nothing";
  EXPECT_TRUE(b->pressedLook());
  EXPECT_EQ(b->GetComponent<Image>()->stateTint, b->pressedColor);
  // The pressed look shrinks or grows the button through its matrix, so the scale can be read from
  // the matrix's first element.
  EXPECT_NEAR(b->GetComponent<RectTransform>()->screenMatrix().a, b->pressedScale, 1e-5f);
  Release(at);
  EXPECT_EQ(receiver->hits, 1);
  EXPECT_EQ(receiver->n, 7);
  EXPECT_EQ(receiver->said, "go");
  EXPECT_EQ(receiver->given, canvas);
  Frame();
  Frame();
  EXPECT_EQ(receiver->hits, 1) << "once per release";
  EXPECT_FALSE(b->pressedLook());
  // Leaving the button before the release cancels; so does a press that started elsewhere.
  Press(at);
  Move({10, 10});
  EXPECT_FALSE(b->pressedLook());
  Release({10, 10});
  Press({10, 10});
  Release(at);
  // The count is still 1 after two spoiled gestures: one went down on the button and up outside,
  // the other the reverse.
  EXPECT_EQ(receiver->hits, 1);
  // Sliding off and back on before letting go still clicks.
  Press(at);
  Move({10, 10});
  Move(at);
  Release(at);
  EXPECT_EQ(receiver->hits, 2);
}

// The label stretches over the whole button and is made a touch target, so the touch hits the
// label first. The click must then pass up to the button that is its parent.
TEST_F(Widgets, ClickOnAChildTextReachesTheButtonAndCodeListenersRun) {
  Button* b = MakeButton("Home", canvas, {300, 300});
  GameObject* label = MakeElement("Label", b->gameObject(), {0, 0}, {1, 1}, {0, 0}, {0, 0}, false);
  label->AddComponent<Text>()->text = "Home";
  label->GetComponent<Text>()->raycastTarget = true;
  int heard = 0;
  // The listener holds a reference to a local variable, so no click may be sent to this button
  // after the test body ends.
  b->AddListener([&] { ++heard; });
  Frame();
  EXPECT_EQ(ui->ElementAt(CentreOf(b->gameObject())), label);
  Tap(CentreOf(b->gameObject()));
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(b->clickCount(), 1);
}

// Down and up write different numbers through the same operation, so n tells which of the two
// events arrived last.
TEST_F(Widgets, HoldTriggerAndButtonOnOneObjectBothHearTheTouch) {
  Button* b = MakeButton("Eat", canvas, {500, 500});
  auto* trigger = b->gameObject()->AddComponent<EventTrigger>();
  trigger->onPointerDown = {CallTo("SetN")};
  trigger->onPointerDown[0].intArg = 1;
  trigger->onPointerUp = {CallTo("SetN")};
  trigger->onPointerUp[0].intArg = 2;
  trigger->onPointerClick = {CallTo("Say")};
  trigger->onPointerClick[0].stringArg = "clicked";
  Frame();
  Press(CentreOf(b->gameObject()));
  EXPECT_EQ(receiver->n, 1) << "held";
  Release(CentreOf(b->gameObject()));
  EXPECT_EQ(receiver->n, 2) << "let go";
  EXPECT_EQ(receiver->said, "clicked");
  EXPECT_EQ(b->clickCount(), 1);
  // A non-interactable button does not silence the trigger beside it.
  b->interactable = false;
  // Cleared so that the text checked below can come only from the second tap.
  receiver->said.clear();
  Tap(CentreOf(b->gameObject()));
  EXPECT_EQ(b->clickCount(), 1);
  EXPECT_EQ(receiver->said, "clicked");
}

// apply is a plain function pointer, so the case lambdas cannot capture anything; what they need
// comes in as arguments.
struct BlockCase {
  const char* name;
  void (*apply)(Button* top, GameObject* canvas);
  int topClicks, bottomClicks;
};

class ButtonBlocking : public Widgets, public ::testing::WithParamInterface<BlockCase> {};

// Three results are possible at the shared centre. The top button clicks (1, 0), the top swallows
// the touch without clicking (0, 0), or the touch falls through to the bottom one (0, 1). What
// blocks is the image and not the button: a disabled button still stops the touch, while a
// disabled or non-target image lets it pass.
TEST_P(ButtonBlocking, OnlyTheTopmostWillingButtonTakesTheTouch) {
  const BlockCase& c = GetParam();
  Button* bottom = MakeButton("Bottom", canvas, {960, 540}, {400, 200});
  Button* top = MakeButton("Top", canvas, {960, 540}, {200, 100});  // later sibling: drawn above
  // The state is changed before the first frame, so the top button is never laid out in its plain
  // form first.
  c.apply(top, canvas);
  Frame();
  Tap({960, 540});
  EXPECT_EQ(top->clickCount(), c.topClicks) << c.name;
  EXPECT_EQ(bottom->clickCount(), c.bottomClicks) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    States, ButtonBlocking,
    ::testing::Values(
        BlockCase{"plain", [](Button*, GameObject*) {}, 1, 0},
        BlockCase{"not interactable", [](Button* b, GameObject*) { b->interactable = false; }, 0, 0},
        BlockCase{"button component disabled", [](Button* b, GameObject*) { b->SetEnabled(false); }, 0, 0},
        BlockCase{"object inactive", [](Button* b, GameObject*) { b->gameObject()->SetActive(false); }, 0, 1},
        BlockCase{"image disabled", [](Button* b, GameObject*) { b->GetComponent<Image>()->SetEnabled(false); }, 0, 1},
        BlockCase{"image not a touch target", [](Button* b, GameObject*) { b->GetComponent<Image>()->raycastTarget = false; }, 0,
                  1},
        BlockCase{"canvas disabled", [](Button*, GameObject* cv) { cv->GetComponent<Canvas>()->SetEnabled(false); }, 0, 0}),
    [](const auto& tp) {
      // GoogleTest allows only letters, digits and underscores in these names, so "image disabled"
      // becomes "image_disabled". The names must also differ from each other.
      std::string n = tp.param.name;
      for (char& ch : n)
        if (ch == ' ') ch = '_';
      return n;
    });

// Sorting order has to win over age: the back button is newer, yet order 5 beats order 0. Dropping
// the front canvas to -1 reverses them, after a frame to take up the new order.
TEST_F(Widgets, HigherSortingOrderCanvasIsOnTop) {
  GameObject* front = MakeCanvas("Front", 5);
  Button* inFront = MakeButton("A", front, {500, 500});
  Button* behind = MakeButton("B", canvas, {500, 500});  // created later, but its canvas sorts lower
  Frame();
  Tap(CentreOf(inFront->gameObject()));
  EXPECT_EQ(inFront->clickCount(), 1);
  EXPECT_EQ(behind->clickCount(), 0);
  front->GetComponent<Canvas>()->sortingOrder = -1;
  Frame();
  // Both buttons share one centre, so tapping the place of the first now reaches the other.
  Tap(CentreOf(inFront->gameObject()));
  EXPECT_EQ(behind->clickCount(), 1);
}

TEST_F(Widgets, NestedCanvasHidesItsPartWhenDisabled) {
  GameObject* controls = MakeAt("Controls", canvas, {960, 540}, {600, 600});
  Canvas* inner = controls->AddComponent<Canvas>();
  Button* b = MakeButton("Fire", controls, {300, 300});
  Frame();
  // The baseline is taken with the inner canvas on; only a drop is expected later, because the
  // exact count depends on how elements are built.
  const size_t drawnWithInner = ui->draw().data().vertices.size();
  inner->SetEnabled(false);
  Frame();
  EXPECT_LT(ui->draw().data().vertices.size(), drawnWithInner);
  // Click reports false for an element that cannot be reached, and such an attempt must not count:
  // the total at the end is 1.
  EXPECT_FALSE(ui->Click(b->gameObject()));
  inner->SetEnabled(true);
  Frame();
  EXPECT_TRUE(ui->Click(b->gameObject()));
  EXPECT_EQ(b->clickCount(), 1);
}

TEST_F(Widgets, DisabledCanvasDrawsNothing) {
  for (int i = 0; i < 5; ++i) MakeAt("Img" + std::to_string(i), canvas, {100.0f + 200 * i, 500}, {100, 100});
  GameObject* t = MakeAt("Label", canvas, {960, 900}, {400, 100}, false);
  t->AddComponent<Text>()->text = "Score";
  Frame();
  // Five pictures at four vertices each make 20, so going above that needs the text to have been
  // drawn too.
  EXPECT_GT(ui->draw().data().vertices.size(), 20u);
  canvas->GetComponent<Canvas>()->SetEnabled(false);
  Frame();
  EXPECT_TRUE(ui->draw().data().vertices.empty());
  EXPECT_FALSE(ui->PointerOverUI());
  // The canvas component is switched back on before its object is made inactive, so the second
  // empty result comes from the inactive object alone.
  canvas->GetComponent<Canvas>()->SetEnabled(true);
  canvas->SetActive(false);
  Frame();
  EXPECT_TRUE(ui->draw().data().vertices.empty());
}

// Takes the calls through the same field codec that content uses, then clicks. Of the four calls
// the second is bad, and the third acts on the object itself through the component name
// "GameObject".
TEST_F(Widgets, ClicksFromContentGoThroughTheRegistryAndBadCallsAreReported) {
  GameObject* btn = MakeAt("Retry", canvas, {960, 540}, {200, 100});
  GameObject* panel = MakeAt("Panel", canvas, {100, 100}, {50, 50});
  // Read onClick as the content loader does, names resolved in the scene.
  struct Ctx : ReadContext {
    void ResolveObject(const Json& ref, std::function<std::string(GameObject*)> assign) override {
      GameObject* o = World::Current()->FindAny(ref.get<std::string>());
      // assign hands the object to the waiting field and returns an error text; an empty text
      // means it was accepted.
      EXPECT_EQ(assign(o), "");
    }
  } ctx;
  Json calls = Json::parse(R"([
    {"target": "Receiver", "component": "ClickRecorder", "operation": "SetN", "int": 3},
    {"target": "Receiver", "component": "ClickRecorder", "operation": "NoSuchOp"},
    {"target": "Canvas/Panel", "component": "GameObject", "operation": "SetActive", "bool": false},
    {"target": "Receiver", "component": "ClickRecorder", "operation": "Hit"}
  ])");
  auto* b = btn->AddComponent<Button>();
  const FieldInfo* f = TypeOf<Button>().FindField("onClick");
  ASSERT_NE(f, nullptr);
  // The field is reached through the Component base, hence the cast. Read also reports success as
  // an empty text.
  ASSERT_EQ(f->codec->Read(f->access(static_cast<Component*>(b)), calls, ctx), "");
  ASSERT_EQ(b->onClick.size(), 4u);
  // CheckCalls returns the number of bad calls and logs each with the owner's path, the given
  // label and the index in the list.
  EXPECT_EQ(CheckCalls(b->onClick, btn, "onClick"), 1);
  EXPECT_TRUE(logsink::Contains("Canvas/Retry onClick[1]: ClickRecorder has no operation \"NoSuchOp\""));
  Frame();
  Tap(CentreOf(btn));
  EXPECT_EQ(receiver->n, 3);
  EXPECT_EQ(receiver->hits, 1) << "a bad call is skipped, the rest still run";
  EXPECT_FALSE(panel->activeSelf());
  // A call whose target has been destroyed is skipped with a line, not a crash.
  DestroyImmediate(receiverObj);
  // The capture is emptied first so that the line must come from this tap. From here on receiver
  // and receiverObj point to destroyed objects and must not be used.
  logsink::ClearCapture();
  Tap(CentreOf(btn));
  EXPECT_TRUE(logsink::Contains("its target object is gone"));
}

TEST_F(Widgets, ClickHelperRefusesCoveredOrHiddenElements) {
  Button* b = MakeButton("Buy", canvas, {500, 500});
  Frame();
  // A later sibling is drawn above, and at 300 x 300 the cover hides the whole 200 x 100 button.
  GameObject* cover = MakeAt("Cover", canvas, {500, 500}, {300, 300});
  Frame();
  EXPECT_FALSE(ui->Click(b->gameObject()));
  cover->SetActive(false);
  Frame();
  EXPECT_TRUE(ui->Click(b->gameObject()));
  b->gameObject()->SetActive(false);
  Frame();
  EXPECT_FALSE(ui->Click(b->gameObject()));
  // Of the three attempts only the one with the cover gone and the button active counted.
  EXPECT_EQ(b->clickCount(), 1);
}

TEST_F(Widgets, PointerOverUiOnlyOverTouchTargets) {
  MakeAt("Panel", canvas, {300, 300}, {200, 200});
  GameObject* label = MakeAt("Label", canvas, {1000, 300}, {300, 100}, false);
  label->AddComponent<Text>()->text = "Mission 1";
  Frame();
  // Moves pointer 0 without pressing. Canvas heights are turned over for the window, so the
  // elements at canvas y 300 are at 1080 - 300 = 780.
  auto over = [&](float x, float y) {  // window pixels; the canvas is y up
    ui->Pointer(PointerPhase::Move, 0, {x, y});
    Frame();
    return UI::PointerOverUI();
  };
  EXPECT_TRUE(over(300, 780));
  EXPECT_FALSE(over(1000, 780)) << "labels let touches through";
  EXPECT_FALSE(over(1500, 200));
  // A finger that went down on the interface stays the interface's while it slides off.
  Press({300, 780}, 3);
  Move({1500, 200}, 3);
  EXPECT_TRUE(ui->PointerOverUI(3));
  Release({1500, 200}, 3);
  EXPECT_FALSE(ui->PointerOverUI(3));
}

// ---- sliders and fills ----

TEST_F(Widgets, SliderValueDrivesItsFillAndDragging) {
  GameObject* bar = MakeAt("Loading", canvas, {960, 540}, {1000, 40});
  auto* s = bar->AddComponent<Slider>();
  s->minValue = 0;
  s->maxValue = 100;
  GameObject* fill = MakeElement("Fill", bar, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  fill->GetComponent<RectTransform>()->anchorMax = {1, 1};
  s->fillRect = fill->GetComponent<RectTransform>();
  s->value = 25;
  Frame();
  // 25 of 100 is a quarter of the 1000 unit bar, which makes 250 pixels because the scale is 1 on
  // this screen.
  EXPECT_NEAR(fill->GetComponent<RectTransform>()->screenRect().w, 250, 0.01f);
  s->value = 250;  // out of range: held at the maximum
  Frame();
  EXPECT_FLOAT_EQ(s->value, 100);
  EXPECT_NEAR(fill->GetComponent<RectTransform>()->screenRect().w, 1000, 0.01f);
  // A filled picture as the fill follows by its amount instead.
  fill->GetComponent<Image>()->type = ImageType::Filled;
  s->value = 40;
  Frame();
  // The amount is the value's share of the range, 40 / 100, and not the raw value.
  EXPECT_FLOAT_EQ(fill->GetComponent<Image>()->fillAmount, 0.4f);
  // Dragging sets the value from the finger's place; whole numbers round.
  s->wholeNumbers = true;
  // The bar starts at 960 - 500 = 460. A finger 333 pixels further on stands for 33.3, which
  // rounds to 33; at 900 pixels it is 90.
  Press({460 + 333, 540});
  EXPECT_FLOAT_EQ(s->value, 33);
  Move({460 + 900, 540});
  Release({460 + 900, 540});
  EXPECT_FLOAT_EQ(s->value, 90);
  s->interactable = false;
  // This point is 10 pixels into the bar and would give 1 if the slider still listened.
  Tap({470, 540});
  EXPECT_FLOAT_EQ(s->value, 90);
}

TEST_F(Widgets, FilledImageDrawsItsShare) {
  GameObject* go = MakeAt("Cooldown", canvas, {500, 500}, {200, 200});
  auto* img = go->GetComponent<Image>();
  img->type = ImageType::Filled;
  img->fillMethod = FillMethod::Radial360;
  img->fillOrigin = 2;
  // Runs a frame and adds up the area of all triangles drawn, half the cross product of two edges
  // each. The absolute value makes the winding irrelevant. The sum equals the visible area only
  // while triangles do not overlap and the picture is alone on the canvas.
  auto area = [&] {
    Frame();
    const DrawData& d = ui->draw().data();
    float a = 0;
    for (size_t i = 0; i + 2 < d.indices.size(); i += 3) {
      const Vertex2D &p = d.vertices[d.indices[i]], &q = d.vertices[d.indices[i + 1]], &r = d.vertices[d.indices[i + 2]];
      a += std::abs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
    }
    return a;
  };
  img->fillAmount = 0.25f;
  // A quarter of the 200 x 200 picture is 10000 square pixels; the horizontal fill of 0.6 below
  // gives 24000.
  EXPECT_NEAR(area(), 0.25f * 200 * 200, 1);
  img->fillAmount = 0;
  EXPECT_NEAR(area(), 0, 1e-3f);
  img->fillMethod = FillMethod::Horizontal;
  img->fillAmount = 0.6f;
  EXPECT_NEAR(area(), 0.6f * 200 * 200, 1);
}

// A bar's fill of a sliced picture grows from its two caps to the whole bar: at any amount its ends stay
// round (caps as wide as they are tall), never cropped square nor squashed into an oval.
TEST_F(Widgets, AFilledSlicedBarKeepsItsRoundCapsAtAnyAmount) {
  GameObject* go = MakeAt("Bar", canvas, {960, 540}, {1000, 40});
  auto* img = go->GetComponent<Image>();
  img->sprite = "bar";
  img->type = ImageType::Filled;
  img->fillMethod = FillMethod::Horizontal;
  struct Case {
    float amount;
    int origin;
    float width;  // the drawn length: the caps (as wide as the bar is thick) plus the amount of the rest
  } cases[] = {{0.01f, 0, 40 + 960 * 0.01f}, {0.5f, 0, 40 + 480}, {1, 0, 1000}, {0.2f, 1, 40 + 192}};
  for (const Case& c : cases) {
    img->fillAmount = c.amount;
    img->fillOrigin = c.origin;
    Frame();
    const DrawData& d = ui->draw().data();
    // Nine slices, less the middle row: the caps' corners meet across a bar as thick as its caps.
    ASSERT_EQ(d.vertices.size(), 6u * 4) << c.amount;
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (const Vertex2D& v : d.vertices) {
      x0 = std::min(x0, v.x), x1 = std::max(x1, v.x), y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
    }
    EXPECT_NEAR(x1 - x0, c.width, 0.01f) << c.amount;
    EXPECT_NEAR(y1 - y0, 40, 0.01f) << c.amount << ": the whole thickness";
    // The bar covers 460 to 1460. Origin 1 holds the right end in place and lets the left one
    // move; origin 0 does the opposite.
    EXPECT_NEAR(c.origin == 1 ? x1 : x0, c.origin == 1 ? 1460.0f : 460.0f, 0.01f) << "grows from its origin";
    // The first slice is a corner: as wide as tall, a quarter of a round cap.
    EXPECT_NEAR(d.vertices[1].x - d.vertices[0].x, d.vertices[2].y - d.vertices[1].y, 0.01f) << c.amount;
  }
  img->fillAmount = 0;
  Frame();
  EXPECT_TRUE(ui->draw().data().vertices.empty()) << "nothing at all at 0";
  // A panel smaller than its corners both ways shrinks them by one factor: still round.
  img->type = ImageType::Sliced;
  // The same check on the first quad now runs on a box of 30 x 50, where scaling each axis on its
  // own would make the corner wider or taller than it should be.
  go->GetComponent<RectTransform>()->sizeDelta = {30, 50};
  Frame();
  const DrawData& d = ui->draw().data();
  ASSERT_FALSE(d.vertices.empty());
  EXPECT_NEAR(d.vertices[1].x - d.vertices[0].x, d.vertices[2].y - d.vertices[1].y, 0.01f);
}

TEST_F(Widgets, UnknownPictureIsReportedWithThePath) {
  GameObject* go = MakeAt("Icon", canvas, {500, 500}, {100, 100});
  go->GetComponent<Image>()->sprite = "no_such_icon";
  Frame();
  // The message carries the object's path, so that the element with the wrong name can be found in
  // the scene.
  EXPECT_TRUE(logsink::Contains("Image Canvas/Icon: no picture named \"no_such_icon\""));
  EXPECT_FALSE(ui->draw().data().vertices.empty()) << "still drawn, as a plain colour";
}

// ---- clips ----

TEST_F(Widgets, InterfaceClipsPlayByNameAndSampleScalePositionAlpha) {
  GameObject* banner = MakeAt("GameOverPanel", canvas, {960, 540}, {800, 200});
  auto* anim = banner->AddComponent<UIAnimation>();
  UIClip open;
  open.name = "GameOver_Open";
  open.animatePosition = open.animateScale = open.animateAlpha = true;
  // A key holds time, position, scale and alpha in that order. The clip lasts half a second, so at
  // 0.25 it is halfway: y -150, scale 0.5 and alpha 0.5.
  open.keys = {{0, {0, -300, 0}, {0, 0, 1}, 0}, {0.5f, {0, 0, 0}, {1, 1, 1}, 1}};
  anim->clips = {open};
  Frame();
  anim->Play("GameOver_Open");
  EXPECT_TRUE(anim->IsPlaying("GameOver_Open"));
  // No frame has run since Play, so the first key must be applied by Play itself.
  EXPECT_EQ(banner->transform()->localScale(), Vec3(0, 0, 1)) << "the first key shows at once";
  Frame(0.25f);
  EXPECT_NEAR(banner->transform()->localScale().x, 0.5f, 1e-4f);
  EXPECT_NEAR(banner->transform()->localPosition().y, -150, 1e-3f);
  EXPECT_NEAR(anim->alpha, 0.5f, 1e-4f);
  // Drawn at half alpha: the panel's colour carries it.
  bool half = false;
  // Alpha is the top byte of the packed colour, and half of 255 rounds up to 128.
  for (const Vertex2D& v : ui->draw().data().vertices) half |= (v.color >> 24) == 128;
  EXPECT_TRUE(half);
  // The total of 0.55 seconds passes the clip's end at 0.5, so it stops and leaves the last key in
  // place.
  Frame(0.3f);
  EXPECT_FALSE(anim->isPlaying);
  EXPECT_EQ(banner->transform()->localScale(), Vec3(1, 1, 1));
  // Scaled time: a stopped clock holds the clip, unless it runs on real time.
  anim->Play("GameOver_Open");
  // The time scale is global to the process. It is set back to 1 below, or later tests would run
  // with a stopped clock.
  Time::timeScale = 0;
  Frame(0.25f);
  EXPECT_EQ(banner->transform()->localScale().x, 0);
  anim->useUnscaledTime = true;
  Frame(0.25f);
  // With unscaled time the same 0.25 second frame moves the clip to its middle although the clock
  // is stopped.
  EXPECT_NEAR(banner->transform()->localScale().x, 0.5f, 1e-4f);
  Time::timeScale = 1;
  anim->Play("Notifier_Open");
  EXPECT_TRUE(logsink::Contains("no clip named \"Notifier_Open\""));
}

TEST_F(Widgets, LoopingAndPingPongClipsWrap) {
  GameObject* go = MakeAt("Arrow", canvas, {500, 500}, {50, 50});
  auto* anim = go->AddComponent<UIAnimation>();
  UIClip bob;
  bob.name = "Bob";
  bob.animateScale = false;
  bob.animatePosition = true;
  bob.wrap = UIWrapMode::PingPong;
  bob.keys = {{0, {0, 0, 0}}, {1, {0, 10, 0}}};
  // The clip is copied into the list, so renaming bob afterwards and adding it again gives a
  // second clip and leaves the first one alone.
  anim->clips = {bob};
  bob.name = "Spin";
  bob.wrap = UIWrapMode::Loop;
  anim->clips.push_back(bob);
  anim->Play("Bob");
  for (int i = 0; i < 6; ++i) Frame(0.25f);
  // Six frames make 1.5 seconds of a 1 second clip. Ping-pong runs back from the end to 0.5, which
  // gives a height of 5.
  EXPECT_NEAR(go->transform()->localPosition().y, 5, 1e-3f) << "half way back";
  EXPECT_TRUE(anim->isPlaying);
  anim->Play("Spin");
  for (int i = 0; i < 5; ++i) Frame(0.25f);
  // Play starts from zero again, and 1.25 seconds wraps to 0.25, which gives 2.5.
  EXPECT_NEAR(go->transform()->localPosition().y, 2.5f, 1e-3f);
}

}  // namespace
}  // namespace vz::ui::test
