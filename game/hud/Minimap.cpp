// The square top-down minimap in the upper-right corner.
#include "game/hud/Minimap.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/kits/CarCameraC.h"
#include "engine/platform/Screen.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/GUI.h"
#include "game/base/MissionEvents.h"
#include "game/hud/gameplay.h"

namespace {
bool Inside(const vz::Vec4& r, vz::Vec2 p) { return p.x >= r.x && p.y >= r.y && p.x < r.x + r.z && p.y < r.y + r.w; }
}  // namespace

vz::Vec4 Minimap::Viewport(float W, float H) {
  // The size follows the 16:9 width the HUD is laid out in: on a wider screen (20:9) a share of the
  // whole width grew the map over the buttons beside it. At 16:9 and narrower this is 0.175 W.
  float size = 0.175f * std::min(W, H * 16.0f / 9.0f);
  // Inside a display cut-out's insets, as the HUD canvases beside it are.
  vz::platform::SafeInsets in = vz::platform::SafeArea();
  return {W - float(in.right) - 0.015f * H - size, H - float(in.top) - size - 0.13f * H, size, size};
}

vz::Vec4 Minimap::MapRect(const vz::Vec4& v) {
  float inset = v.z * 0.5f * (1 - kMapShare);
  return {v.x + inset, v.y + inset, v.z - 2 * inset, v.w - 2 * inset};
}

vz::Vec4 Minimap::PlusRect(const vz::Vec4& f) { return {f.x + 0.825f * f.z, f.y + 0.65f * f.w, 0.15f * f.z, 0.15f * f.z}; }
vz::Vec4 Minimap::MinusRect(const vz::Vec4& f) { return {f.x + 0.675f * f.z, f.y + 0.825f * f.w, 0.15f * f.z, 0.15f * f.z}; }

void Minimap::Start() {
  cam = gameObject()->GetComponent<vz::Camera>();
  if (cam) cam->orthographicSize = float((minSize + maxSize) / 2);
  else vz::LogOnce("Minimap.noCamera", "Minimap: no camera on ", gameObject()->name);
  int n = gameplay::count;
  if (n >= 0 && n < int(targets.size())) target = targets[size_t(n)];
  if (!target) vz::LogOnce("Minimap.noTarget", "Minimap: no hero at index ", n, " of targets");
  MissionEvents* events = MissionEvents::Find();
  questM = events ? events->Controller() : nullptr;
}

bool Minimap::Stopped() const {
  MissionEvents* q = MissionEvents::Of(questM.get());
  return q && q->HeroDown();
}

vz::Vec4 Minimap::Frame() const {
  float W = float(vz::platform::ScreenWidth()), H = float(vz::platform::ScreenHeight());
  vz::Vec4 v = placed_.z > 0 ? placed_ : Viewport(W, H);
  return {v.x, H - v.y - v.w, v.z, v.w};
}

vz::Transform* Minimap::Followed() const {
  vz::Transform* hero = target.get();
  if (hero && hero->gameObject()->activeInHierarchy()) return hero;
  for (const auto& c : formCameras)
    if (vz::CarCameraC* follow = c.get(); follow && follow->isActiveAndEnabled())
      if (vz::Transform* form = follow->target.get(); form && form->gameObject()->activeInHierarchy()) return form;
  return hero;
}

void Minimap::LateUpdate() {
  if (!cam || Stopped()) return;
  float W = float(vz::platform::ScreenWidth()), H = float(vz::platform::ScreenHeight());
  placed_ = Viewport(W, H);  // again each frame: a rotation changes the screen
  cam->pixelRect = MapRect(placed_);
  float s = cam->orthographicSize;
  if (depthPlane) depthPlane->SetLocalScale(vz::Vec3(s, s, s));
  if (playerCircle) playerCircle->SetLocalScale(vz::Vec3(s / 1.5f, s / 2.25f, s / 1.5f));
  vz::Transform* body = Followed();
  if (!body) return;
  // Upright over the form: a car on a slope or the flying form in a bank must not tilt the map away.
  vz::Vec3 at = body->position();
  vz::Vec3 p = at + vz::Vec3(0, 10, 0);
  if (body == target.get()) p = body->TransformPoint(vz::Vec3(0, 10, 0));
  vz::Vec3 c = transform()->position();
  float k = std::clamp(vz::Time::deltaTime * damping, 0.0f, 1.0f);
  transform()->SetPosition(c + (p - c) * k);
  if (vz::Transform* mark = playerCircle.get(); mark && !mark->IsChildOf(body)) {
    vz::Vec3 f = body->forward();
    float yaw = glm::length(vz::Vec2(f.x, f.z)) > 1e-4f ? glm::degrees(std::atan2(f.x, f.z)) : 0.0f;
    mark->SetPosition(at + vz::Vec3(0, markerHeight, 0));
    mark->SetEulerAngles(vz::Vec3(0, yaw, 0));
  }
}

bool Minimap::Release(vz::Vec2 p) {
  if (!cam || Stopped()) return false;
  vz::Vec4 f = Frame();
  if (Inside(PlusRect(f), p) && cam->orthographicSize > float(minSize)) {
    cam->orthographicSize -= 2;
    return true;
  }
  if (Inside(MinusRect(f), p) && cam->orthographicSize < float(maxSize)) {
    cam->orthographicSize += 2;
    return true;
  }
  return false;
}

void Minimap::OnGUI() {
  if (!cam || !cam->isActiveAndEnabled()) return;
  vz::Vec4 f = Frame();
  using vz::ui::GUI;
  using vz::ui::Rect;
  GUI::DrawTexture(Rect(f.x, f.y, f.z, f.w), minimapFrame);
  // The white signs sit on the light rim and the map's light streets: a dark disc under each keeps
  // them readable.
  for (auto [r, sign] : {std::pair{PlusRect(f), &plusButton}, std::pair{MinusRect(f), &minusButton}}) {
    vz::Color tint = GUI::color;
    GUI::color = vz::Color{0.07f, 0.09f, 0.16f, 0.8f};
    GUI::DrawTexture(Rect(r.x, r.y, r.z, r.w), "circle");
    GUI::color = tint;
    GUI::DrawTexture(Rect(r.x + r.z * 0.15f, r.y + r.w * 0.15f, r.z * 0.7f, r.w * 0.7f), *sign);
  }
  // One step per release of the primary pointer (the mouse's left button, or a finger lifted), however
  // many interface passes the frame has.
  if (releaseFrame_ == vz::Input::frame()) return;
  releaseFrame_ = vz::Input::frame();
  bool done = false;
  if (vz::Input::GetMouseButtonUp(0)) done = Release(vz::Input::mousePosition());
  if (!done)
    for (const vz::Touch& t : vz::Input::touches())
      if (!t.fromMouse && t.phase == vz::TouchPhase::Ended && Release(t.position)) break;
}

VZ_REFLECT(Minimap) {
  VZ_FIELD(cam);
  VZ_FIELD(targets);
  VZ_FIELD(target);
  VZ_FIELD(damping);
  VZ_FIELD(minimapFrame);
  VZ_FIELD(plusButton);
  VZ_FIELD(minusButton);
  VZ_FIELD(depthPlane);
  VZ_FIELD(playerCircle);
  VZ_FIELD(minSize);
  VZ_FIELD(maxSize);
  VZ_FIELD(questM);
  VZ_FIELD(formCameras);
  VZ_FIELD(markerHeight);
}
