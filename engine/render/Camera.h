// Camera: a perspective or orthographic view of the scene into a pixel rectangle of the screen.
#pragma once
#include "engine/core/Ray.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"

namespace vz {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public RenderComponent {
 public:
  Camera() : RenderComponent(RenderKind::Camera) {}
  bool orthographic = false;
  float fieldOfView = 60.0f;      // vertical, degrees
  float orthographicSize = 5.0f;  // half the view height, metres
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  // Screen pixels, origin bottom-left (x, y, width, height). A zero size means "use rect".
  Vec4 pixelRect{0, 0, 0, 0};
  // Normalised viewport (x, y, width, height) in 0..1 of the screen, used when pixelRect is empty.
  Vec4 rect{0, 0, 1, 1};
  float depth = 0;  // cameras draw in increasing depth
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
  int32_t cullingMask = -1;  // layer bits; -1 draws every layer
  bool shadows = true;
  bool fog = true;

  // The enabled camera on an active object tagged "MainCamera"; null when there is none.
  static Camera* main();

  // The viewport in screen pixels, resolved against the current screen size.
  gfx::Viewport PixelViewport() const;
  int pixelWidth() const { return PixelViewport().width; }
  int pixelHeight() const { return PixelViewport().height; }
  float aspect() const;

  // Screen points are pixels from the bottom-left; z is the distance in front of the camera in metres.
  Ray ScreenPointToRay(const Vec3& screenPoint) const;
  // Viewport points are 0..1 across this camera's own rectangle.
  Ray ViewportPointToRay(const Vec3& viewportPoint) const;
  Vec3 WorldToScreenPoint(const Vec3& world) const;
  Vec3 WorldToViewportPoint(const Vec3& world) const;
  Vec3 ScreenToWorldPoint(const Vec3& screenPoint) const;
  Vec3 ViewportToWorldPoint(const Vec3& viewportPoint) const;

  // Whether any of a sphere can be inside the view (a conservative frustum test).
  bool SphereInView(const Vec3& centre, float radius) const;

  // What the renderer takes for this camera this frame.
  gfx::CameraDesc Desc() const;
  Mat4 worldToCameraMatrix() const;
  Mat4 projectionMatrix() const;

  void OnEnable() override { Track(); }

 private:
  Vec3 Unproject(const Vec3& ndc) const;
};

}  // namespace vz
