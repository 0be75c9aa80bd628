// The square top-down minimap in the upper-right corner: an orthographic camera that follows the
// player from 10 units above, whatever form the player is in (the hero on foot, the flying form, the
// car being driven), with the player's marker on it and a frame and zoom buttons drawn over its view.
//
// Content (the map camera object, tagged "MinimapCamera"): targets = the hero objects, formCameras =
// the follow cameras of the other forms (their target is the form while the camera shows), minSize /
// maxSize = zoom limits, minimapFrame / plusButton / minusButton = atlas pictures, depthPlane and
// playerCircle = objects scaled with the zoom; the player's marker (playerCircle) is placed over the
// followed form each frame, so it must not be a child of a form that hides.
#pragma once
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace vz {
class CarCameraC;
}

class Minimap : public vz::Component {
 public:
  vz::Ref<vz::Camera> cam;
  std::vector<vz::Ref<vz::Transform>> targets;
  vz::Ref<vz::Transform> target;
  float damping = 20;
  std::string minimapFrame = "minimap_frame_square", plusButton = "plus", minusButton = "minus";
  vz::Ref<vz::Transform> depthPlane;
  vz::Ref<vz::Transform> playerCircle;
  int minSize = 20, maxSize = 60;
  vz::Ref<vz::Component> questM;  // the mission flow (MissionEvents)
  // While the hero is hidden (flying, driving), the target of the first of these cameras that shows.
  std::vector<vz::Ref<vz::CarCameraC>> formCameras;
  float markerHeight = 8;  // the player's marker, above the followed form

  // What the map follows now: the hero while shown, else the form a showing form camera follows,
  // else the hero where it was left.
  vz::Transform* Followed() const;

  // The map's square on a screen of w × h pixels, where its frame is drawn: x, y (from the
  // bottom-left), width, height.
  static vz::Vec4 Viewport(float w, float h);
  // The camera's own rectangle inside that square (same axes): inset so that its square corners lie
  // under the frame's rounded rim, and the rim's opening is all map. A camera filling the whole square
  // showed its square background outside the rim's rounded corners.
  static vz::Vec4 MapRect(const vz::Vec4& viewport);
  // Half the camera's side as a share of half the frame's: between the rim's opening (0.86 of the
  // frame picture) and the reach of its rounded outer corner along the diagonal (0.895).
  static constexpr float kMapShare = 0.878f;
  // The zoom buttons inside the frame rectangle (top-left origin): x, y, width, height.
  static vz::Vec4 PlusRect(const vz::Vec4& frame);
  static vz::Vec4 MinusRect(const vz::Vec4& frame);
  // One release of the primary pointer at p (window pixels, top-left origin): zooms when it falls on
  // a button and the limit allows. True when the size changed.
  bool Release(vz::Vec2 p);

  void Start() override;
  void LateUpdate() override;
  void OnGUI() override;

 private:
  int64_t releaseFrame_ = -1;    // the input frame whose release was served
  vz::Vec4 placed_{0, 0, 0, 0};  // the square last applied: after the hero's death the map stays there
  vz::Vec4 Frame() const;
  bool Stopped() const;
};
