// Plays interface clips: advances time, wraps, and samples keys onto the object.
#include "engine/ui/UIAnimation.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"

namespace vz::ui {

// Plays keyframed clips by name on the component's own object. Play looks the clip up, resets the
// clock and samples time 0; LateUpdate then advances the clock, folds it into the clip by the wrap
// mode and passes the result to Sample, which blends the two keys around it. Position and scale go
// straight to the transform, while alpha is stored in the component. The clip is found by name
// again on each update, so no pointer into clips is kept between frames.
VZ_ENUM(UIWrapMode, {{"Once", UIWrapMode::Once},
                     {"Loop", UIWrapMode::Loop},
                     {"PingPong", UIWrapMode::PingPong},
                     {"ClampForever", UIWrapMode::ClampForever}});

VZ_REFLECT_NAMED(UIKey, "UIKey") {
  VZ_FIELD(time);
  VZ_FIELD(position);
  VZ_FIELD(scale);
  VZ_FIELD(alpha);
}

VZ_REFLECT_NAMED(UIClip, "UIClip") {
  VZ_FIELD(name);
  VZ_FIELD(keys);
  VZ_FIELD(animatePosition);
  VZ_FIELD(animateScale);
  VZ_FIELD(animateAlpha);
  VZ_FIELD(wrap);
}

VZ_REFLECT_NAMED(UIAnimation, "UIAnimation") {
  VZ_FIELD(clips);
  VZ_FIELD(clip);
  VZ_FIELD(playAutomatically);
  VZ_FIELD(useUnscaledTime);
  VZ_FIELD(speed);
  VZ_FIELD(isPlaying);
  t.Op("Play", &UIAnimation::Play);
  t.Op("Stop", &UIAnimation::Stop);
}

const UIClip* UIAnimation::Find(const std::string& name) const {
  for (const UIClip& c : clips)
    if (c.name == name) return &c;
  return nullptr;
}

void UIAnimation::Play(std::string name) {
  const UIClip* c = Find(name);
  if (!c) {
    LogWarning("UIAnimation on ", gameObject()->transform()->Path(), ": no clip named \"", name, "\"");
    return;
  }
  current = std::move(name);
  time_ = 0;
  isPlaying = true;
  Sample(*c, 0);  // the first key shows at once, not a frame late
}

void UIAnimation::Stop() { isPlaying = false; }

void UIAnimation::Start() {
  if (playAutomatically && !clip.empty()) Play(clip);
}

void UIAnimation::LateUpdate() {
  if (!isPlaying) return;
  const UIClip* c = Find(current);
  // The playing clip was renamed or taken out of clips; the object keeps its last sampled pose.
  if (!c) {
    isPlaying = false;
    return;
  }
  float dt = useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime;
  time_ += dt * speed;
  const float len = c->length();
  float t = time_;
  switch (c->wrap) {
    case UIWrapMode::Loop:
      t = len > 0 ? std::fmod(time_, len) : 0;
      break;
    case UIWrapMode::PingPong:
      // A triangle wave: with len 2, a time of 3 gives 2 - |3 - 2| = 1, on the way back down.
      t = len > 0 ? len - std::abs(std::fmod(time_, 2 * len) - len) : 0;
      break;
    case UIWrapMode::ClampForever:
      t = std::min(time_, len);
      break;
    case UIWrapMode::Once:
      if (time_ >= len) {
        // Sampling at len, not at the overshot time, ends on the last key exactly.
        Sample(*c, len);
        isPlaying = false;
        return;
      }
      break;
  }
  Sample(*c, t);
}

void UIAnimation::Sample(const UIClip& c, float t) {
  if (c.keys.empty()) return;
  size_t i = 0;
  while (i + 1 < c.keys.size() && c.keys[i + 1].time <= t) ++i;
  const UIKey& a = c.keys[i];
  // From the last key on, b is a itself, so span and k are 0 and that key holds.
  const UIKey& b = c.keys[std::min(i + 1, c.keys.size() - 1)];
  float span = b.time - a.time;
  float k = span > 0 ? Clamp01((t - a.time) / span) : 0.0f;
  Transform* tr = transform();
  if (c.animatePosition) tr->SetLocalPosition(a.position + (b.position - a.position) * k);
  if (c.animateScale) tr->SetLocalScale(a.scale + (b.scale - a.scale) * k);
  if (c.animateAlpha) alpha = a.alpha + (b.alpha - a.alpha) * k;
}

}  // namespace vz::ui
