// The shot under a mission's result panel: the hero framed beside the panel, with a clear view.
#include "game/hud/ResultShot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Screen.h"
#include "engine/reflect/Reflect.h"
#include "game/base/MissionEvents.h"

namespace {

vz::Vec3 Flat(vz::Vec3 v) {
  v.y = 0;
  float l = glm::length(v);
  return l > 1e-4f ? v / l : vz::Vec3(0, 0, 1);
}

vz::Vec3 Up(vz::Vec3 flat, float pitch) {
  float p = glm::radians(pitch);
  return glm::normalize(flat * std::cos(p) + vz::Vec3(0, std::sin(p), 0));
}

uint32_t Blocking() { return vz::LayerMask::GetMask({"Default", "Building", "Vehicle", "Enemy", "Ally"}).value; }

}  // namespace

ResultShot::Pose ResultShot::Frame(vz::Vec3 look, vz::Vec3 towards, float distance, float pitch, float fovY, float aspect,
                                   float screenX) {
  vz::Vec3 dir = Up(Flat(towards), pitch);
  Pose p;
  p.position = look + dir * distance;
  // Turned about its own up axis: a point straight ahead moves across the view by the tangent of the turn.
  float tanHalf = std::tan(glm::radians(fovY) * 0.5f) * std::max(aspect, 0.1f);
  float ndc = std::clamp(2 * screenX - 1, -0.95f, 0.95f);
  float turn = std::atan(-ndc * tanHalf);
  p.rotation = vz::LookRotation(-dir) * glm::angleAxis(turn, vz::Vec3(0, 1, 0));
  return p;
}

vz::Vec3 ResultShot::ClearSide(vz::Vec3 look, vz::Vec3 front, float distance, float& pitch, float fovY, float aspect,
                               float screenX, uint32_t mask) {
  vz::Vec3 f = Flat(front);
  auto blocked = [&](vz::Vec3 from, vz::Vec3 dir, float length) {
    // Spheres along the line, wide enough that a head or a wall beside it does not fill the view;
    // one already at the hero (a thug standing over him) counts too.
    for (float d = 0.5f; d <= length + 0.01f; d += 0.5f)
      if (vz::Physics::CheckSphere(from + dir * d, 0.6f, mask, vz::QueryTriggerInteraction::Ignore)) return true;
    return false;
  };
  auto clear = [&](vz::Vec3 flat, float up) {
    Pose p = Frame(look, flat, distance, up, fovY, aspect, screenX);
    vz::Vec3 toHero = look - p.position;
    // The line to the hero and the middle of the view, where the shot looks past him.
    return !blocked(p.position, glm::normalize(toHero), glm::length(toHero) - 0.3f) &&
           !blocked(p.position, p.rotation * vz::Vec3(0, 0, 1), distance);
  };
  // A hero in a ring of thugs is seen over their heads: higher, once no side at this height is clear.
  const float base = pitch;
  for (float up : {base, std::min(base + 22.0f, 80.0f), std::min(base + 40.0f, 80.0f)})
    for (float step : {0.0f, 30.0f, -30.0f, 60.0f, -60.0f, 90.0f, -90.0f, 120.0f, -120.0f, 150.0f, -150.0f, 180.0f}) {
      vz::Vec3 side = glm::angleAxis(glm::radians(step), vz::Vec3(0, 1, 0)) * f;
      if (clear(side, up)) {
        pitch = up;
        return side;
      }
    }
  pitch = std::min(base + 40.0f, 80.0f);
  return f;
}

float ResultShot::FreeCentre(float left, float width) {
  // A panel reaching far to the left still leaves the hero a strip of a third of the screen.
  return std::clamp(left, width / 3, width) * 0.5f;
}

vz::ui::RectTransform* ResultShot::Shown(bool& down) const {
  for (const auto* list : {&successPanels, &failurePanels})
    for (const auto& p : *list)
      if (vz::ui::RectTransform* rt = p.get(); rt && rt->gameObject()->activeInHierarchy()) {
        down = list == &failurePanels;
        return rt;
      }
  return nullptr;
}

void ResultShot::Release() {
  if (!shooting) return;
  if (holding_)
    if (vz::Camera* c = camera.get()) c->gameObject()->SetActive(false);
  holding_ = false;
  shooting = false;
  hero_ = nullptr;
}

void ResultShot::LateUpdate() {
  bool down = false;
  vz::ui::RectTransform* panel = Shown(down);
  if (!panel) {
    Release();
    return;
  }
  vz::Camera* cam = camera.get();
  if (!cam) {
    vz::LogOnce("ResultShot.noCamera", "ResultShot: no camera: the result panel keeps the play view");
    return;
  }
  float W = float(vz::platform::ScreenWidth());
  // The panel's left edge as last laid out; before its first layout, where the panels stand at 16:9.
  float left = panel->laidOut() && panel->screenRect().w > 0 ? panel->screenRect().x : 0.484f * W;
  float x = W > 0 ? FreeCentre(left, W) / W : 0.5f;
  if (!shooting || down != down_) {
    MissionEvents* flow = MissionEvents::Find();
    vz::GameObject* hero = flow ? flow->ActiveHero() : nullptr;
    if (!hero) return;
    hero_ = hero;
    down_ = down;
    vz::Vec3 look = hero->transform()->position() + vz::Vec3(0, down ? downLook : standLook, 0);
    pitch_ = down ? downPitch : standPitch;
    side_ = ClearSide(look, hero->transform()->forward(), down ? downDistance : standDistance, pitch_, cam->fieldOfView,
                      cam->aspect(), x, Blocking());
    if (!cam->gameObject()->activeSelf()) {
      cam->gameObject()->SetActive(true);
      holding_ = true;
    }
    shooting = true;
  }
  vz::GameObject* hero = hero_.get();
  if (!hero) return;
  vz::Vec3 look = hero->transform()->position() + vz::Vec3(0, down_ ? downLook : standLook, 0);
  Pose p = Frame(look, side_, down_ ? downDistance : standDistance, pitch_, cam->fieldOfView, cam->aspect(), x);
  cam->transform()->SetPosition(p.position);
  cam->transform()->SetRotation(p.rotation);
}

VZ_REFLECT(ResultShot) {
  VZ_FIELD(camera);
  VZ_FIELD(successPanels);
  VZ_FIELD(failurePanels);
  VZ_FIELD(standLook);
  VZ_FIELD(standDistance);
  VZ_FIELD(standPitch);
  VZ_FIELD(downLook);
  VZ_FIELD(downDistance);
  VZ_FIELD(downPitch);
  VZ_FIELD(shooting);
}
