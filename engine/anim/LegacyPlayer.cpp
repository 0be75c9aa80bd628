// Legacy clip player: per-clip states, fades, the play queue, event firing and layer blending.
#include "engine/anim/LegacyPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace vz::anim {

// Plays clips by name, each with its own time, weight, layer and joint mask, and mixes the enabled
// ones into one pose. Play, CrossFade and Blend only change the states; Advance then moves times,
// collects events, steps fades, runs the queue, mixes and finally calls the event handler, in that
// order. The queue depends on it: reachedEnd_ is set while times move and tells RunQueue, later in
// the same step, that a waiting clip may start.
void ClipState::AddMixingJoint(const Skeleton& sk, std::string_view joint, bool recursive) {
  int j = sk.Find(joint);
  if (j < 0) {
    LogWarning("Animation: '", name_, "' cannot mix on unknown joint '", joint, "'");
    return;
  }
  // The first joint turns 'all joints' into an explicit selection; later calls add to it.
  if (mask == kAllJoints) mask = 0;
  mask |= recursive ? sk.Subtree(j) : JointBit(j);
}

LegacyPlayer::LegacyPlayer(const Skeleton& skeleton) : skeleton_(&skeleton), pose_(skeleton.BindPose()) {}

// Adding under an existing name swaps the clip inside the same ClipState, so pointers to it stay
// valid. It is stopped and takes the new clip's wrap mode, but keeps its mask, layer and speed.
ClipState* LegacyPlayer::AddClip(std::shared_ptr<const Clip> clip, std::string name) {
  if (!clip) {
    LogWarning("Animation: no clip to add", name.empty() ? "" : " as '", name, name.empty() ? "" : "'");
    return nullptr;
  }
  if (name.empty()) name = clip->name;
  ClipState* s = State(name);
  if (!s) {
    // Each state is allocated separately, so the pointers handed out survive growth of states_.
    states_.push_back(std::make_unique<ClipState>());
    s = states_.back().get();
    s->name_ = name;
  } else {
    StopState(*s);
  }
  s->clip_ = std::move(clip);
  s->wrapMode = s->clip_->wrap;
  return s;
}

bool LegacyPlayer::RemoveClip(std::string_view name) {
  auto it = std::find_if(states_.begin(), states_.end(), [&](auto& s) { return s->name_ == name; });
  if (it == states_.end()) return false;
  // The queue is cleaned first, while name may still refer to text owned by the state being
  // erased. Pointers to that state are invalid afterwards.
  std::erase_if(queue_, [&](const Queued& q) { return q.name == name; });
  states_.erase(it);
  return true;
}

ClipState* LegacyPlayer::State(std::string_view name) {
  for (auto& s : states_)
    if (s->name_ == name) return s.get();
  return nullptr;
}

const ClipState* LegacyPlayer::State(std::string_view name) const {
  for (auto& s : states_)
    if (s->name_ == name) return s.get();
  return nullptr;
}

ClipState* LegacyPlayer::Lookup(std::string_view name, const char* op) {
  ClipState* s = State(name);
  if (!s) LogOnce(Str("anim.legacy.noclip.", name), "Animation: ", op, " of '", name, "': no clip of that name");
  return s;
}

// Resetting time as well means the next Play starts from the beginning.
void LegacyPlayer::StopState(ClipState& s) {
  s.enabled = false;
  s.weight = 0;
  s.time = 0;
  s.fading_ = false;
  s.stopAfterFade_ = false;
}

// The rate is always positive, and Advance picks the direction from the target. Going from 0.25 to
// 1 in 0.5 s gives 0.75 / 0.5 = 1.5 per second. With no distance or no fade time the target
// applies at once.
void LegacyPlayer::FadeTo(ClipState& s, float target, float fadeTime, bool stopAfter) {
  s.fadeTarget_ = target;
  s.stopAfterFade_ = stopAfter;
  float diff = std::fabs(target - s.weight);
  if (diff <= 0 || fadeTime <= 0) {
    s.weight = target;
    s.fading_ = false;
    if (stopAfter && target <= 0) StopState(s);
    return;
  }
  s.fadeRate_ = diff / fadeTime;
  s.fading_ = true;
}

// An enabled clip keeps its time, so playing it again doesn't restart it. Any fade is dropped,
// otherwise a pending fade-out would still stop it.
bool LegacyPlayer::Play(std::string_view name, PlayMode mode) {
  ClipState* s = Lookup(name, "Play");
  if (!s) return false;
  for (auto& o : states_)
    if (o.get() != s && o->enabled && InScope(*o, *s, mode)) StopState(*o);
  s->enabled = true;
  s->weight = 1;
  s->fading_ = false;
  s->stopAfterFade_ = false;
  return true;
}

