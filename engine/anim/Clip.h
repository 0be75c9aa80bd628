// Animation clips: joint rotation and root offset keyframes, wrap modes, events; sampling.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Rig.h"

namespace vz::anim {

enum class WrapMode {
  Once,          // plays to the end and stops
  Loop,          // starts again from the beginning
  PingPong,      // plays forward, then backward, and so on
  ClampForever,  // holds the last frame and keeps playing
};
const char* WrapModeName(WrapMode m);

// How a key moves on to the next one.
enum class Interp : unsigned char { Step, Linear, Smooth };

// Keys also carry their smooth-curve slopes (per second, as four floats; [0] when the clip's ends clamp,
// [1] when it loops), which Clip::Finish fills in.
struct RotationKey {
  float time = 0;
  Quat value{1, 0, 0, 0};
  Interp interp = Interp::Smooth;
  Vec4 slope[2] = {Vec4(0), Vec4(0)};
};

struct PositionKey {
  float time = 0;
  Vec3 value{0};
  Interp interp = Interp::Smooth;
  Vec4 slope[2] = {Vec4(0), Vec4(0)};
};

struct JointTrack {
  int joint = 0;
  std::vector<RotationKey> keys;  // ascending time, at least one
};

// The optional argument of an animation event.
struct EventArg {
  enum class Kind { None, String, Float, Int };
  Kind kind = Kind::None;
  std::string text;
  float number = 0;
  int integer = 0;
  bool operator==(const EventArg&) const = default;
};

// At `time` the operation of that name is called on the animated object's components.
struct ClipEvent {
  float time = 0;
  std::string operation;
  EventArg arg;
};

class Clip {
 public:
  std::string name;
  float length = 1;
  WrapMode wrap = WrapMode::Once;
  std::vector<JointTrack> tracks;
  std::vector<PositionKey> rootKeys;  // empty: the clip leaves the root offset alone
  std::vector<ClipEvent> events;      // ascending time

  // Joints whose rotation this clip animates; the rest (and the root offset when it has no root keys)
  // is left to whatever plays beneath it.
  JointMask animated = 0;
  bool hasRoot() const { return !rootKeys.empty(); }

  // Maps a playback time (which keeps growing for loops) to a time inside [0, length].
  float LocalTime(double time, WrapMode mode) const;
  // Writes the rotation of every animated joint at a local time into pose (others untouched).
  void Sample(float localTime, WrapMode mode, Pose& pose) const;
  Quat SampleTrack(const JointTrack& track, float localTime, WrapMode mode) const;
  Vec3 SampleRoot(float localTime, WrapMode mode) const;

  // Appends the events passed while playback time moves from `from` to `to` (either direction; loops
  // and ping-pong repeat them each cycle). Going forward an event at t fires when from <= t < to, so each
  // crossing fires exactly once; an event at the very end fires when a once or clamped clip reaches it.
  void CollectEvents(double from, double to, WrapMode mode, std::vector<const ClipEvent*>& out) const;

  // Sorts keys, computes their slopes and the joint mask; the loader calls it, hand-built clips must too.
  void Finish();
};

// Quaternions from the Euler angles clip files use (degrees; Z, then X, then Y, like scene rotations).
Quat ClipEuler(const Vec3& degrees);

}  // namespace vz::anim
