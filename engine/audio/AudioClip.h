// A sound asset of the resource store: found by name in content/audio (the repository's or the build's).
#pragma once
#include <memory>
#include <string>

#include "engine/audio/ClipData.h"
#include "engine/core/Resources.h"

namespace vz {

class AudioClip {
 public:
  explicit AudioClip(audio::Clip data) : data_(std::move(data)) {}

  const std::string& name() const { return data_->name; }
  // Seconds at pitch 1.
  float length() const { return data_->length(); }
  int channels() const { return data_->channels; }
  int frequency() const { return data_->sampleRate; }
  int samples() const { return int(data_->frames()); }
  const audio::Clip& data() const { return data_; }

  // The store's loader: "Hustle" is audio/Hustle.wav in the first search path that has it. Missing
  // files give nullptr; bad ones are logged with the reason and give nullptr too.
  static std::shared_ptr<AudioClip> Load(const std::string& name);
  // Makes the store know the "sound" kind (done at start-up; also by the sources and the system,
  // so a program linking only part of this module still finds its sounds).
  static void RegisterLoader();

 private:
  audio::Clip data_;
};

template <>
struct ResourceKind<AudioClip> {
  static constexpr const char* name = "sound";
};

}  // namespace vz
