// Input's queue, frame edges, bindings, axes, touches and tilt.
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/reflect/Type.h"

namespace vz {
namespace {

// Held state with this frame's edges. Several holders may hold one button; a release that comes
// in the frame of the press waits for the next frame, so the press is seen.
struct Edge {
  // Each holder is listed once; the button is held while the list is not empty.
  std::vector<uint32_t> holders;
  // These are still in `holders` too, and so still count as holding, until NewFrame takes them
  // out.
  std::vector<uint32_t> pendingRelease;
  bool down = false, up = false;

  bool held() const { return !holders.empty(); }
  // Only a press from the unheld state raises `down`, so a second holder gives no new edge. Taking
  // `h` out of `pendingRelease` makes press, release, press within one frame end as held.
  void Press(uint32_t h) {
    bool was = held();
    std::erase(pendingRelease, h);
    if (std::find(holders.begin(), holders.end(), h) == holders.end()) holders.push_back(h);
    if (!was) down = true;
  }
  // A release from a holder not in the list does nothing, so it gives no false `up`. With J and
  // the mouse both on Fire1, letting go of J alone leaves Fire1 held.
  void Release(uint32_t h) {
    if (std::find(holders.begin(), holders.end(), h) == holders.end()) return;
    // While `down` is set, every holder came in this frame, because `down` rises only from an
    // empty list. Testing the button's edge is therefore enough to know that `h` is new.
    if (down) {
      if (std::find(pendingRelease.begin(), pendingRelease.end(), h) == pendingRelease.end()) pendingRelease.push_back(h);
      return;
    }
    std::erase(holders, h);
    if (!held()) up = true;
  }
  void ReleaseSource(InputSource s) {
    // Copied out first, because Release may erase from `holders` and would upset a loop over it.
    std::vector<uint32_t> mine;
    for (uint32_t h : holders)
      if ((h >> 24) == uint32_t(s)) mine.push_back(h);
    for (uint32_t h : mine) Release(h);
  }
  // Must run before the frame's events are applied. A key pressed and released within frame 5
  // reads as down and held in frame 5, then as up and no longer held in frame 6.
  void NewFrame() {
    down = up = false;
    bool was = held();
    for (uint32_t h : pendingRelease) std::erase(holders, h);
    pendingRelease.clear();
    if (was && !held()) up = true;
  }
};

// The source takes the top 8 bits and the id the low 24, so source 2 with id 5 gives 0x02000005.
// ReleaseSource shifts by 24 to get the source back; an id above 24 bits loses its upper part.
uint32_t Holder(InputSource s, int id) { return (uint32_t(s) << 24) | (uint32_t(id) & 0xFFFFFFu); }
// Keys hold the buttons bound to them under their own code, apart from other holders.
uint32_t KeyHolder(InputSource s, KeyCode k) { return Holder(s, 0x100 + int(k)); }

// One value per source, so that one letting go does not wipe out another; Pick chooses among them.
// `keyboard` is smoothed over time and `keyboardRaw` is not, but for the mouse axes both hold the
// same movement.
struct AxisState {
  float script = 0, screen = 0, controller = 0;
  float keyboard = 0, keyboardRaw = 0;
};

enum class Kind { Button, Axis, Key, MouseButton, MouseMove, Wheel, TouchEvent, Stick, Controller, Release };

// One record for all kinds, each using some of the fields. Two are reused: `pos` carries the value
// of a Stick event, and `down` means connected in a Controller event.
struct Event {
  Kind kind;
  std::string name;
  bool down = false;
  float value = 0;
  InputSource source = InputSource::Script;
  int id = 0;
  KeyCode key = KeyCode::None;
  Vec2 pos{0, 0}, delta{0, 0};
  int64_t touchId = 0;
  TouchPhase phase = TouchPhase::Began;
};

// `rawId` is the id the source gave, `t.fingerId` the small number handed to callers, and `prev`
// the position at the start of the frame. The pending flags put off an end that came in the
// touch's first frame.
struct TouchRec {
  int64_t rawId;
  Touch t;
  Vec2 prev;
  bool pendingEnd = false;
  bool pendingCancel = false;
};

// The mouse takes the lowest 64-bit value as its touch id, and QueueTouch moves an incoming touch
// off it.
constexpr int64_t kMouseTouch = INT64_MIN;
constexpr int64_t kScriptTouchBase = INT64_MIN + 1;
// Sensitivity and gravity are axis units per second: at 3, a held key takes a third of a second to
// go from 0 to 1.
constexpr float kAxisSensitivity = 3, kAxisGravity = 3, kStickDeadZone = 0.2f, kMouseAxisScale = 0.1f;

// Entries are made by the first event that names them, so these names can be asked for earlier
// without a log line.
const char* const kStandardButtons[] = {"Fire1", "Fire2", "Fire3", "Fire5", "Shoot", "Special", "Jump", "Brake"};
const char* const kStandardAxes[] = {"Horizontal", "Vertical", "Mouse X", "Mouse Y", "Mouse ScrollWheel"};

struct State {
  int64_t frame = 0;
  std::vector<Event> queue;
  // The transparent comparator lets a string_view be looked up without building a string.
  std::map<std::string, Edge, std::less<>> buttons;
  std::array<Edge, size_t(KeyCode::Count)> keys;
  std::map<std::string, AxisState, std::less<>> axes;
  std::vector<std::pair<KeyCode, std::string>> bindings;
  // `touchRecs` is the working state; `touches` is the copy BeginFrame makes for callers once all
  // events are applied.
  std::vector<TouchRec> touchRecs;
  std::vector<Touch> touches;
  // Raw id of the finger that stands in for the mouse; later fingers do not take over while it is
  // down.
  std::optional<int64_t> primaryTouch;
  bool mouseAsTouch = true;
  Vec2 mouse{0, 0}, pointerDelta{0, 0}, scroll{0, 0};
  Vec2 screen{1280, 720};
  Vec2 sticks[2] = {{0, 0}, {0, 0}};
  int controllers = 0;
  std::optional<Vec3> tilt;
  int64_t nextScriptTouch = 0;
};

// Built on first use, because `kDefaults` at the end of the file already binds keys during static
// initialization.
State& S() {
  static State s;
  return s;
}

bool Standard(std::string_view name, const char* const* list, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (name == list[i]) return true;
  return false;
}

// Never adds an entry, so asking for an unknown name changes nothing; unless the name is a
// standard one, it is logged once.
const Edge* FindButton(std::string_view name) {
  auto& s = S();
  auto it = s.buttons.find(name);
  if (it != s.buttons.end()) return &it->second;
  if (!Standard(name, kStandardButtons, std::size(kStandardButtons)))
    LogOnce(Str("input-button-", name), "Input button \"", name, "\" is not set up; it reads as not pressed");
  return nullptr;
}

Edge& ButtonEdge(std::string_view name) {
  auto& s = S();
  auto it = s.buttons.find(name);
  if (it == s.buttons.end()) it = s.buttons.emplace(std::string(name), Edge{}).first;
  return it->second;
}

AxisState& AxisOf(std::string_view name) {
  auto& s = S();
  auto it = s.axes.find(name);
  if (it == s.axes.end()) it = s.axes.emplace(std::string(name), AxisState{}).first;
  return it->second;
}

// KeyCode::None and codes out of range get an edge that is never pressed, so callers need no check
// of their own.
const Edge& KeyEdge(KeyCode k) {
  static const Edge none;
  int i = int(k);
  return i > 0 && i < int(KeyCode::Count) ? S().keys[size_t(i)] : none;
}

// NaN and infinity become 0, since std::clamp would let NaN through.
float Finite(float v) { return std::isfinite(v) ? std::clamp(v, -1e6f, 1e6f) : 0.0f; }

Vec2 DeadZone(Vec2 v) {
  float len = glm::length(v);
  // Written as a negated comparison so that a NaN length also gives zero.
  if (!(len > kStickDeadZone)) return {0, 0};
  // Rescaled so the output starts at 0 at the edge of the zone instead of jumping: length 0.6
  // gives (0.6 - 0.2) / 0.8 = 0.5. A corner such as (1, 1) is capped at length 1.
  float scaled = std::min(1.0f, (len - kStickDeadZone) / (1 - kStickDeadZone));
  return v / len * scaled;
}

// Updates the key's own edge, then every button bound to it. The holder includes the key code, so
// two keys on one button hold it independently.
void ApplyKey(KeyCode key, bool down, InputSource source) {
  auto& s = S();
  int i = int(key);
  if (i <= 0 || i >= int(KeyCode::Count)) return;
  uint32_t h = KeyHolder(source, key);
  if (down) s.keys[size_t(i)].Press(h);
  else s.keys[size_t(i)].Release(h);
  // Touch standing in for the mouse never fires the mouse's bindings: a tap on the joystick is
  // not an attack.
  if (source == InputSource::Touch) return;
  for (const auto& [k, name] : s.bindings) {
    if (k != key) continue;
    Edge& e = ButtonEdge(name);
    if (down) e.Press(h);
    else e.Release(h);
  }
}

// Gives the lowest number not in use. A touch that has ended keeps its number until BeginFrame
// removes its record.
int FreeFingerId() {
  auto& s = S();
  for (int id = 0;; ++id) {
    bool used = std::any_of(s.touchRecs.begin(), s.touchRecs.end(), [&](const TouchRec& r) { return r.t.fingerId == id; });
    if (!used) return id;
  }
}

// Skips records that have ended or are about to, so a new touch with the same raw id gets a record
// of its own instead of reviving the old one.
TouchRec* LiveTouch(int64_t rawId) {
  for (auto& r : S().touchRecs)
    if (r.rawId == rawId && !r.pendingEnd && r.t.phase != TouchPhase::Ended && r.t.phase != TouchPhase::Canceled) return &r;
  return nullptr;
}

// Moves one touch through its phases; real touches, script taps and the mouse all come through
// here. The first one that is not the mouse also drives the mouse position and holds Mouse0 until
// it ends.
void ApplyTouch(int64_t rawId, TouchPhase phase, Vec2 pos) {
  auto& s = S();
  bool fromMouse = rawId == kMouseTouch;
  TouchRec* r = LiveTouch(rawId);
  if (phase == TouchPhase::Began) {
    if (r) return;  // already down: a repeated press changes nothing
    TouchRec rec{rawId, {}, pos};
    rec.t.fingerId = FreeFingerId();
    rec.t.phase = TouchPhase::Began;
    rec.t.position = rec.t.startPosition = pos;
    rec.t.fromMouse = fromMouse;
    s.touchRecs.push_back(rec);
    // The mouse is left out because its event has already pressed Mouse0 under its own source.
    if (!fromMouse && !s.primaryTouch) {
      s.primaryTouch = rawId;
      s.mouse = pos;
      ApplyKey(KeyCode::Mouse0, true, InputSource::Touch);
    }
    return;
  }
  // A move or an end without a live touch is dropped, as when the mouse moves with no button down.
  if (!r) return;
  Vec2 moved = pos - r->t.position;
  r->t.position = pos;
  bool primary = s.primaryTouch && *s.primaryTouch == rawId;
  if (primary) {
    s.mouse = pos;
    s.pointerDelta += moved;
  }
  if (phase == TouchPhase::Moved || phase == TouchPhase::Stationary) return;
  bool cancel = phase == TouchPhase::Canceled;
  // A touch that ends in its first frame still shows Began in that frame; BeginFrame turns it into
  // Ended or Canceled in the next.
  if (r->t.phase == TouchPhase::Began) {
    r->pendingEnd = true;
    r->pendingCancel = cancel;
  } else {
    r->t.phase = cancel ? TouchPhase::Canceled : TouchPhase::Ended;
  }
  if (primary) {
    s.primaryTouch.reset();
    ApplyKey(KeyCode::Mouse0, false, InputSource::Touch);
  }
}

void Apply(const Event& e) {
  auto& s = S();
  switch (e.kind) {
    case Kind::Button: {
      Edge& b = ButtonEdge(e.name);
      uint32_t h = Holder(e.source, e.id);
      if (e.down) b.Press(h);
      else b.Release(h);
      break;
    }
    case Kind::Axis: {
      AxisState& a = AxisOf(e.name);
      float v = std::clamp(Finite(e.value), -1.0f, 1.0f);
      // Each source has its own slot; Mouse, Touch and any other source not named here share the
      // screen slot.
      if (e.source == InputSource::Script) a.script = v;
      else if (e.source == InputSource::Controller) a.controller = v;
      else a.screen = v;
      break;
    }
    case Kind::Key:
      ApplyKey(e.key, e.down, e.source);
      break;
    case Kind::MouseButton: {
      s.mouse = e.pos;
      // Relies on the mouse buttons being consecutive key codes; QueueMouseButton lets only 0 to 2
      // through.
      ApplyKey(KeyCode(int(KeyCode::Mouse0) + e.id), e.down, InputSource::Mouse);
      if (e.id == 0 && s.mouseAsTouch) ApplyTouch(kMouseTouch, e.down ? TouchPhase::Began : TouchPhase::Ended, e.pos);
      break;
    }
    case Kind::MouseMove:
      s.mouse = e.pos;
      s.pointerDelta += e.delta;
      if (s.mouseAsTouch) ApplyTouch(kMouseTouch, TouchPhase::Moved, e.pos);
      break;
    case Kind::Wheel:
      s.scroll += e.delta;
      break;
    case Kind::TouchEvent:
      ApplyTouch(e.touchId, e.phase, e.pos);
      break;
    case Kind::Stick:
      s.sticks[e.id & 1] = e.pos;
      break;
    case Kind::Controller:
      // Never below zero, so a disconnect with no matching connect does not cancel out a later
      // connect.
      s.controllers = std::max(0, s.controllers + (e.down ? 1 : -1));
      break;
    case Kind::Release:
      // Goes through Release, so a press from this same frame still shows for the frame and drops
      // in the next.
      for (auto& [name, b] : s.buttons) b.ReleaseSource(e.source);
      for (auto& k : s.keys) k.ReleaseSource(e.source);
      // The mouse's touch is not a holder, so ReleaseSource cannot end it.
      if (e.source == InputSource::Mouse) ApplyTouch(kMouseTouch, TouchPhase::Ended, s.mouse);
      break;
  }
}

// Moves `keyboard` toward the keys' direction, or back to 0 without overshooting when `raw` is 0.
// With dt 0.1 a held key gives 0.3, 0.6, 0.9, 1; after release it gives 0.7, 0.4, 0.1, 0. From
// 0.6, the opposite key gives -0.3 in the first step.
void SmoothKeyboardAxis(AxisState& a, float raw, float dt) {
  a.keyboardRaw = raw;
  float& v = a.keyboard;
  if (raw != 0) {
    if (v * raw < 0) v = 0;  // reversing snaps through the middle
    v += raw * kAxisSensitivity * dt;
    v = std::clamp(v, -1.0f, 1.0f);
    if (raw > 0) v = std::min(v, raw);
    else v = std::max(v, raw);
  } else if (v > 0) {
    v = std::max(0.0f, v - kAxisGravity * dt);
  } else if (v < 0) {
    v = std::min(0.0f, v + kAxisGravity * dt);
  }
}

// Opposite directions cancel to 0, and two keys for the same direction still count as 1.
float KeyPair(KeyCode neg1, KeyCode neg2, KeyCode pos1, KeyCode pos2) {
  float v = 0;
  if (KeyEdge(pos1).held() || KeyEdge(pos2).held()) v += 1;
  if (KeyEdge(neg1).held() || KeyEdge(neg2).held()) v -= 1;
  return v;
}

void Push(Event e) { S().queue.push_back(std::move(e)); }

}  // namespace

// ---- the frame ----

void Input::BeginFrame(float unscaledDt) {
  auto& s = S();
  // A negative or non-finite step falls back to the engine's last one, or to 1/60 s when that is
  // not positive either.
  float dt = unscaledDt >= 0 && std::isfinite(unscaledDt) ? unscaledDt
                                                          : (Time::unscaledDeltaTime > 0 ? Time::unscaledDeltaTime : 1.0f / 60);
  // Limits how far a keyboard axis can travel after a long stall: 0.25 s at 3 per second is 0.75.
  dt = std::min(dt, 0.25f);
  ++s.frame;
  // The old edges go before the queue is applied, so any edge seen after this call belongs to this
  // frame.
  for (auto& [name, e] : s.buttons) e.NewFrame();
  for (auto& e : s.keys) e.NewFrame();
  // Has to come before the loop below: touches marked Ended there must stay visible for this whole
  // frame and leave at the start of the next.
  std::erase_if(s.touchRecs,
                [](const TouchRec& r) { return r.t.phase == TouchPhase::Ended || r.t.phase == TouchPhase::Canceled; });
  for (auto& r : s.touchRecs) {
    r.prev = r.t.position;
    if (r.pendingEnd) {
      r.t.phase = r.pendingCancel ? TouchPhase::Canceled : TouchPhase::Ended;
      r.pendingEnd = false;
    } else {
      // Only a starting value; it becomes Moved below if this frame's events change the position,
      // and an end event overrides it.
      r.t.phase = TouchPhase::Stationary;
    }
  }
  s.pointerDelta = {0, 0};
  s.scroll = {0, 0};

  std::vector<Event> q;
  // Empties the queue in one step; whatever is queued after this waits for the next BeginFrame.
  q.swap(s.queue);
  for (const Event& e : q) Apply(e);

  s.touches.clear();
  for (auto& r : s.touchRecs) {
    r.t.deltaPosition = r.t.position - r.prev;
    // Decided on the net movement, so a touch that moves and comes back within a frame stays
    // Stationary. Began and Ended are left as they are.
    if (r.t.phase == TouchPhase::Stationary && r.t.deltaPosition != Vec2(0, 0)) r.t.phase = TouchPhase::Moved;
    s.touches.push_back(r.t);
  }

  Vec2 left = s.controllers > 0 ? DeadZone(s.sticks[0]) : Vec2(0, 0);
  Vec2 right = s.controllers > 0 ? DeadZone(s.sticks[1]) : Vec2(0, 0);
  // These references stay valid while AxisOf adds more names below, because inserting into a
  // std::map does not move its elements.
  AxisState& h = AxisOf("Horizontal");
  AxisState& v = AxisOf("Vertical");
  // The controller part of these four axes is set from the sticks each frame, and is 0 with no
  // controller connected. Y is negated, so a stick at negative y gives a positive Vertical.
  h.controller = left.x;
  v.controller = -left.y;
  AxisOf("Mouse X").controller = right.x;
  AxisOf("Mouse Y").controller = -right.y;
  SmoothKeyboardAxis(h, KeyPair(KeyCode::A, KeyCode::LeftArrow, KeyCode::D, KeyCode::RightArrow), dt);
  SmoothKeyboardAxis(v, KeyPair(KeyCode::S, KeyCode::DownArrow, KeyCode::W, KeyCode::UpArrow), dt);
  // The pointer's movement is the mouse axes' "keyboard" part: it needs no smoothing.
  AxisState& mx = AxisOf("Mouse X");
  AxisState& my = AxisOf("Mouse Y");
  // Ten units of pointer movement to the right give 1. The value is not clamped, so a fast move
  // goes beyond 1.
  mx.keyboard = mx.keyboardRaw = s.pointerDelta.x * kMouseAxisScale;
  my.keyboard = my.keyboardRaw = -s.pointerDelta.y * kMouseAxisScale;
  AxisState& wheel = AxisOf("Mouse ScrollWheel");
  wheel.keyboard = wheel.keyboardRaw = s.scroll.y * kMouseAxisScale;
}

// Drops everything held, queued or bound, the tilt override and the frame count; the screen size
// survives because it describes the window rather than the play state.
void Input::Reset() {
  Vec2 screen = S().screen;
  S() = State{};
  S().screen = screen;
  UseDefaultBindings();
}

int64_t Input::frame() { return S().frame; }

// ---- buttons and axes ----

bool Input::GetButton(std::string_view name) {
  const Edge* e = FindButton(name);
  return e && e->held();
}
bool Input::GetButtonDown(std::string_view name) {
  const Edge* e = FindButton(name);
  return e && e->down;
}
bool Input::GetButtonUp(std::string_view name) {
  const Edge* e = FindButton(name);
  return e && e->up;
}

namespace {
const AxisState* FindAxis(std::string_view name) {
  auto& s = S();
  auto it = s.axes.find(name);
  if (it != s.axes.end()) return &it->second;
  if (!Standard(name, kStandardAxes, std::size(kStandardAxes)))
    LogOnce(Str("input-axis-", name), "Input axis \"", name, "\" is not set up; it reads as 0");
  return nullptr;
}
// The first source that is not 0 wins: script, then screen, then controller, then keyboard or
// mouse. A script value of 0 therefore gives the axis back to the other sources instead of forcing
// it to rest.
float Pick(const AxisState& a, bool raw) {
  for (float v : {a.script, a.screen, a.controller})
    if (v != 0) return v;
  return raw ? a.keyboardRaw : a.keyboard;
}
}  // namespace

float Input::GetAxis(std::string_view name) {
  const AxisState* a = FindAxis(name);
  return a ? Pick(*a, false) : 0.0f;
}
float Input::GetAxisRaw(std::string_view name) {
  const AxisState* a = FindAxis(name);
  return a ? Pick(*a, true) : 0.0f;
}

// ---- keys ----

bool Input::GetKey(KeyCode key) { return KeyEdge(key).held(); }
bool Input::GetKeyDown(KeyCode key) { return KeyEdge(key).down; }
bool Input::GetKeyUp(KeyCode key) { return KeyEdge(key).up; }

namespace {
KeyCode NamedKey(std::string_view name) {
  KeyCode k = KeyFromName(name);
  if (k == KeyCode::None) LogOnce(Str("input-key-", name), "Unknown key name \"", name, "\"");
  return k;
}
}  // namespace

bool Input::GetKey(std::string_view name) { return GetKey(NamedKey(name)); }
bool Input::GetKeyDown(std::string_view name) { return GetKeyDown(NamedKey(name)); }
bool Input::GetKeyUp(std::string_view name) { return GetKeyUp(NamedKey(name)); }

// The mouse buttons are keys too, so a click counts, and so does a finger standing in for Mouse0.
bool Input::anyKey() {
  return std::any_of(S().keys.begin(), S().keys.end(), [](const Edge& e) { return e.held(); });
}
bool Input::anyKeyDown() {
  return std::any_of(S().keys.begin(), S().keys.end(), [](const Edge& e) { return e.down; });
}

// ---- pointer and touch ----

namespace {
// Other numbers give KeyCode::None, which KeyEdge reads as not pressed.
KeyCode MouseKey(int button) { return button >= 0 && button <= 2 ? KeyCode(int(KeyCode::Mouse0) + button) : KeyCode::None; }
}  // namespace

bool Input::GetMouseButton(int button) { return GetKey(MouseKey(button)); }
bool Input::GetMouseButtonDown(int button) { return GetKeyDown(MouseKey(button)); }
bool Input::GetMouseButtonUp(int button) { return GetKeyUp(MouseKey(button)); }
Vec2 Input::mousePosition() { return S().mouse; }
Vec2 Input::mouseScrollDelta() { return S().scroll; }
int Input::touchCount() { return int(S().touches.size()); }
Touch Input::GetTouch(int i) {
  const auto& t = S().touches;
  return i >= 0 && i < int(t.size()) ? t[size_t(i)] : Touch{};
}
// The vector is refilled by each BeginFrame, so references to its elements do not outlast the
// frame.
const std::vector<Touch>& Input::touches() { return S().touches; }

std::optional<Touch> Input::TouchInRect(const ScreenRect& rect) {
  // Tests where the touch began, not where it is now, so a finger that started on a control still
  // belongs to it after sliding off.
  for (const Touch& t : S().touches)
    if (rect.Contains(t.startPosition)) return t;
  return std::nullopt;
}

Vec2 Input::DragInRect(const ScreenRect& rect) {
  auto t = TouchInRect(rect);
  return t ? t->position - t->startPosition : Vec2(0, 0);
}

// Takes effect at once, unlike the queued events, which wait for BeginFrame.
void Input::SetMouseAsTouch(bool on) { S().mouseAsTouch = on; }
void Input::SetScreenSize(int width, int height) {
  if (width > 0 && height > 0) S().screen = Vec2(float(width), float(height));
}
Vec2 Input::screenSize() { return S().screen; }

// ---- tilt ----

Vec3 Input::acceleration() {
  auto& s = S();
  // The override wins over the controller, whose right stick otherwise tilts the vector.
  if (s.tilt) return *s.tilt;
  if (s.controllers > 0) {
    Vec2 r = DeadZone(s.sticks[1]);
    // Completes a vector of length 1: a stick value of (0.6, 0) after the dead zone gives z =
    // -0.8. The max keeps rounding from putting a negative number under the root.
    float z = std::sqrt(std::max(0.0f, 1 - glm::dot(r, r)));
    return {r.x, -r.y, -z};
  }
  return {0, 0, -1};
}

void Input::SetAccelerationOverride(std::optional<Vec3> a) {
  // One non-finite component drops the whole override, so the controller or the resting (0, 0, -1)
  // applies again.
  if (a && !(std::isfinite(a->x) && std::isfinite(a->y) && std::isfinite(a->z))) a.reset();
  S().tilt = a;
}

// ---- sources ----

void Input::SetVirtualButton(std::string_view name, bool down, int control) {
  QueueButton(name, down, InputSource::Screen, control);
}
void Input::SetVirtualAxis(std::string_view name, float value) { QueueAxis(name, value, InputSource::Screen); }

// Like the other Queue calls it only records the event; the edge changes in the next BeginFrame. A
// release must carry the same source and id as its press, or it finds no holder.
void Input::QueueButton(std::string_view name, bool down, InputSource source, int id) {
  if (name.empty()) return;
  Event e{Kind::Button};
  e.name = std::string(name);
  e.down = down;
  e.source = source;
  e.id = id;
  Push(std::move(e));
}

// The value is stored as given; Apply clamps it to -1..1 and turns a non-finite one into 0. It
// stays in force until another event for the same source replaces it.
void Input::QueueAxis(std::string_view name, float value, InputSource source) {
  if (name.empty()) return;
  Event e{Kind::Axis};
  e.name = std::string(name);
  e.value = value;
  e.source = source;
  Push(std::move(e));
}

void Input::QueueKey(KeyCode key, bool down, InputSource source) {
  Event e{Kind::Key};
  e.key = key;
  e.down = down;
  e.source = source;
  Push(std::move(e));
}

void Input::QueueMouseButton(int button, bool down, Vec2 position) {
  if (button < 0 || button > 2) return;
  Event e{Kind::MouseButton};
  e.id = button;
  e.down = down;
  e.pos = position;
  Push(std::move(e));
}

void Input::QueueMouseMove(Vec2 position, Vec2 delta) {
  Event e{Kind::MouseMove};
  e.pos = position;
  e.delta = delta;
  Push(std::move(e));
}

void Input::QueueMouseWheel(Vec2 delta) {
  Event e{Kind::Wheel};
  e.delta = delta;
  Push(std::move(e));
}

void Input::QueueTouch(int64_t id, TouchPhase phase, Vec2 position) {
  if (id == kMouseTouch) id = kMouseTouch + 2;  // keep the mouse's own id apart
  Event e{Kind::TouchEvent};
  e.touchId = id;
  e.phase = phase;
  e.pos = position;
  Push(std::move(e));
}

// Any number but 1 means the left stick. The dead zone is applied when the value is read, so the
// stored value stays raw.
void Input::QueueControllerStick(int stick, Vec2 value) {
  Event e{Kind::Stick};
  e.id = stick == 1 ? 1 : 0;
  e.pos = Vec2(std::clamp(Finite(value.x), -1.0f, 1.0f), std::clamp(Finite(value.y), -1.0f, 1.0f));
  Push(std::move(e));
}

// Lets go of all that the source holds, for when its own release events may never arrive; axis
// values are not touched.
void Input::QueueRelease(InputSource source) {
  Event e{Kind::Release};
  e.source = source;
  Push(std::move(e));
}

void Input::QueueControllerConnected(bool connected) {
  Event e{Kind::Controller};
  e.down = connected;
  Push(std::move(e));
}

// ---- automation ----

void Input::ScriptButton(std::string_view name, bool down) { QueueButton(name, down, InputSource::Script); }
void Input::ScriptKey(KeyCode key, bool down) { QueueKey(key, down, InputSource::Script); }
// Only the name is checked here; true means the key event was queued, not that it has been
// applied.
bool Input::ScriptKey(std::string_view name, bool down) {
  KeyCode k = KeyFromName(name);
  if (k == KeyCode::None) {
    LogWarning("Unknown key name \"", name, "\"");
    return false;
  }
  ScriptKey(k, down);
  return true;
}
void Input::ScriptAxis(std::string_view name, float value) { QueueAxis(name, value, InputSource::Script); }

// Queues the press and the release together; ApplyTouch puts the end off, so the tap shows as
// Began in one frame and Ended in the next.
void Input::ScriptTap(float x, float y) {
  // A new id for each tap keeps two taps in one frame apart as two touches. The numbers repeat
  // after a million taps.
  int64_t id = kScriptTouchBase + 2 + (S().nextScriptTouch++ % 1000000);
  Event down{Kind::TouchEvent};
  down.touchId = id;
  down.phase = TouchPhase::Began;
  down.pos = Vec2(x, y);
  Event up = down;
  up.phase = TouchPhase::Ended;
  Push(std::move(down));
  Push(std::move(up));
}

// ---- bindings ----

void Input::BindKey(KeyCode key, std::string_view button) {
  if (key == KeyCode::None || button.empty()) return;
  auto& b = S().bindings;
  // The same pair is kept once, but a key may drive several buttons and a button may have several
  // keys.
  for (const auto& [k, name] : b)
    if (k == key && name == button) return;
  b.emplace_back(key, std::string(button));
}

void Input::UnbindKey(KeyCode key) {
  std::erase_if(S().bindings, [&](const auto& p) { return p.first == key; });
}
void Input::ClearBindings() { S().bindings.clear(); }

void Input::UseDefaultBindings() {
  // Replaces the current bindings rather than adding to them, so custom ones are lost.
  ClearBindings();
  const std::pair<KeyCode, const char*> defaults[] = {
      {KeyCode::Space, "Jump"},   {KeyCode::Mouse0, "Fire1"}, {KeyCode::J, "Fire1"}, {KeyCode::K, "Fire2"},
      {KeyCode::Mouse1, "Fire2"}, {KeyCode::Q, "Fire3"},      {KeyCode::F, "Fire5"}, {KeyCode::R, "Shoot"},
      {KeyCode::G, "Special"},    {KeyCode::B, "Brake"},
  };
  for (const auto& [k, name] : defaults) BindKey(k, name);
}

namespace {
// The bindings are in force from the first frame, without a Reset; each new World starts afresh.
const bool kDefaults = (Input::UseDefaultBindings(), TypeRegistry::AddStaticReset([] { Input::Reset(); }), true);
}  // namespace

}  // namespace vz
