// Legacy clips for interface objects: named clips of keyframed position, scale and alpha, played by name.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace vz::ui {

enum class UIWrapMode { Once, Loop, PingPong, ClampForever };

struct UIKey {
  float time = 0;
  Vec3 position{0, 0, 0};  // the object's local position (canvas units)
  Vec3 scale{1, 1, 1};
  float alpha = 1;  // of the object and everything below it
};

struct UIClip {
  std::string name;
  std::vector<UIKey> keys;  // in time order
  bool animatePosition = false;
  bool animateScale = true;
  bool animateAlpha = false;
  UIWrapMode wrap = UIWrapMode::Once;
  float length() const { return keys.empty() ? 0.0f : keys.back().time; }
};

class UIAnimation : public Component {
 public:
  std::vector<UIClip> clips;
  std::string clip;  // played at start when playAutomatically
  bool playAutomatically = false;
  bool useUnscaledTime = false;  // scaled game time unless set (a paused game then freezes it)
  float speed = 1.0f;

  // Runtime state, readable by scripts and tests.
  bool isPlaying = false;
  std::string current;
  float alpha = 1.0f;  // applied to the object's drawing by the interface system

  // Starts the clip from its beginning and shows its first key at once; an unknown name is logged.
  void Play(std::string name);
  void Stop();
  bool IsPlaying(const std::string& name) const { return isPlaying && current == name; }
  const UIClip* Find(const std::string& name) const;

  void Start() override;
  void LateUpdate() override;

 private:
  float time_ = 0;
  void Sample(const UIClip& c, float t);
};

}  // namespace vz::ui
