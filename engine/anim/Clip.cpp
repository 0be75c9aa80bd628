// Clip sampling (step, slerp and Catmull-Rom smooth keys), wrap modes and event crossing.
#include "engine/anim/Clip.h"

#include "engine/anim/Sampling.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace vz::anim {

const char* WrapModeName(WrapMode m) {
  switch (m) {
    case WrapMode::Once:
      return "once";
    case WrapMode::Loop:
      return "loop";
    case WrapMode::PingPong:
      return "pingpong";
    case WrapMode::ClampForever:
      return "clampforever";
  }
  return "?";
}

Quat ClipEuler(const Vec3& degrees) { return QuatFromEuler(degrees); }

using namespace sampling;

float Clip::LocalTime(double time, WrapMode mode) const {
  double L = length;
  switch (mode) {
    case WrapMode::Once:
    case WrapMode::ClampForever:
      return float(std::clamp(time, 0.0, L));
    case WrapMode::Loop: {
      double u = std::fmod(time, L);
      if (u < 0) u += L;
      return float(u);
    }
    case WrapMode::PingPong: {
      double u = std::fmod(time, 2 * L);
      if (u < 0) u += 2 * L;
      return float(u <= L ? u : 2 * L - u);
    }
  }
  return 0;
}

Quat Clip::SampleTrack(const JointTrack& track, float t, WrapMode mode) const {
  V4 v = SampleKeys(track.keys, t, mode == WrapMode::Loop, length);
  return Quat(v.w, v.x, v.y, v.z);
}

Vec3 Clip::SampleRoot(float t, WrapMode mode) const {
  if (rootKeys.empty()) return Vec3(0);
  V4 v = SampleKeys(rootKeys, t, mode == WrapMode::Loop, length);
  return Vec3(v.x, v.y, v.z);
}

void Clip::Sample(float t, WrapMode mode, Pose& pose) const {
  for (const JointTrack& tr : tracks)
    if (size_t(tr.joint) < pose.rotations.size()) pose.rotations[size_t(tr.joint)] = SampleTrack(tr, t, mode);
  if (!rootKeys.empty()) pose.rootOffset = SampleRoot(t, mode);
}

void Clip::CollectEvents(double from, double to, WrapMode mode, std::vector<const ClipEvent*>& out) const {
  if (events.empty() || from == to || !(length > 0)) return;
  const double L = length;
  // Local playback from x0 to x1: the start point counts, the end point only when `end` is set,
  // so a time on a boundary between two steps fires once.
  auto fire = [&](double x0, double x1, bool end) {
    if (x1 > x0) {
      for (const ClipEvent& e : events)
        if (e.time >= x0 && (e.time < x1 || (end && e.time <= x1))) out.push_back(&e);
    } else if (x1 < x0) {
      for (auto it = events.rbegin(); it != events.rend(); ++it)
        if (it->time <= x0 && (it->time > x1 || (end && it->time >= x1))) out.push_back(&*it);
    }
  };
  if (mode == WrapMode::Once || mode == WrapMode::ClampForever) {
    double x0 = std::clamp(from, 0.0, L), x1 = std::clamp(to, 0.0, L);
    bool end = (to > from && x1 >= L) || (to < from && x1 <= 0);
    fire(x0, x1, end);
    return;
  }
  // Loops and ping-pong: one piece per cycle (per half cycle for ping-pong).
  constexpr double kMaxPieces = 256;
  if (std::fabs(to - from) / L > kMaxPieces) {
    LogOnce("anim.events.skip." + name, "Clip '", name, "': a step over more than ", kMaxPieces,
            " cycles fires only the last cycles' events");
    from = to > from ? to - kMaxPieces * L : to + kMaxPieces * L;
  }
  auto local = [&](double u, double k) {
    double x = std::clamp(u - k * L, 0.0, L);
    bool back = mode == WrapMode::PingPong && std::fmod(std::fabs(k), 2.0) == 1.0;
    return back ? L - x : x;
  };
  double cur = from;
  if (to > from) {
    while (cur < to) {
      double k = std::floor(cur / L);
      double segEnd = std::min(to, (k + 1) * L);
      if (segEnd <= cur) break;  // no progress left at this precision
      // A loop's end and its next start are one moment: an event on the end fires as the cycle closes.
      fire(local(cur, k), local(segEnd, k), mode == WrapMode::Loop && segEnd == (k + 1) * L);
      cur = segEnd;
    }
  } else {
    while (cur > to) {
      double k = std::ceil(cur / L) - 1;
      double segEnd = std::max(to, k * L);
      if (segEnd >= cur) break;
      fire(local(cur, k), local(segEnd, k), mode == WrapMode::Loop && segEnd == k * L);
      cur = segEnd;
    }
  }
}

void Clip::Finish() {
  if (!(length > 0)) length = 1e-3f;
  animated = 0;
  for (JointTrack& tr : tracks) {
    std::stable_sort(tr.keys.begin(), tr.keys.end(), [](auto& a, auto& b) { return a.time < b.time; });
    // Neighbouring keys in one hemisphere, so interpolation takes the short way round.
    for (size_t i = 1; i < tr.keys.size(); ++i)
      if (glm::dot(tr.keys[i].value, tr.keys[i - 1].value) < 0) tr.keys[i].value = -tr.keys[i].value;
    if (!tr.keys.empty() && tr.joint >= 0 && tr.joint < kMaxJoints) animated |= JointBit(tr.joint);
  }
  std::erase_if(tracks, [](const JointTrack& tr) { return tr.keys.empty(); });
  for (JointTrack& tr : tracks) ComputeSlopes(tr.keys, length);
  std::stable_sort(rootKeys.begin(), rootKeys.end(), [](auto& a, auto& b) { return a.time < b.time; });
  ComputeSlopes(rootKeys, length);
  std::stable_sort(events.begin(), events.end(), [](auto& a, auto& b) { return a.time < b.time; });
}

}  // namespace vz::anim
