// The third-person follow rig: keeps a camera rig on its target, swings it behind the target's heading
// while the target moves, pulls the camera in front of anything solid between it and the target, and
// with the target's back to a wall swings round to a side with room. Thin or leafy props between the
// camera and the target (posts, lamps, trunks, canopies) fade out while they are in the way.
//
// Layout: this rig object (no parent) → `pivot` (the orbit, turned by the game's rig component within
// its limits) → `cameraTransform` (the camera, looking along the pivot's forward). A drag that keeps
// pushing past the orbit's yaw limit turns the whole rig, so the player can look all the way round.
#pragma once
#include <string>
#include <vector>

#include "engine/core/GameSettings.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"

namespace vz {

class CameraDragC;
class Collider;
class MeshRenderer;

class FollowCameraC : public Component {
 public:
  Ref<Transform> target;           // the hero
  Ref<Transform> pivot;            // the orbit object (a child of this rig)
  Ref<Transform> cameraTransform;  // the camera (a child of the pivot)
  Ref<CameraDragC> drag;           // the drag control, for turning past the orbit's limits
  Vec3 targetOffset{0, 1.5f, 0};   // the point looked at, above the target's feet
  float distance = 6.5f;           // camera distance behind the pivot
  float minDistance = 0.8f;
  float collisionRadius = 0.3f;
  std::vector<std::string> collisionLayers = GameSettings::Current().cameraBlockingLayers;
  float followSharpness = 14;  // per second: how fast the rig catches up with the target
  // The most the rig trails the target up or down: in a long fall (off the flying form, off a roof) an
  // eased follow would leave the camera high above, the hero's feet at the bottom of the screen.
  float maxVerticalLag = 0.5f;
  bool followHeading = true;
  float headingSharpness = 2.0f;  // per second
  float headingDelay = 1.2f;      // seconds after the last drag before the rig swings back behind
  float returnSharpness = 4.0f;   // per second: how fast a pulled-in camera moves back out
  // Pulled in close (the hero's back to a wall), the camera rises by up to this and looks down over
  // the hero's head instead of sitting in it.
  float closeLift = 1.6f;
  // Pulled in nearer than this share of `distance` behind the hero (its back to a wall, in a corner),
  // the rig swings round to the nearest side with room, at asideSharpness per second, instead of
  // showing a head against a wall; the player's drag always wins.
  float asideBelow = 0.45f;
  float asideSharpness = 3.0f;
  // Solid props of seeThroughLayers and trigger zones of leafyLayers (a canopy's) do not pull the
  // camera in: while one stands between the camera and the target, or holds the camera, its meshes fade
  // to seeThroughAlpha of their own alpha at fadeSharpness per second, and fadeHold seconds after it is
  // clear they come back as gently. Only fixed props fade: anything with a rigidbody, and the target
  // itself, never does; other zones (pick-ups, mission zones) never count.
  std::vector<std::string> seeThroughLayers{"Default", "Ignore Raycast"};
  std::vector<std::string> leafyLayers{"Ignore Raycast"};
  float seeThroughAlpha = 0.25f;
  float fadeSharpness = 10.0f;
  float fadeHold = 0.3f;

  // ---- the watch on the hero's visibility, read by tests and scripts ----
  // Hidden: the hero's head or chest is outside the view or behind something solid of
  // collisionLayers, or the camera stands inside something solid.
  bool heroHidden = false;
  float hiddenFor = 0;      // seconds hidden in a row, now
  float longestHidden = 0;  // the longest such stretch since the start or the last ResetWatch
  // Cramped: the camera stands nearer than asideBelow × distance, showing little more than a head.
  bool cramped = false;
  float crampedFor = 0;
  float longestCramped = 0;
  void ResetWatch();
  // Props faded out now or coming back (read by tests and scripts).
  int fadedProps = 0;
  // How far `prop` is faded now: 0 as the scene has it, 1 at seeThroughAlpha.
  float FadeOf(const GameObject* prop) const;

  // The distance the camera stands at now (after collision).
  float currentDistance() const { return current_; }
  // Degrees the rig has turned by itself so far (swinging behind the hero, or aside from a wall), as
  // against turns the player made: the motor's input frame follows only the player's.
  double autoTurn() const { return autoTurn_; }
  // Places rig and camera at once (after a teleport or a cut).
  void Snap();

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void LateUpdate() override;

 private:
  float current_ = -1;
  double autoTurn_ = 0;
  float asideTarget_ = 0;  // degrees off the rig's heading the swing aside aims at
  bool aside_ = false;
  LayerMask SolidMask() const;
  LayerMask leafy_ = LayerMask::Nothing();  // this frame's leafyLayers
  // Clear length behind the pivot with the rig turned to `yaw`.
  float ClearBehind(float yaw) const;
  // Turns `rigYaw` towards a side with room when the hero's back is to a wall.
  float SwingAside(float rigYaw, float dt);
  void Watch(float dt);
  Vec3 lastTarget_{0};
  bool started_ = false;
  // How far along dir the camera may go, no nearer than `least`.
  float Collide(const Vec3& from, const Vec3& dir, float length, float least) const;
  void Place(float dt, bool snap);

  struct Faded {
    Ref<GameObject> prop;
    std::vector<std::pair<Ref<MeshRenderer>, float>> meshes;  // with the alpha the scene gave each
    float amount = 0;
    float clearFor = 0;
    bool blocking = false;
  };
  std::vector<Faded> fades_;
  bool seeThroughBlocks_ = false;  // a prop in the way not yet faded enough to see the target
  void FadeProps(float dt);
  void Blocking(Collider* c);
  void RestoreFades();
};

}  // namespace vz
