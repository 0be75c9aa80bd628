// The interface system: canvas layout and drawing, the immediate-mode pass, the toast, and touches.
//
// Sections: system and install; layout and drawing; touches and mouse; queries.
#include "engine/ui/UI.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Android.h"
#include "engine/platform/App.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GUI.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toast.h"
#include "engine/ui/UIAnimation.h"
#include "engine/ui/VirtualInput.h"

namespace vz::ui {

// ---- system and install ----

UISystem::UISystem() {
  // Virtual buttons, GUI state and the toast live outside this object, so a new system clears what
  // an earlier one may have left in them.
  ResetVirtualInput();
  GUI::ResetState();
  Toast::Shared().Clear();
}

UISystem::~UISystem() = default;

UISystem* Install(World& world) {
  // Installing twice is harmless: the second call returns the system already in the world.
  if (UISystem* existing = world.GetSystem<UISystem>()) return existing;
  UISystem* ui = world.AddSystem<UISystem>();
  // Canvases woken before the system existed could not register themselves.
  world.ForEachObject([&](GameObject* go) {
    for (Canvas* c : go->GetComponents<Canvas>())
      if (c->isActiveAndEnabled()) ui->AddCanvas(c);
  });
  return ui;
}

UISystem* UISystem::Current() {
  World* w = World::Current();
  return w ? w->GetSystem<UISystem>() : nullptr;
}

bool UISystem::EnableGL() { return draw_.InitGL(); }

// Each axis falls back to the platform's size on its own when its override is zero or negative.
int UISystem::screenWidth() const { return overrideW_ > 0 ? overrideW_ : platform::ScreenWidth(); }
int UISystem::screenHeight() const { return overrideH_ > 0 ? overrideH_ : platform::ScreenHeight(); }

void UISystem::AddCanvas(Canvas* c) {
  for (const auto& r : canvases_)
    if (r.get() == c) return;
  canvases_.emplace_back(c);
}

void UISystem::RemoveCanvas(Canvas* c) {
  // Expired references are dropped along with the canvas asked for.
  canvases_.erase(std::remove_if(canvases_.begin(), canvases_.end(), [&](const Ref<Canvas>& r) { return !r || r.get() == c; }),
                  canvases_.end());
}

// Handlers holding a press get a release marked as outside, without a click, so a held TouchButton
// lets go of its virtual button. Clearing built_ makes FrameBegin lay out again before it routes
// the next events.
void UISystem::SceneUnloading() {
  for (const Pressed& p : pressed_)
    for (const auto& r : p.handlers)
      if (auto* h = r ? dynamic_cast<PointerHandler*>(r.get()) : nullptr) h->OnPointerUp({p.id, p.pressAt, p.pressAt, false});
  pressed_.clear();
  hits_.clear();
  built_ = false;
}

// ---- layout and drawing ----

struct UISystem::Walk {
  UISystem& ui;
  Canvas& root;
  float s;   // window pixels per canvas unit
  float ch;  // canvas height in units

  struct Frame {
    Rect units;  // parent rectangle in canvas units, y up, (x, y) its lower-left corner
    Affine2 m;   // parent's rectangle pixels to window pixels
    bool clipped = false;
    Rect clip;
  };

