// Turns a drag on the right part of the screen into yaw and pitch increments for a camera rig.
#include "engine/kits/CameraDragC.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UI.h"

namespace vz {

// A negative pointerId means the mouse, which is tested with the overload that takes no id. The
// share test comes first: with screenShare 0.5 on a 1920-pixel-wide screen, a press at x below 960
// is refused.
bool CameraDragC::StartsHere(Vec2 p, int pointerId) const {
  Vec2 screen = Input::screenSize();
  if (p.x < screen.x * (1.0f - screenShare)) return false;
  if (pointerId >= 0 ? ui::UI::PointerOverUI(pointerId) : ui::UI::PointerOverUI()) return false;
  // Another camera drawn over the main view (the minimap) keeps its own touches.
  Camera* main = Camera::main();
  if (auto* rs = gfx::RenderSystem::Current())
    for (const auto& c : rs->lastCameras()) {
      // Cameras at or below the main camera's depth don't block a drag. Without a main camera,
      // each listed one does.
      if (!c || c.get() == main || (main && c->depth <= main->depth)) continue;
      gfx::Viewport v = c->PixelViewport();
      // On a 1080-pixel-high screen, a viewport with y 800 and height 200 gets top 80, so it
      // claims pointer y from 80 up to 280.
      float top = screen.y - float(v.y + v.height);  // viewports count from the bottom
      if (p.x >= float(v.x) && p.x < float(v.x + v.width) && p.y >= top && p.y < top + float(v.height)) return false;
    }
  return true;
}

void CameraDragC::Update() {
  float yaw = 0, pitch = 0;
  // Scaling by height makes a swipe over the same fraction of the screen turn equally far: 0.14
  // degrees per pixel at 1080 becomes 0.07 at 2160.
  float k = degreesPerPixel * (1080.0f / std::max(1.0f, Input::screenSize().y));
  const auto& touches = Input::touches();
  if (active_ && finger_ >= 0) {
    // Cleared first and set again only if the finger is still down, so a touch that has vanished
    // from the list also ends the drag.
    active_ = false;
    for (const Touch& t : touches)
      if (t.fingerId == finger_ && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) {
        active_ = true;
        yaw = t.deltaPosition.x * k;
        pitch = t.deltaPosition.y * k;
      }
  } else if (active_ && finger_ == -1) {
    active_ = Input::GetMouseButton(0) || Input::GetMouseButton(1);
    Vec2 m = Input::mousePosition();
    if (active_) {
      yaw = (m.x - mouseLast_.x) * k;
      pitch = (m.y - mouseLast_.y) * k;
    }
    mouseLast_ = m;
  }
  // Also reached in the frame a drag ends, so a finger landing in that frame can take over. A new
  // drag adds no turn until the next frame.
  if (!active_) {
    finger_ = -2;
    for (const Touch& t : touches)
      if (t.phase == TouchPhase::Began && StartsHere(t.position, t.fingerId)) {
        finger_ = t.fingerId;
        active_ = true;
        break;
      }
    if (!active_ && touches.empty() && (Input::GetMouseButtonDown(0) || Input::GetMouseButtonDown(1)) &&
        StartsHere(Input::mousePosition(), -1)) {
      finger_ = -1;
      active_ = true;
      mouseLast_ = Input::mousePosition();
    }
  }
  if (invertY) pitch = -pitch;
  if (yaw != 0 || pitch != 0) lastDrag_ = Time::unscaledTime;
  Write(yaw, pitch);
}

void CameraDragC::Write(float yaw, float pitch) {
  yawDelta = yaw;
  pitchDelta = pitch;
  if (!receiver) return;
  // Written every frame, zero when still: the orbit adds the increments each frame.
  bool found = false;
  for (const auto& c : receiver->components()) {
    // The codec comparison proves both fields are floats before the casts below write through
    // them. The first component that qualifies gets the values, and later ones are not looked at.
    const FieldInfo* fy = c->type().FindField(yawField);
    const FieldInfo* fp = c->type().FindField(pitchField);
    if (!fy || !fp || fy->codec != &CodecFor<float>() || fp->codec != &CodecFor<float>()) continue;
    *static_cast<float*>(fy->access(c.get())) = yaw;
    *static_cast<float*>(fp->access(c.get())) = pitch;
    found = true;
    break;
  }
  if (!found)
    LogOnce("CameraDragC.noReceiver." + receiver->name, "CameraDragC: ", receiver->name, " has no component with ", yawField,
            " and ", pitchField);
}

// Zeros are written out because the receiver would otherwise go on adding the last increments
// every frame.
void CameraDragC::OnDisable() {
  active_ = false;
  finger_ = -2;
  Write(0, 0);
}

VZ_REFLECT(CameraDragC) {
  VZ_FIELD(receiver);
  VZ_FIELD(yawField);
  VZ_FIELD(pitchField);
  VZ_FIELD(degreesPerPixel);
  VZ_FIELD(invertY);
  VZ_FIELD(screenShare);
}

}  // namespace vz
