// Decoded sound data shared by every voice that plays it, and the WAV reader that makes it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vz::audio {

// 16-bit interleaved PCM, mono or stereo, at the file's own rate. Immutable once made, so one
// decoded copy (and one device buffer) serves every source that plays it.
struct ClipData {
  std::string name;
  int channels = 1;
  int sampleRate = 44100;
  std::vector<int16_t> samples;  // frames × channels

  size_t frames() const { return channels > 0 ? samples.size() / size_t(channels) : 0; }
  // Seconds at pitch 1.
  float length() const { return sampleRate > 0 ? float(double(frames()) / sampleRate) : 0.0f; }
};

using Clip = std::shared_ptr<const ClipData>;

// A loader's answer: the clip, or why there is none.
struct ClipResult {
  Clip clip;
  std::string error;  // empty on success
  explicit operator bool() const { return bool(clip); }
};

// Reads RIFF/WAVE: PCM 8, 16, 24 or 32-bit and 32-bit float, mono or stereo, any rate (also
// WAVE_FORMAT_EXTENSIBLE). `name` becomes the clip's name and prefixes every error.
ClipResult DecodeWav(const void* bytes, size_t size, std::string_view name);
ClipResult LoadWav(const std::string& path);

// Builds a clip from samples already in memory (tests, generated tones).
Clip MakeClip(std::string name, int channels, int sampleRate, std::vector<int16_t> samples);
// A silent clip of the given length, for tests and placeholders that must still take time.
Clip MakeSilentClip(std::string name, float seconds, int sampleRate = 8000);

// Writes 16-bit PCM WAV; returns false (and logs) when the file cannot be written.
bool WriteWav(const std::string& path, const ClipData& clip);

}  // namespace vz::audio