  // Handles one object and then its children, depth first: hooks, rectangle, own graphics,
  // children. Children therefore paint over their parent, and hits_ fills in paint order, which
  // HitAt relies on when it reads the list backwards.
  void Node(GameObject* go, const Frame& parent, bool isRoot) {
    if (!go->activeSelf() || go->isDestroying()) return;
    if (!isRoot) {
      // A disabled nested canvas hides its whole subtree. The root needs no such test because
      // Build has already filtered it.
      if (Canvas* nested = go->GetComponent<Canvas>(); nested && !nested->enabled()) return;
    }
    // Hooks run before the rectangle is read, so what they change on this object takes effect in
    // the same pass.
    for (const auto& c : go->components()) {
      if (!c->enabled() || c->isDestroying()) continue;
      if (auto* hook = dynamic_cast<LayoutHook*>(c.get())) hook->BeforeLayout();
    }
    RectTransform* rt = go->GetComponent<RectTransform>();
    // An object without a RectTransform takes over its parent's rectangle and turns about its
    // centre.
    Rect u = parent.units;
    Vec2 pivot = u.center();
    if (!isRoot && rt) {
      Vec2 p0{parent.units.x, parent.units.y}, ps{parent.units.w, parent.units.h};
      // The anchors pick a span of the parent and sizeDelta is added to it. In a 1000x500 parent
      // at (0, 0), with both anchors and the pivot at (0.5, 0.5), sizeDelta (200, 100) and
      // anchoredPosition (0, 50), the pivot lands at (500, 300) and u is (400, 250, 200, 100).
      Vec2 a0 = p0 + rt->anchorMin * ps, a1 = p0 + rt->anchorMax * ps;
      Vec2 size = (a1 - a0) + rt->sizeDelta;
      pivot = a0 + (a1 - a0) * rt->pivot + rt->anchoredPosition;
      u = {pivot.x - size.x * rt->pivot.x, pivot.y - size.y * rt->pivot.y, size.x, size.y};
    }
    Affine2 local;
    if (!isRoot) {
      const Transform* t = go->transform();
      Vec3 lp = t->localPosition();
      // The transform's position is an offset on top of the anchored place, and the pivot moves
      // with it so that turning and scaling stay centred on the element.
      u.x += lp.x;
      u.y += lp.y;
      pivot += Vec2(lp.x, lp.y);
      Vec3 ls = t->localScale();
      if (Button* b = go->GetComponent<Button>(); b && b->enabled() && b->pressedLook()) ls *= b->pressedScale;
      float rot = EulerFromQuat(t->localRotation()).z;
      // Scale and rotation leave u unchanged and go into a matrix instead. With neither, local
      // stays the identity and no transform is pushed; 360 counts as no turn.
      if (ls.x != 1 || ls.y != 1 || (rot != 0 && rot != 360)) {
        // Canvas y points up and window y points down, so the pivot is flipped through ch and the
        // angle changes sign.
        local = Affine2::About({pivot.x * s, (ch - pivot.y) * s}, {ls.x, ls.y}, -rot);
      }
    }
    // The window rectangle starts at the top edge, hence u.y + u.h. With s 2 and ch 540, u (400,
    // 250, 200, 100) becomes (800, 380, 400, 200).
    const Rect screen{u.x * s, (ch - u.y - u.h) * s, u.w * s, u.h * s};
    // The full matrix serves hit tests and SetLayout, while the draw list gets just the local one,
    // because the parents' transforms are still on its stack.
    const Affine2 m = parent.m * local;
    if (rt) rt->SetLayout(screen, m, {u.w, u.h}, ui.pass_);

    Draw2D& d = ui.draw_;
    const bool moved = !local.IsIdentity();
    if (moved) d.PushTransform(local);
    float ownAlpha = 1;
    // The alpha stays pushed until the children are done, so it fades the whole subtree.
    if (UIAnimation* an = go->GetComponent<UIAnimation>(); an && an->enabled()) ownAlpha = an->alpha;
    if (ownAlpha != 1) d.PushAlpha(ownAlpha);

    Affine2 inverse;
    bool haveInverse = false;
    for (const auto& c : go->components()) {
      if (!c->enabled() || c->isDestroying()) continue;
      auto* g = dynamic_cast<Graphic*>(c.get());
      if (!g) continue;
      g->Paint(d, screen, s, g->stateTint);
      if (g->raycastTarget) {
        // The inverse is computed once per object and just when a graphic takes touches. It lets
        // HitAt map a point back and test the unturned rectangle.
        if (!haveInverse) inverse = m.Inverse(), haveInverse = true;
        ui.hits_.push_back({go, inverse, screen, parent.clipped, parent.clip});
      }
    }

    Frame child{u, m, parent.clipped, parent.clip};
    bool masked = false;
    // The mask affects the children alone: this object's own graphics were painted and entered in
    // hits_ above with the parent's clip.
    if (RectMask2D* mask = go->GetComponent<RectMask2D>(); mask && mask->enabled()) {
      // Clips stay axis-aligned: a turned mask clips to its bounding box.
      Vec2 c0 = m.Apply({screen.x, screen.y}), c1 = m.Apply({screen.xMax(), screen.y});
      Vec2 c2 = m.Apply({screen.xMax(), screen.yMax()}), c3 = m.Apply({screen.x, screen.yMax()});
      float x0 = std::min({c0.x, c1.x, c2.x, c3.x}), x1 = std::max({c0.x, c1.x, c2.x, c3.x});
      float y0 = std::min({c0.y, c1.y, c2.y, c3.y}), y1 = std::max({c0.y, c1.y, c2.y, c3.y});
      Rect box{x0, y0, x1 - x0, y1 - y0};
      // Hit tests keep a single rectangle, so nested masks are intersected here: an outer clip of
      // x 0 to 100 and a box of 50 to 150 leave 50 to 100.
      child.clip = parent.clipped ? parent.clip.Intersect(box) : box;
      child.clipped = true;
      d.PushClip(box);  // clips are window pixels, untouched by the transform stack
      masked = true;
    }
    for (Transform* ct : go->transform()->children()) Node(ct->gameObject(), child, false);
    // Pops run in the reverse order of the pushes: clip, alpha, transform.
    if (masked) d.PopClip();
    if (ownAlpha != 1) d.PopAlpha();
    if (moved) d.PopTransform();
  }
};

// The scale comes from the safe area, but ch spans the whole window because the y flip is relative
// to it. With H 1080, a bottom inset of 60 and s 2, ch is 540 and the root starts at y 30, which
// maps back to pixel row 1020.
void UISystem::LayoutCanvas(Canvas& c, int W, int H) {
  platform::SafeInsets in = c.safeArea ? platform::SafeArea() : platform::SafeInsets{};
  float s = c.ScaleFor(W - in.left - in.right, H - in.top - in.bottom);
  // Written as a negation so that NaN is caught as well as zero and negatives, before s is used as
  // a divisor.
  if (!(s > 0)) s = 1;
  Walk w{*this, c, s, H / s};
  Walk::Frame root{{in.left / s, in.top / s, (W - in.left - in.right) / s, (H - in.top - in.bottom) / s}, {}, false, {}};
  w.Node(c.gameObject(), root, true);
}

void UISystem::Build(bool withGuiPass) {
  const int W = screenWidth(), H = screenHeight();
  ++pass_;
  draw_.Begin(W, H);
  hits_.clear();

  std::vector<Canvas*> roots;
  canvases_.erase(std::remove_if(canvases_.begin(), canvases_.end(), [](const Ref<Canvas>& r) { return !r; }), canvases_.end());
  for (const auto& r : canvases_) {
    Canvas* c = r.get();
    if (!c->isActiveAndEnabled() || c->isDestroying()) continue;
    // A canvas below another one is reached through its ancestor's walk, so starting from it too
    // would paint it twice. A disabled ancestor still counts, which keeps the canvases below it
    // hidden.
    bool nested = false;
    for (const Transform* t = c->transform()->parent(); t && !nested; t = t->parent())
      nested = t->gameObject()->GetComponent<Canvas>() != nullptr;
    if (!nested) roots.push_back(c);
  }
  // The sort must be stable: canvases of equal sortingOrder keep their registration order, and the
  // later one is painted on top and gets touches first.
  std::stable_sort(roots.begin(), roots.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  for (Canvas* c : roots) LayoutCanvas(*c, W, H);

  GUI::PointerState gp;
  gp.position = primary_.position;
  gp.held = primary_.held;
  gp.pressed = primary_.pressed;
  gp.released = primary_.released;
  gp.pressAt = primary_.pressAt;
  gp.releaseAt = primary_.releaseAt;
  // The immediate-mode pass is recorded after the canvases, so it draws over them, and it sees
  // just the primary pointer.
  if (withGuiPass) {
    GUI::BeginPass(draw_, gp);
    if (World* w = World::Current()) w->DispatchOnGUI();
    GUI::EndPass();
  }

  // The platform's toast (the Android bridge stand-in) shows here, over everything.
  Toast& toast = Toast::Shared();
  // shownAt serves as the message's identity, so one platform toast isn't restarted on each Build,
  // while the same text shown again at another time is.
  if (auto t = platform::CurrentToast(); t && t->shownAt != toastShownAt_) {
    toastShownAt_ = t->shownAt;
    toast.Show(t->text, float(platform::kToastSeconds));
    toast.Update(float(std::max(0.0, platform::AppTime() - t->shownAt)));
  }
  // Time is counted from the previous Build, so a second Build at the same unscaledTime ages the
  // toast by nothing. The first Build has no earlier time to count from.
  if (lastFrameTime_ >= 0) toast.Update(std::max(0.0f, Time::unscaledTime - lastFrameTime_));
  lastFrameTime_ = Time::unscaledTime;
  toast.Draw(draw_);
  built_ = true;
}

void UISystem::Render() {
  Build();
  draw_.End();
}

// ---- touches and mouse ----

void UISystem::Pointer(PointerPhase phase, int id, Vec2 position) { events_.push_back({phase, id, position}); }

void UISystem::ReadInput() {
  // Without this check, a second call within one input frame would queue the same touches again.
  if (Input::frame() == inputFrame_) return;  // this frame's input was read already
  inputFrame_ = Input::frame();
  bool mouseIsTouch = false;
  for (const Touch& t : Input::touches()) {
    // Id 0 is kept for the mouse, so finger 0 becomes pointer 1.
    const int id = t.fromMouse ? 0 : t.fingerId + 1;
    mouseIsTouch |= t.fromMouse;
    switch (t.phase) {
      case TouchPhase::Began:
        events_.push_back({PointerPhase::Down, id, t.position});
        break;
      case TouchPhase::Moved:
        events_.push_back({PointerPhase::Move, id, t.position});
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled:
        events_.push_back({PointerPhase::Up, id, t.position});
        break;
      default:
        break;
    }
  }
  const Vec2 m = Input::mousePosition();
  // When the mouse already arrives as a touch, its button must not add a second press with the
  // same id.
  if (!mouseIsTouch && Input::touchCount() == 0) {  // the mouse not standing in for a finger
    if (Input::GetMouseButtonDown(0)) events_.push_back({PointerPhase::Down, 0, m});
    else if (Input::GetMouseButtonUp(0)) events_.push_back({PointerPhase::Up, 0, m});
  }
  // Hovering counts once the mouse has moved: a machine without one never puts a pointer at (0, 0).
  if (haveMouse_ && m != lastMouse_) events_.push_back({PointerPhase::Move, 0, m});
  haveMouse_ = true;
  lastMouse_ = m;
}

// pressed and released last for one frame, so they are cleared before new events can set them.
// Events are routed against the rectangles of the last Build, which is what the player saw.
void UISystem::FrameBegin() {
  primary_.pressed = primary_.released = false;
  ReadInput();
  if (events_.empty()) return;
  if (!built_) Build(false);  // the first frame: touches need a layout to land on
  // The queue is swapped out first, so a handler that calls Pointer adds to the next frame's
  // events instead of changing the list being walked.
  std::vector<Event> events;
  events.swap(events_);
  for (const Event& e : events) Route(e);
}

// Goes from the last painted entry to the first and skips objects destroyed or deactivated since
// the layout. The clip is compared in window pixels, the rectangle in the element's untransformed
// space.
const UISystem::Hit* UISystem::HitAt(Vec2 p) const {
  for (auto it = hits_.rbegin(); it != hits_.rend(); ++it) {
    const Hit& h = *it;
    GameObject* go = h.object.get();
    if (!go || !go->activeInHierarchy()) continue;
    if (h.clipped && !h.clip.Contains(p)) continue;
    if (h.rect.Contains(h.inverse.Apply(p))) return &h;
  }
  return nullptr;
}

// Climbing the parents lets a label or icon on a button pass its touch to the button.
// AcceptsPointer isn't asked here, so an unwilling handler still stops the climb.
GameObject* UISystem::HandlerObjectFor(GameObject* hit) const {
  for (Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent()) {
    for (const auto& c : t->gameObject()->components())
      if (c->isActiveAndEnabled() && !c->isDestroying() && dynamic_cast<PointerHandler*>(c.get())) return t->gameObject();
  }
  return nullptr;
}

// The topmost hit must be obj or one of its descendants, so a point where something else covers
// obj counts as outside. A null obj gives false.
bool UISystem::InsideElement(GameObject* obj, Vec2 p) const {
  const Hit* h = HitAt(p);
  for (Transform* t = h ? h->object->transform() : nullptr; t; t = t->parent())
    if (t->gameObject() == obj) return true;
  return false;
}

void UISystem::Route(const Event& e) {
  auto where = std::find_if(pointers_.begin(), pointers_.end(), [&](const auto& p) { return p.first == e.id; });
  if (where == pointers_.end()) {
    pointers_.push_back({e.id, e.pos});
    where = pointers_.end() - 1;
  }
  where->second = e.pos;
  // The first pointer to go down stays primary until it is lifted, and other fingers don't touch
  // the GUI state meanwhile. With none down, a hovering mouse still updates the position.
  const bool primary = primaryId_ < 0 || primaryId_ == e.id;

  switch (e.phase) {
    case PointerPhase::Down: {
      if (primary) {
        primaryId_ = e.id;
        primary_.held = primary_.pressed = true;
        primary_.pressAt = primary_.position = e.pos;
      }
      const Hit* h = HitAt(e.pos);
      // A press that hits nothing is recorded too, with onUI false and no handlers.
      Pressed p{e.id, nullptr, {}, e.pos, h != nullptr};
      // Every willing handler on that object takes the press (a button and a hold trigger together);
      // an object whose handlers all refuse (a non-interactable button) swallows it.
      if (GameObject* target = h ? HandlerObjectFor(h->object.get()) : nullptr) {
        p.handlerObject = target;
        for (const auto& c : target->components()) {
          auto* ph = dynamic_cast<PointerHandler*>(c.get());
          if (ph && c->isActiveAndEnabled() && !c->isDestroying() && ph->AcceptsPointer()) p.handlers.emplace_back(c.get());
        }
      }
      // Stored before the handlers run, so a query or a scene unload from inside OnPointerDown
      // already finds the press.
      pressed_.push_back(p);
      const std::vector<Ref<Component>> took = p.handlers;
      for (const auto& r : took)
        if (Component* c = r.get()) dynamic_cast<PointerHandler*>(c)->OnPointerDown({e.id, e.pos, e.pos, true});
      break;
    }
    case PointerPhase::Move: {
      if (primary) primary_.position = e.pos;
      // Handlers may change pressed_, so the matching presses are copied before they are called.
      std::vector<Pressed> moving;
      for (const Pressed& p : pressed_)
        if (p.id == e.id) moving.push_back(p);
      for (const Pressed& p : moving) {
        bool inside = InsideElement(p.handlerObject.get(), e.pos);
        for (const auto& r : p.handlers) {
          Component* c = r.get();
          // Drags go to the handlers that took the press even when the pointer has left the
          // element; inside tells them which case it is.
          if (c && c->isActiveAndEnabled()) dynamic_cast<PointerHandler*>(c)->OnPointerDrag({e.id, e.pos, p.pressAt, inside});
        }
      }
      break;
    }
    case PointerPhase::Up: {
      if (primary) {
        primary_.held = false;
        primary_.released = true;
        primary_.releaseAt = primary_.position = e.pos;
        primaryId_ = -1;
      }
      // The presses leave pressed_ before the callbacks, so a handler that unloads the scene can't
      // have them released a second time.
      std::vector<Pressed> ended;
      for (auto it = pressed_.begin(); it != pressed_.end();) {
        if (it->id == e.id) {
          ended.push_back(*it);
          it = pressed_.erase(it);
        } else {
          ++it;
        }
      }
      for (const Pressed& p : ended) {
        bool inside = InsideElement(p.handlerObject.get(), e.pos);
        PointerEvent ev{e.id, e.pos, p.pressAt, inside};
        for (const auto& r : p.handlers) {
          Component* c = r.get();
          // Unlike a drag, the release also reaches disabled components, so they can drop what
          // they hold.
          if (!c) continue;
          auto* h = dynamic_cast<PointerHandler*>(c);
          h->OnPointerUp(ev);
          // A handler may go during another's OnPointerUp; a click needs it still there and willing.
          if (inside && r && r->isActiveAndEnabled() && h->AcceptsPointer()) h->OnPointerClick(ev);
        }
      }
      if (e.id != 0) {  // a finger is gone once lifted; the mouse stays where it is
        // Looked up again because the callbacks may have changed pointers_, which would leave the
        // earlier iterator stale.
        auto gone = std::find_if(pointers_.begin(), pointers_.end(), [&](const auto& q) { return q.first == e.id; });
        if (gone != pointers_.end()) pointers_.erase(gone);
      }
      break;
    }
  }
}

// Routes at once instead of queueing as Pointer does. True means the element was reachable at its
// centre, not that a handler accepted the click.
bool UISystem::Click(GameObject* element) {
  if (!element) return false;
  if (!built_) Build(false);
  RectTransform* rt = element->GetComponent<RectTransform>();
  if (!rt || !rt->laidOut() || !element->activeInHierarchy()) return false;
  Vec2 at = rt->screenCenter();
  if (!InsideElement(element, at)) return false;
  const int id = 9999;  // a finger of its own, apart from real ones
  Route({PointerPhase::Down, id, at});
  Route({PointerPhase::Up, id, at});
  return true;
}

// ---- queries ----

GameObject* UISystem::ElementAt(Vec2 p) const {
  const Hit* h = HitAt(p);
  return h ? h->object.get() : nullptr;
}

bool UISystem::PointerOverUI(int id) const {
  // A press that began on an element counts until it is lifted, even after the pointer slides off.
  for (const Pressed& p : pressed_)
    if (p.id == id && p.onUI) return true;
  // Otherwise the current position decides, against canvas elements first and then the
  // immediate-mode areas.
  for (const auto& [pid, pos] : pointers_)
    if (pid == id) return HitAt(pos) != nullptr || GUI::Covers(pos);
  return false;
}

bool UISystem::PointerOverUI() const {
  for (const auto& [pid, pos] : pointers_)
    if (PointerOverUI(pid)) return true;
  return false;
}

bool UI::PointerOverUI() {
  UISystem* ui = UISystem::Current();
  // Without a current world or an installed system the answer is false, so game code can ask at
  // any time.
  return ui && ui->PointerOverUI();
}

bool UI::PointerOverUI(int id) {
  UISystem* ui = UISystem::Current();
  return ui && ui->PointerOverUI(id);
}

}  // namespace vz::ui
