// The character motor: camera-relative steering, walk and run speeds, smooth turning, jumps and gravity.
#include "engine/kits/CharacterMotorC.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/kits/FollowCameraC.h"
#include "engine/kits/KitPhysics.h"
#include "engine/kits/KitView.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"

namespace vz {

namespace {
// Turns a wanted direction into movement in two stages. Update reads the axes into
// inputMoveDirection and may queue a jump; LateUpdate consumes both, updates velocity and moves
// the object through kits::Move. Another component can write inputMoveDirection instead, with
// useInput off, as long as it does so before LateUpdate. The grounded result of one frame's move
// decides acceleration, jumping and falling in the next.
Vec3 Flat(Vec3 v) { return Vec3(v.x, 0, v.z); }
}  // namespace

float CharacterMotorC::speed() const { return glm::length(Flat(velocity)); }

void CharacterMotorC::Awake() { grounded = kits::Grounded(gameObject()); }

// Only queues the jump. LateUpdate starts it if the character is grounded and drops the request
// otherwise, so a press in mid-air is not saved for the landing.
void CharacterMotorC::Jump() {
  if (canControl && canJump) jumpQueued_ = true;
}

void CharacterMotorC::Stop() {
  // A rise is cut off but a fall goes on: 5 becomes 0, while -10 stays -10.
  velocity = Vec3(0, std::min(velocity.y, 0.0f), 0);
  inputMoveDirection = Vec3(0);
  deflection_ = 0;
  running_ = false;
}

void CharacterMotorC::FaceDirection(Vec3 dir, bool instant) {
  dir = Flat(dir);
  // A purely vertical direction has no heading, so the character keeps the one it has.
  if (SqrMagnitude(dir) < 1e-8f) return;
  Quat want = LookRotation(Normalized(dir));
  Transform* t = transform();
  t->SetRotation(instant ? want : RotateTowards(t->rotation(), want, turnSpeed * Time::deltaTime));
}

Transform* CharacterMotorC::InputCamera() const {
  if (Transform* cam = cameraTransform.get()) return cam;
  if (Camera* c = kits::MainCamera()) return c->transform();
  return nullptr;
}

namespace {
// The heading of a camera's flat forward, degrees about +y from +z; false when it has none.
bool CameraYaw(const Transform* cam, float& yaw) {
  if (!cam) return false;
  Vec3 f = Flat(cam->forward());
  if (SqrMagnitude(f) < 1e-6f) f = Flat(cam->up());  // looking straight down: screen-up is forward
  if (SqrMagnitude(f) < 1e-6f) return false;
  yaw = std::atan2(f.x, f.z) * kRad2Deg;
  return true;
}
// What the follow rig above the camera turned by itself so far (degrees), 0 without one.
double RigAutoTurn(const Transform* cam) {
  if (!cam) return 0;
  const FollowCameraC* rig = cam->gameObject()->GetComponentInParent<FollowCameraC>();
  return rig ? rig->autoTurn() : 0;
}
}  // namespace

Vec3 CharacterMotorC::InputForward() const {
  float yaw = frameYaw_;
  if (!latched_ && !CameraYaw(InputCamera(), yaw)) return Vec3(0, 0, 1);
  float r = yaw * kDeg2Rad;
  return Vec3(std::sin(r), 0, std::cos(r));
}

void CharacterMotorC::ReadInput() {
  float h = Input::GetAxis("Horizontal"), v = Input::GetAxis("Vertical");
  Transform* cam = InputCamera();
  float camYaw = 0;
  bool hasCam = CameraYaw(cam, camYaw);
  double autoTurn = RigAutoTurn(cam);
  bool pushed = h * h + v * v > 0.01f;
  if (!hasCam) {
    latched_ = false;
  } else if (!pushed || !latched_) {
    frameYaw_ = camYaw;
    latched_ = pushed;
  } else {
    // Held: the frame turns with the view only as far as the player turned it.
    float turned = DeltaAngle(lastCameraYaw_, camYaw) - float(autoTurn - lastAutoTurn_);
    frameYaw_ = std::remainder(frameYaw_ + turned, 360.0f);
  }
  lastCameraYaw_ = camYaw;
  lastAutoTurn_ = autoTurn;
  Vec3 fwd = InputForward();
  Vec3 right(fwd.z, 0, -fwd.x);
  Vec3 dir = right * h + fwd * v;
  float len = glm::length(dir);
  if (len > 1) dir /= len;
  // Keys push the stick all the way, which runs: held, the walk key makes it a walk.
  if (Input::GetKey(walkKey) && glm::length(dir) > 0.5f) dir = Normalized(dir) * 0.5f;
  inputMoveDirection = dir;
  if (Input::GetButtonDown("Jump")) Jump();
}

void CharacterMotorC::Update() {
  if (useInput && canControl) ReadInput();
}

void CharacterMotorC::LateUpdate() {
  float dt = Time::deltaTime;
  if (dt <= 0) return;
  GameObject* go = gameObject();
  if (inputJump) {
    inputJump = false;
    Jump();
  }
  Vec3 wish = canControl ? Flat(inputMoveDirection) : Vec3(0);
  if (!IsFinite(wish)) wish = Vec3(0);
  deflection_ = std::min(1.0f, glm::length(wish));
  running_ = deflection_ >= runThreshold && allowRun;
  float target = 0;
  if (deflection_ > 0.05f) {
    if (running_) target = runSpeed;
    else target = walkSpeed * std::clamp(deflection_ / std::max(runThreshold, 0.01f), 0.35f, 1.0f);
  }
  Vec3 wantVel = deflection_ > 0.05f ? Normalized(wish) * target : Vec3(0);
  Vec3 flat = Flat(velocity);
  float accel = acceleration * (grounded ? 1.0f : airControl);
  flat = MoveTowards(flat, wantVel, accel * dt);
  if (!canControl && grounded) flat = Vec3(0);  // a stopped character does not coast on
  velocity.x = flat.x;
  velocity.z = flat.z;
  if (deflection_ > 0.05f) FaceDirection(wish, false);

  bool falls = kits::HasController(go);
  if (grounded) {
    if (jumpQueued_ && canControl && canJump) {
      velocity.y = std::sqrt(2.0f * gravity * jumpHeight);
      jumping = true;
      jumps += 1;
      grounded = false;
    } else {
      // A small push down keeps the controller on slopes and steps; it does not drift sideways.
      velocity.y = falls ? -2.0f : 0.0f;
    }
  } else {
    velocity.y = std::max(velocity.y - gravity * dt, -maxFallSpeed);
  }
  jumpQueued_ = false;

  Vec3 before = go->transform()->position();
  Vec3 delta = velocity * dt;
  Vec3 moved = kits::Move(go, delta);
  bool nowGrounded = kits::Grounded(go);
  if (nowGrounded && velocity.y <= 0) {
    jumping = false;
    velocity.y = 0;
  } else if (!nowGrounded && moved.y > delta.y * 0.5f && velocity.y < 0 && delta.y < 0) {
    // Stopped falling on something the grounded test does not count (a ledge corner): do not keep
    // gaining speed against it.
    velocity.y = std::max(velocity.y, -2.0f);
  }
  if (!nowGrounded && velocity.y > 0 && moved.y < delta.y * 0.5f) velocity.y = 0;  // head hit a ceiling
  // Standing still on an edge: whatever the capsule's round bottom did sideways is undone.
  if (nowGrounded && grounded && SqrMagnitude(wish) < 1e-6f) {
    Vec3 p = go->transform()->position();
    if (std::abs(p.x - before.x) + std::abs(p.z - before.z) > 0) kits::Move(go, Vec3(before.x - p.x, 0, before.z - p.z));
  }
  grounded = nowGrounded;
}

VZ_REFLECT(CharacterMotorC) {
  VZ_FIELD(canControl);
  VZ_FIELD(useInput);
  VZ_FIELD(inputMoveDirection);
  VZ_FIELD(inputJump);
  VZ_FIELD(walkSpeed);
  VZ_FIELD(runSpeed);
  VZ_FIELD(runThreshold);
  VZ_FIELD(allowRun);
  VZ_FIELD(acceleration);
  VZ_FIELD(airControl);
  VZ_FIELD(turnSpeed);
  VZ_FIELD(gravity);
  VZ_FIELD(jumpHeight);
  VZ_FIELD(maxFallSpeed);
  VZ_FIELD(canJump);
  VZ_FIELD(cameraTransform);
  VZ_FIELD(velocity);
  VZ_FIELD(grounded);
  VZ_FIELD(jumping);
  VZ_FIELD(jumps);
  t.Op("Jump", &CharacterMotorC::Jump);
  t.Op("Stop", &CharacterMotorC::Stop);
}

}  // namespace vz
