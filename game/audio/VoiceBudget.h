// A cap on the voices of one kind sounding at once (a crowd's steps), so many characters do not flood the mixer.
#pragma once
#include <string>

#include "engine/audio/AudioSource.h"

class VoiceBudget {
 public:
  // Whether a voice of `volume` lasting `seconds` may start now on `source`, with at most `max` of
  // `group` sounding at once. When the group is full, a voice louder than the quietest one sounding
  // takes its place (that one's source is stopped, so give each such voice a source of its own);
  // otherwise it is refused. A source already in the group keeps its one place.
  static bool Take(const std::string& group, int max, vz::AudioSource* source, float volume, float seconds);
  // Voices of `group` sounding now.
  static int Sounding(const std::string& group);
  // Forgets every place (a new world).
  static void Clear();
};
