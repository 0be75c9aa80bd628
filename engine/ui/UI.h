// The interface system: lays out and draws the canvases, runs the immediate-mode pass and the toast,
// and routes touches and mouse presses to the topmost element that takes them.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Draw2D.h"
#include "engine/ui/UiTypes.h"

namespace vz::ui {

class Canvas;
class Graphic;

enum class PointerPhase { Down, Move, Up };

class UISystem : public WorldSystem {
 public:
  UISystem();
  ~UISystem() override;

  // Draws with GL from now on (call with the window's context current); false when that fails.
  bool EnableGL();
  // The size the interface lays out for; by default the platform's screen size.
  void SetScreenSize(int w, int h) {
    overrideW_ = w;
    overrideH_ = h;
  }
  int screenWidth() const;
  int screenHeight() const;

  // Touches and the mouse come from vz::Input each frame. This adds pointer input of its own (tests,
  // tools), in window pixels (id 0 the mouse, fingers from 1), routed at the next frame's start.
  void Pointer(PointerPhase phase, int id, Vec2 position);
  // Presses and releases at the centre of an element as a finger would (the automation runner's
  // click). False when the element is not on screen or something else is on top of it.
  bool Click(GameObject* element);
  // Whether any pointer is over an element that takes touches (or pressed on one).
  bool PointerOverUI() const;
  bool PointerOverUI(int id) const;
  // The topmost element that takes touches at a window point, or null.
  GameObject* ElementAt(Vec2 p) const;

  // Lays out and records the frame (no GL); Render does this and then submits. Without the
  // immediate-mode pass it only refreshes the layout touches land on.
  void Build(bool withGuiPass = true);
  Draw2D& draw() { return draw_; }
  uint64_t pass() const { return pass_; }

  void FrameBegin() override;
  void Render() override;
  void SceneUnloading() override;

  void AddCanvas(Canvas* c);
  void RemoveCanvas(Canvas* c);
  static UISystem* Current();

 private:
  struct Hit {
    Ref<GameObject> object;
    Affine2 inverse;
    Rect rect;
    bool clipped = false;
    Rect clip;
  };
  struct Pressed {
    int id;
    Ref<GameObject> handlerObject;
    std::vector<Ref<Component>> handlers;  // the ones that took the press
    Vec2 pressAt;
    bool onUI = false;  // the press landed on an element, so the 3D view never gets it
  };
  struct Event {
    PointerPhase phase;
    int id;
    Vec2 pos;
  };
  struct Walk;

  Draw2D draw_;
  std::vector<Ref<Canvas>> canvases_;
  std::vector<Hit> hits_;
  std::vector<Pressed> pressed_;
  std::vector<Event> events_;
  std::vector<std::pair<int, Vec2>> pointers_;  // where each pointer is now
  int overrideW_ = 0, overrideH_ = 0;
  uint64_t pass_ = 0;
  bool built_ = false;
  float lastFrameTime_ = -1;
  // GUI pointer summary for this frame (the primary pointer).
  struct Primary {
    Vec2 position{-1, -1};
    bool held = false, pressed = false, released = false;
    Vec2 pressAt{-1, -1}, releaseAt{-1, -1};
  } primary_;
  int primaryId_ = -1;
  double toastShownAt_ = -1;
  int64_t inputFrame_ = -1;
  bool haveMouse_ = false;
  Vec2 lastMouse_{0, 0};

  void ReadInput();  // touches and the mouse from the game's input, as this frame's events
  void Route(const Event& e);
  // The nearest object, from the hit one up, with an enabled touch handler; null when none.
  GameObject* HandlerObjectFor(GameObject* hit) const;
  const Hit* HitAt(Vec2 p) const;
  bool InsideElement(GameObject* obj, Vec2 p) const;
  void LayoutCanvas(Canvas& c, int W, int H);
};

// Adds the interface system to a world (the app installs it after the 3D renderer).
UISystem* Install(World& world);

// Static front door for game code.
struct UI {
  static bool PointerOverUI();
  static bool PointerOverUI(int pointerId);
};

}  // namespace vz::ui
