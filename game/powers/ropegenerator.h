// The rope: the rope button shows the aiming cross, a second press fires a ray from a fixed screen point
// at the buildings; on a hit the rope line runs from the hero's hand to the hit point and the hero is
// pulled there in a straight line, landing on the roof or against the wall.
//
// Content (MainScene.powers.json): {"type": "ropegenerator", "fields": {"player": "Hero",
//   "rop_gen_point": "Hero/Model/.../Hand.L/RopePoint", "camera": "CameraRig/Pivot/CameraMount/MainCamera",
//   "Aim": "PowersCanvas/Aim", "tutorial": "PowersCanvas/RopeTutorial", ...}}
#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/World.h"

namespace vz {
class Camera;
class LineRenderer;
class Animator;
}  // namespace vz

class ropegenerator : public vz::Component {
 public:
  vz::Asset<vz::AudioClip> sound_touch;
  vz::Ref<vz::GameObject> tutorial, tutorial_popUp, tutorial_popUp1;
  vz::Ref<vz::GameObject> player;
  vz::Ref<vz::GameObject> rop_gen_point;
  vz::Ref<vz::Camera> camera;
  vz::Vec3 hit_pos{0};
  bool move = false;
  vz::Vec3 dummy{0};
  float dist = 0;
  vz::Ref<vz::GameObject> Aim;
  int Count = 0;
  int ropeGenerator = 0;    // the stored tutorial key, read at start
  bool landedClear = true;  // the last landing ended with the hero clear of every building

  static constexpr float kRange = 200, kPullSpeed = 70, kArrive = 1, kThrow = 0.2f;
  static constexpr float kAimX = 0.5f, kAimY = 0.7f;
  static constexpr int kHangLayer = 3;
  // How far above a wall hit a roof edge may be for the hero to land on the roof instead.
  static constexpr float kMantle = 2.5f;

  void Start() override;
  void Update() override;

  void MoveRope();
  void MoveToPoint();
  void tutorialpoint();
  void tutorial2();

  // The aiming ray's test alone: the building point the rope would take, and where the hero would
  // land; false on a miss. Used by the shot, the bot and the benchmark.
  bool Aimed(vz::Vec3& hit, vz::Vec3& landing) const;
  // Whether the hero's capsule at `feet` overlaps a solid collider of a building.
  bool InsideBuilding(vz::Vec3 feet) const;
  // Seconds a pull from `from` to `to` takes, throw included.
  static float PullTime(vz::Vec3 from, vz::Vec3 to) { return kThrow + glm::length(to - from) / kPullSpeed; }

 private:
  vz::LineRenderer* Line() const;
  vz::Animator* HeroAnimator() const;
  void ShowRope(bool on);
  void Motor(bool on);
  void Arrive();
  vz::Coroutine Pull(vz::Vec3 target);
  bool tutorialShown_ = false;
  vz::Vec3 pullFrom_{0};
};
