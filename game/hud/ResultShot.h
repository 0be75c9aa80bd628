// The shot under a mission's result panel: while the success or the failure panel shows, a camera frames
// the hero in the part of the screen the panel leaves free (left of it), from a side where no building
// and no character stands between the camera and the hero.
//
// Content (an object beside the celebration camera): camera = the celebration camera (switched on for the
// shot and off after it, unless something else had it on), successPanels / failurePanels = the panels'
// boxes (their left edge bounds the free part of the screen).
#pragma once
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

class ResultShot : public vz::Component {
 public:
  vz::Ref<vz::Camera> camera;
  std::vector<vz::Ref<vz::ui::RectTransform>> successPanels, failurePanels;
  // Standing hero: looked at chest-high from a little above; a fallen hero: looked down on.
  float standLook = 1.0f, standDistance = 4.6f, standPitch = 12;
  float downLook = 0.3f, downDistance = 5.5f, downPitch = 38;
  bool shooting = false;  // the shot is on (read by tests and scripts)

  struct Pose {
    vz::Vec3 position;
    vz::Quat rotation;
  };
  // The camera's pose looking at `look` from `distance` away along the flat direction `towards` (from
  // the hero to the camera), `pitch` degrees above it, turned so that `look` shows at the horizontal
  // fraction `screenX` (0 left, 1 right) of a view `fovY` degrees high with that aspect.
  static Pose Frame(vz::Vec3 look, vz::Vec3 towards, float distance, float pitch, float fovY, float aspect, float screenX);
  // The flat direction from `look` to put the camera framing it so (as Frame): the hero's front first,
  // then turning away from it both ways in steps, the first where nothing of the layers in `mask`
  // stands on the line from the camera to the hero or in the middle of its view; where no side is clear
  // at `pitch`, higher (`pitch` is then raised). The front from the highest when none is.
  static vz::Vec3 ClearSide(vz::Vec3 look, vz::Vec3 front, float distance, float& pitch, float fovY, float aspect, float screenX,
                            uint32_t mask);
  // The centre of the free part of a screen `width` wide left of a panel whose left edge is at `left`.
  static float FreeCentre(float left, float width);

  void LateUpdate() override;

 private:
  bool holding_ = false;  // the camera is on because of the shot
  bool down_ = false;
  vz::Vec3 side_{0, 0, 1};
  float pitch_ = 0;
  vz::Ref<vz::GameObject> hero_;
  vz::ui::RectTransform* Shown(bool& down) const;
  void Release();
};
