// The voice budget: places by the audio device's clock, the quietest giving way to a louder voice.
#include "game/audio/VoiceBudget.h"

#include <algorithm>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace {
struct Place {
  std::string group;
  vz::Ref<vz::AudioSource> source;
  float volume = 0;
  double end = 0;
};
std::vector<Place>& Places() {
  static std::vector<Place> places;
  return places;
}
double Now() { return vz::audio::AudioDevice::Shared().clock(); }
// Drops the places whose voice ended, whose source went, or that outlast the clock (a device made anew).
void Prune(double now) {
  std::erase_if(Places(), [now](const Place& p) { return !p.source || p.end <= now || p.end > now + 60; });
}
}  // namespace

bool VoiceBudget::Take(const std::string& group, int max, vz::AudioSource* source, float volume, float seconds) {
  if (!source || max <= 0) return false;
  double now = Now();
  Prune(now);
  auto& places = Places();
  double end = now + std::max(0.0f, seconds);
  Place* quietest = nullptr;
  int count = 0;
  for (Place& p : places) {
    if (p.group != group) continue;
    if (p.source.get() == source) {
      p.volume = std::max(p.volume, volume);
      p.end = std::max(p.end, end);
      return true;
    }
    ++count;
    if (!quietest || p.volume < quietest->volume) quietest = &p;
  }
  if (count < max) {
    places.push_back({group, vz::Ref<vz::AudioSource>(source), volume, end});
    return true;
  }
  if (!quietest || volume <= quietest->volume) return false;
  if (vz::AudioSource* s = quietest->source.get()) s->Stop();
  *quietest = {group, vz::Ref<vz::AudioSource>(source), volume, end};
  return true;
}

int VoiceBudget::Sounding(const std::string& group) {
  Prune(Now());
  return int(std::count_if(Places().begin(), Places().end(), [&](const Place& p) { return p.group == group; }));
}

void VoiceBudget::Clear() { Places().clear(); }