bool LegacyPlayer::CrossFade(std::string_view name, float fadeTime, PlayMode mode) {
  // Written as a negation so that NaN also ends up in Play.
  if (!(fadeTime > 0)) return Play(name, mode);
  ClipState* s = Lookup(name, "CrossFade");
  if (!s) return false;
  // A clip that is already playing fades on from its current weight instead of dropping to 0.
  if (!s->enabled) {
    s->enabled = true;
    s->weight = 0;
  }
  FadeTo(*s, 1, fadeTime, false);
  for (auto& o : states_)
    if (o.get() != s && o->enabled && InScope(*o, *s, mode)) FadeTo(*o, 0, fadeTime, true);
  return true;
}

// Changes this clip alone and leaves the others as they are. A target of 0 or less fades it out
// and then stops it; if it isn't playing, there is nothing to do and the call still succeeds.
bool LegacyPlayer::Blend(std::string_view name, float targetWeight, float fadeTime) {
  ClipState* s = Lookup(name, "Blend");
  if (!s) return false;
  targetWeight = std::max(0.0f, targetWeight);
  if (!s->enabled) {
    if (targetWeight <= 0) return true;
    s->enabled = true;
    s->weight = 0;
  }
  FadeTo(*s, targetWeight, fadeTime, targetWeight <= 0);
  return true;
}

bool LegacyPlayer::PlayQueued(std::string_view name, QueueMode queue, PlayMode mode) {
  return Queue(name, 0, false, queue, mode);
}

bool LegacyPlayer::CrossFadeQueued(std::string_view name, float fadeTime, QueueMode queue, PlayMode mode) {
  return Queue(name, std::max(0.0f, fadeTime), true, queue, mode);
}

bool LegacyPlayer::Queue(std::string_view name, float fade, bool crossFade, QueueMode queue, PlayMode mode) {
  ClipState* s = Lookup(name, crossFade ? "CrossFadeQueued" : "PlayQueued");
  if (!s) return false;
  if (queue == QueueMode::PlayNow) {
    if (s->enabled) s->time = 0;
    return crossFade ? CrossFade(name, fade, mode) : Play(name, mode);
  }
  queue_.push_back({std::string(name), mode, fade, crossFade});
  // Tried at once, so a clip with nothing in its way starts within this call.
  RunQueue();
  return true;
}

bool LegacyPlayer::ReadyToStart(const Queued& q, const ClipState& target) const {
  for (auto& o : states_) {
    if (!o->enabled || !InScope(*o, target, q.mode)) continue;
    // A state that has just ended, or is already fading out to stop, no longer holds the queue.
    if (o->reachedEnd_ || (o->stopAfterFade_ && o->fading_)) continue;
    if (q.crossFade && q.fade > 0) {
      // Time left until it ends (or ends its cycle), in its own playback speed.
      double L = o->clip_->length, sp = std::fabs(double(o->speed));
      if (sp <= 0) return false;
      double left;
      if (o->wrapMode == WrapMode::Once || o->wrapMode == WrapMode::ClampForever)
        left = o->speed >= 0 ? std::max(0.0, L - o->time) : std::max(0.0, o->time);
      else {
        double u = std::fmod(o->time, L);
        if (u < 0) u += L;
        left = o->speed >= 0 ? L - u : u;
      }
      // A cross-fade starts early enough to overlap the end. With length 2, time 1.5 and speed 2,
      // 0.5 / 2 = 0.25 s are left, so a fade of 0.3 s starts now and one of 0.2 s still waits.
      if (left / sp <= q.fade) continue;
    }
    return false;
  }
  return true;
}

void LegacyPlayer::RunQueue() {
  // An entry may start only when no earlier waiting entry covers its layer, so queued clips keep their order.
  for (size_t i = 0; i < queue_.size();) {
    // A copy, because the entry is erased before its name and fade are used.
    Queued q = queue_[i];
    ClipState* s = State(q.name);
    if (!s) {
      queue_.erase(queue_.begin() + long(i));
      continue;
    }
    bool blocked = false;
    for (size_t k = 0; k < i && !blocked; ++k) {
      const ClipState* e = State(queue_[k].name);
      blocked = e && (q.mode == PlayMode::StopAll || queue_[k].mode == PlayMode::StopAll || e->layer == s->layer);
    }
    if (blocked || !ReadyToStart(q, *s)) {
      ++i;
      continue;
    }
    queue_.erase(queue_.begin() + long(i));
    // The clip starts afresh even when it was the one just ending.
    if (s->enabled) s->time = 0;
    // Otherwise a second queued entry would take the restarted clip for one that has just ended
    // and start in the same pass.
    s->reachedEnd_ = false;
    if (q.crossFade) CrossFade(q.name, q.fade, q.mode);
    else Play(q.name, q.mode);
    // The loop still ends, since every start removes an entry.
    i = 0;  // a start can unblock or block entries before it was reached
  }
}

void LegacyPlayer::Stop(std::string_view name) {
  std::erase_if(queue_, [&](const Queued& q) { return q.name == name; });
  if (ClipState* s = State(name)) StopState(*s);
}

void LegacyPlayer::Stop() {
  queue_.clear();
  for (auto& s : states_) StopState(*s);
}

