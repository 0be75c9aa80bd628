// Camera: viewport, projection and the conversions between screen, viewport and world points.
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/reflect/Reflect.h"

namespace vz {

// Builds the renderer's description of a camera from its transform and fields, and converts points
// between world, viewport and screen with it. Desc gathers the settings, PixelViewport resolves
// the rectangle against the screen, and the matrices and aspect are derived from both. Points
// going out to the scene pass through Unproject, and points coming back use the combined matrix
// directly. Nothing is cached, so a changed field counts from the next call, and each conversion
// repeats the whole derivation.
Camera* Camera::main() {
  if (!World::Current()) return nullptr;
  // Disabled cameras are passed over and the search goes on, so a second tagged camera takes over
  // when the first is switched off.
  for (GameObject* go : GameObject::FindGameObjectsWithTag("MainCamera"))
    for (Camera* c : go->GetComponents<Camera>())
      if (c->enabled()) return c;
  return nullptr;
}

// Desc must not call this or aspect(): both lead back to Desc and would recurse without end.
gfx::Viewport Camera::PixelViewport() const { return Desc().Resolve(platform::ScreenWidth(), platform::ScreenHeight()); }

float Camera::aspect() const {
  gfx::Viewport v = PixelViewport();
  // A viewport without height gets 16:9, which avoids dividing by zero.
  return v.height > 0 ? float(v.width) / float(v.height) : 16.0f / 9.0f;
}

gfx::CameraDesc Camera::Desc() const {
  gfx::CameraDesc d;
  d.position = transform()->position();
  d.rotation = transform()->rotation();
  d.projection = orthographic ? gfx::Projection::Orthographic : gfx::Projection::Perspective;
  d.fieldOfView = fieldOfView;
  d.orthographicSize = orthographicSize;
  d.nearClip = nearClipPlane;
  d.farClip = farClipPlane;
  int sw = platform::ScreenWidth(), sh = platform::ScreenHeight();
  if (pixelRect.z > 0 && pixelRect.w > 0) {
    d.viewport = gfx::Viewport{int(pixelRect.x), int(pixelRect.y), int(pixelRect.z), int(pixelRect.w)};
  } else {
    // The edges are clamped rather than the size, so a rectangle hanging off the screen is cut: x
    // -0.25 with width 0.5 gives edges 0 and 0.25, which is 480 pixels of a 1920 wide screen.
    float x0 = Clamp01(rect.x), y0 = Clamp01(rect.y), x1 = Clamp01(rect.x + rect.z), y1 = Clamp01(rect.y + rect.w);
    d.viewport = gfx::Viewport{int(x0 * float(sw) + 0.5f), int(y0 * float(sh) + 0.5f), int((x1 - x0) * float(sw) + 0.5f),
                               int((y1 - y0) * float(sh) + 0.5f)};
    if (d.viewport.width <= 0 || d.viewport.height <= 0) d.viewport = gfx::Viewport{0, 0, -1, -1};  // nothing shows
  }
  d.depth = depth;
  // Skybox and SolidColor both become ColourAndDepth; d.sky is what tells them apart.
  d.clear = clearFlags == CameraClearFlags::Depth     ? gfx::ClearMode::DepthOnly
            : clearFlags == CameraClearFlags::Nothing ? gfx::ClearMode::Nothing
                                                      : gfx::ClearMode::ColourAndDepth;
  d.sky = clearFlags == CameraClearFlags::Skybox;
  d.clearColour = backgroundColor;
  d.cullingMask = uint32_t(cullingMask);
  d.shadows = shadows;
  d.fog = fog;
  return d;
}

Mat4 Camera::worldToCameraMatrix() const { return Desc().ViewMatrix(); }
Mat4 Camera::projectionMatrix() const { return Desc().ProjectionMatrix(aspect()); }

Vec3 Camera::Unproject(const Vec3& ndc) const {
  Mat4 inv = glm::inverse(projectionMatrix() * worldToCameraMatrix());
  Vec4 p = inv * Vec4(ndc, 1);
  // Undoes the perspective divide; without it points from a perspective camera would land at the
  // wrong distance.
  return Vec3(p) / p.w;
}

Ray Camera::ViewportPointToRay(const Vec3& v) const {
  // Viewport 0..1 becomes -1..1, so 0.5 maps to the centre at 0. The ray starts on the near plane,
  // not at the eye.
  Vec3 a = Unproject(Vec3(v.x * 2 - 1, v.y * 2 - 1, -1)), b = Unproject(Vec3(v.x * 2 - 1, v.y * 2 - 1, 1));
  return Ray{a, Normalized(b - a)};
}

Ray Camera::ScreenPointToRay(const Vec3& s) const {
  gfx::Viewport vp = PixelViewport();
  if (vp.width <= 0 || vp.height <= 0) return Ray{transform()->position(), transform()->forward()};
  return ViewportPointToRay(Vec3((s.x - float(vp.x)) / float(vp.width), (s.y - float(vp.y)) / float(vp.height), 0));
}

bool Camera::SphereInView(const Vec3& centre, float radius) const {
  const Transform* t = transform();
  Vec3 d = centre - t->position();
  // Only position and rotation are undone, so distances stay in world units and compare directly
  // with the radius.
  Quat inv = glm::inverse(t->rotation());
  Vec3 v = inv * d;  // x right, y up, z forward
  if (v.z < nearClipPlane - radius || v.z > farClipPlane + radius) return false;
  float halfH, halfW;
  if (orthographic) {
    halfH = orthographicSize;
    halfW = halfH * aspect();
    return std::fabs(v.x) <= halfW + radius && std::fabs(v.y) <= halfH + radius;
  }
  float tanV = std::tan(glm::radians(fieldOfView) * 0.5f);
  float tanH = tanV * aspect();
  // Distance to a side plane through the eye, against the sphere's radius.
  auto inside = [&](float across, float tanHalf) {
    // With a 90 degree field of view tanHalf is 1: a centre 3 up and 2 ahead lies (3 - 2) / 1.414
    // = 0.71 outside the plane, so radius 1 passes and 0.5 fails.
    return (std::fabs(across) - v.z * tanHalf) / std::sqrt(1 + tanHalf * tanHalf) <= radius;
  };
  return inside(v.x, tanH) && inside(v.y, tanV);
}

Vec3 Camera::WorldToViewportPoint(const Vec3& w) const {
  Vec4 c = projectionMatrix() * worldToCameraMatrix() * Vec4(w, 1);
  // z is the distance along the view direction, not a depth buffer value; it is negative behind
  // the camera, where x and y alone would mislead.
  float z = glm::dot(w - transform()->position(), transform()->forward());
  // A point level with a perspective eye has no projection, so the centre is returned instead of
  // dividing by nearly zero.
  if (std::fabs(c.w) < 1e-12f) return Vec3(0.5f, 0.5f, z);
  return Vec3(c.x / c.w * 0.5f + 0.5f, c.y / c.w * 0.5f + 0.5f, z);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& w) const {
  gfx::Viewport vp = PixelViewport();
  Vec3 v = WorldToViewportPoint(w);
  return Vec3(float(vp.x) + v.x * float(vp.width), float(vp.y) + v.y * float(vp.height), v.z);
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& v) const {
  Vec3 fwd = transform()->forward();
  Vec3 a = Unproject(Vec3(v.x * 2 - 1, v.y * 2 - 1, -1));
  // The unprojected point already lies nearClipPlane ahead, so only the rest is added: z 10 with
  // near 0.3 moves it 9.7.
  if (orthographic) return a + fwd * (v.z - nearClipPlane);
  Vec3 eye = transform()->position();
  Vec3 d = Normalized(a - eye);
  float along = glm::dot(d, fwd);
  // z is measured along forward, so a slanted ray must run further: at 60 degrees off axis along
  // is 0.5, and z 10 means 20 along the ray.
  return eye + d * (along > 1e-6f ? v.z / along : v.z);
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& s) const {
  gfx::Viewport vp = PixelViewport();
  if (vp.width <= 0 || vp.height <= 0) return transform()->position() + transform()->forward() * s.z;
  return ViewportToWorldPoint(Vec3((s.x - float(vp.x)) / float(vp.width), (s.y - float(vp.y)) / float(vp.height), s.z));
}

VZ_ENUM(CameraClearFlags, {{"Skybox", CameraClearFlags::Skybox},
                           {"SolidColor", CameraClearFlags::SolidColor},
                           {"Depth", CameraClearFlags::Depth},
                           {"Nothing", CameraClearFlags::Nothing}});

VZ_REFLECT_NAMED(Camera, "Camera") {
  VZ_FIELD(orthographic);
  VZ_FIELD(fieldOfView);
  VZ_FIELD(orthographicSize);
  VZ_FIELD(nearClipPlane);
  VZ_FIELD(farClipPlane);
  VZ_FIELD(pixelRect);
  VZ_FIELD(rect);
  VZ_FIELD(depth);
  VZ_FIELD(clearFlags);
  VZ_FIELD(backgroundColor);
  VZ_FIELD(cullingMask);
  VZ_FIELD(shadows);
  VZ_FIELD(fog);
}

}  // namespace vz
