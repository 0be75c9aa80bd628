// Turns a drag on the right part of the screen into per-frame yaw and pitch increments for a camera
// rig's orbit component (by field name, so it drives the game's rig without knowing its type).
//
// A drag that starts on an interface element or on another camera's view (the minimap) is left alone.
// With a mouse and no touches, holding the left or right button on the right part drags as well.
#pragma once
#include <string>

#include "engine/core/World.h"

namespace vz {

class CameraDragC : public Component {
 public:
  Ref<GameObject> receiver;  // the object whose component has the two fields
  std::string yawField = "RotLeftRight";
  std::string pitchField = "RotUpDown";
  float degreesPerPixel = 0.14f;  // at a 1080-pixel-high screen; scaled with the height
  bool invertY = false;
  float screenShare = 0.5f;  // the right part of the screen where drags may start

  // This frame's increments (degrees), also written to the receiver.
  float yawDelta = 0, pitchDelta = 0;
  bool dragging() const { return finger_ >= -1 && active_; }
  float lastDragTime() const { return lastDrag_; }

  void Update() override;
  void OnDisable() override;

 private:
  bool active_ = false;
  int finger_ = -2;  // the touch followed; -1 the mouse
  Vec2 mouseLast_{0, 0};
  float lastDrag_ = -100;
  bool StartsHere(Vec2 p, int pointerId) const;
  void Write(float yaw, float pitch);
};

}  // namespace vz