bool LegacyPlayer::Rewind(std::string_view name) {
  ClipState* s = State(name);
  if (!s) return false;
  s->time = 0;
  return true;
}

bool LegacyPlayer::IsPlaying(std::string_view name) const {
  const ClipState* s = State(name);
  return s && s->enabled;
}

bool LegacyPlayer::IsPlaying() const {
  for (auto& s : states_)
    if (s->enabled) return true;
  return false;
}

const Pose& LegacyPlayer::Advance(float dt) {
  if (!std::isfinite(dt) || dt < 0) {
    LogOnce("anim.legacy.dt", "Animation: ignoring a step of ", dt, " s");
    dt = 0;
  }
  events_.clear();
  for (auto& sp : states_) {
    ClipState& s = *sp;
    // The flag lasts for one step, so an old ending can't release entries queued later.
    s.reachedEnd_ = false;
    if (!s.enabled) continue;
    const Clip& c = *s.clip_;
    double from = s.time, to = from + double(dt) * s.speed;
    double L = c.length;
    // A clip fading out still fires (its feet still land); one not yet fading in has nothing on screen.
    bool shows = s.weight > 0 || (s.fading_ && s.fadeTarget_ > s.weight);
    if (shows && from != to) {
      scratchEvents_.clear();
      c.CollectEvents(from, to, s.wrapMode, scratchEvents_);
      for (const ClipEvent* e : scratchEvents_) events_.push_back({s.name_, e->operation, e->arg, e->time});
    }
    // Time is kept unwrapped for looping clips and may pass the length; LocalTime maps it into the
    // clip when mixing.
    s.time = to;
    switch (s.wrapMode) {
      case WrapMode::Once:
        if ((s.speed >= 0 && to >= L && dt > 0 && s.speed != 0) || (s.speed < 0 && to <= 0)) {
          StopState(s);
          s.reachedEnd_ = true;
        }
        break;
      case WrapMode::ClampForever:
        s.reachedEnd_ = s.speed >= 0 ? (from < L && to >= L) : (from > 0 && to <= 0);
        break;
      case WrapMode::Loop:
      case WrapMode::PingPong: {
        double period = s.wrapMode == WrapMode::Loop ? L : 2 * L;
        // A cycle ends when the whole number of periods changes. With a period of 2, going from
        // 1.9 to 2.1 changes 0 to 1; floor also catches backward play, where 0.1 to -0.1 changes 0
        // to -1.
        s.reachedEnd_ = std::floor(from / period) != std::floor(to / period);
        break;
      }
    }
  }
  for (auto& sp : states_) {
    ClipState& s = *sp;
    if (!s.enabled || !s.fading_) continue;
    float step = s.fadeRate_ * dt;
    // Landing exactly on the target when the step would reach or pass it keeps the weight from
    // swinging around it.
    if (std::fabs(s.fadeTarget_ - s.weight) <= step) {
      s.weight = s.fadeTarget_;
      s.fading_ = false;
      if (s.stopAfterFade_ && s.weight <= 0) StopState(s);
    } else {
      s.weight += s.fadeTarget_ > s.weight ? step : -step;
    }
  }
  // Runs before mixing, so a clip that takes over from one just ended already shows in this pose.
  RunQueue();

  // Layers from the highest down; inside a layer, the order clips were added.
  order_.clear();
  for (auto& s : states_)
    if (s->enabled && s->weight > 0) order_.push_back(s.get());
  // With nothing to show, pose_ keeps the last mixed pose, or the bind pose before the first mix.
  if (!order_.empty()) {
    // A handful of clips: an insertion sort keeps the order stable without a scratch buffer.
    for (size_t i = 1; i < order_.size(); ++i)
      for (size_t k = i; k > 0 && order_[k - 1]->layer < order_[k]->layer; --k) std::swap(order_[k - 1], order_[k]);
    inputs_.clear();
    layers_.clear();
    for (ClipState* s : order_)
      inputs_.push_back({s->clip_.get(), s->clip_->LocalTime(s->time, s->wrapMode), s->wrapMode, s->weight, s->mask});
    // Sorted neighbours with the same layer form one span: layers 2, 2, 0 give spans of 2 and 1.
    // The spans point into inputs_, which therefore has to be filled completely first.
    for (size_t i = 0; i < order_.size();) {
      size_t k = i;
      while (k < order_.size() && order_[k]->layer == order_[i]->layer) ++k;
      layers_.push_back({1.0f, inputs_.data() + i, int(k - i)});
      i = k;
    }
    mixer_.Mix(*skeleton_, layers_.data(), int(layers_.size()), pose_);
  }
  // Called last, when no loop over states_ is running, so a handler can start or remove clips;
  // what it starts shows in the next Advance.
  if (handler_ && !events_.empty()) {
    std::vector<FiredEvent> fired = events_;  // the handler may start clips and so change events_
    for (const FiredEvent& e : fired) handler_(e);
  }
  return pose_;
}

}  // namespace vz::anim
