// A click-sound hook for interface elements; its handlers play nothing.
#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/World.h"

class NGUISoundPlay : public vz::Component {
 public:
  enum class Trigger { OnClick = 0, OnMouseOver = 1, OnMouseOut = 2, OnPress = 3, OnRelease = 4 };
  vz::Asset<vz::AudioClip> audioClip;
  Trigger trigger = Trigger::OnClick;
  float volume = 1;
  float pitch = 1;

  void OnHover(bool isOver);
  void OnPress(bool isPressed);
  void OnClick();
};
