// The character-action kit's motor: walks, runs, turns and jumps a character on its character controller,
// steered by the joystick relative to the camera or by another component through inputMoveDirection.
#pragma once
#include "engine/core/World.h"
#include "engine/input/KeyCode.h"

namespace vz {

class CharacterMotorC : public Component {
 public:
  // While false the character takes no steering (it still falls) and stops where it is.
  bool canControl = true;
  // Reads the "Horizontal" / "Vertical" axes and "Jump" itself, relative to the camera.
  bool useInput = true;
  // The wanted direction and deflection (length 0..1) in the world; written by the input each frame.
  Vec3 inputMoveDirection{0, 0, 0};
  bool inputJump = false;

  float walkSpeed = 3.2f;                  // m/s at a half-pushed stick, scaled with the deflection below running
  float runSpeed = 7.5f;                   // m/s when running
  float runThreshold = 0.85f;              // deflection from which the character runs
  bool allowRun = true;                    // cleared by whoever limits running (stamina)
  KeyCode walkKey = KeyCode::LeftControl;  // held on a keyboard: walk instead of running
  float acceleration = 40;                 // m/s² towards the wanted ground velocity
  float airControl = 0.35f;                // share of that acceleration in the air
  float turnSpeed = 720;                   // degrees per second towards the walking direction
  float gravity = 24;                      // m/s²
  float jumpHeight = 1.3f;                 // metres
  float maxFallSpeed = 40;
  bool canJump = true;
  Ref<Transform> cameraTransform;  // the joystick's frame; the main camera when unset

  // ---- state, read by the animation helper and the hero's components ----
  Vec3 velocity{0, 0, 0};
  bool grounded = true;
  bool jumping = false;  // from take-off to landing
  int jumps = 0;         // take-offs so far
  bool moving() const { return speed() > 0.15f; }
  bool running() const { return running_; }
  float speed() const;  // horizontal m/s
  float deflection() const { return deflection_; }

  void Jump();
  // Drops all speed at once (a roll ends, a cutscene starts).
  void Stop();
  // Turns to face a world direction over time (at turnSpeed), or at once.
  void FaceDirection(Vec3 dir, bool instant);
  // The flat forward the stick is read against: the camera's when the stick is let go, then held while
  // it is pushed, turning only as the player turns the view (a follow rig swinging behind the hero by
  // itself does not turn it, so a sideways push runs a straight line instead of a circle).
  Vec3 InputForward() const;

  void Awake() override;
  void Update() override;
  void LateUpdate() override;

 private:
  float deflection_ = 0;
  bool running_ = false;
  bool jumpQueued_ = false;
  bool latched_ = false;     // the stick is pushed and frameYaw_ holds
  float frameYaw_ = 0;       // degrees, the input frame's heading
  float lastCameraYaw_ = 0;  // the camera's heading when last read
  double lastAutoTurn_ = 0;  // the follow rig's own turning when last read
  Transform* InputCamera() const;
  void ReadInput();
};

}  // namespace vz
