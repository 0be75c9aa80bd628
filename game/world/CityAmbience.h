// The city's sound bed in play: the day or the night loop through the sound manager, following the
// day and night, faded out when the scene goes (menus have none).
#pragma once
#include <string>

#include "engine/core/World.h"

class DayNight;

class CityAmbience : public vz::Component {
 public:
  std::string dayClip = "city_day";
  std::string nightClip = "city_night";
  vz::Ref<DayNight> dayNight;  // the scene's when unset; without one it is always day
  float fade = 2.0f;           // seconds from one bed to the other
  float fadeOut = 0.6f;        // seconds of the fade when play leaves the city

  // Whether the night bed is the one wanted now.
  bool night() const;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Want(bool night, float seconds);
  bool started_ = false;
  bool playingNight_ = false;
};
