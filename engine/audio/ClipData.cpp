// WAV decoding and writing for ClipData.
#include "engine/audio/ClipData.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>

#include "engine/core/Log.h"

namespace vz::audio {
namespace {

// Turns WAV bytes into clips of interleaved 16-bit samples and writes such clips back as 16-bit
// PCM. LoadWav maps a file and hands the bytes to DecodeWav, which walks the chunks, checks the
// format, converts the samples and passes them to MakeClip. The clip owns its copy, so the mapping
// can go as soon as decoding ends. Failures come back as a ClipResult with an error text and no
// clip. Numbers are read and written byte by byte in the file's little-endian order, apart from
// one direct copy where the host's layout matches.
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
  // Each byte is widened before its shift; a top byte of 0x80 or more shifted by 24 as a plain int
  // would reach the sign bit.
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

ClipResult Fail(std::string_view name, std::string_view why) {
  ClipResult r;
  r.error = Str(name, ": ", why);
  return r;
}

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

int16_t ToS16(float v) {
  // Clamping comes first so the scaled value fits 16 bits: 2.0 becomes 32767 and -1.0 becomes
  // -32767. NaN passes through a clamp, so the caller replaces it beforehand.
  v = std::clamp(v, -1.0f, 1.0f);
  return int16_t(std::lrint(v * 32767.0f));
}

// Walks the samples of a data chunk as decoded values, so a vector can be built from them directly.
template <class Decode>
class SampleIterator {
 public:
  using iterator_category = std::random_access_iterator_tag;
  using value_type = int16_t;
  using difference_type = std::ptrdiff_t;
  using pointer = const int16_t*;
  using reference = int16_t;

  SampleIterator(const uint8_t* p, size_t stride, Decode decode) : p_(p), stride_(stride), decode_(decode) {}
  int16_t operator*() const { return decode_(p_); }
  SampleIterator& operator++() {
    p_ += stride_;
    return *this;
  }
  SampleIterator operator++(int) {
    SampleIterator old = *this;
    ++*this;
    return old;
  }
  SampleIterator& operator+=(difference_type n) {
    p_ += n * difference_type(stride_);
    return *this;
  }
  SampleIterator operator+(difference_type n) const { return SampleIterator(*this) += n; }
  // Distance in samples, not bytes: 12 bytes apart at a stride of 3 is 4. With random access the
  // vector can learn its size from this and allocate once before filling.
  difference_type operator-(const SampleIterator& o) const { return (p_ - o.p_) / difference_type(stride_); }
  int16_t operator[](difference_type n) const { return decode_(p_ + n * difference_type(stride_)); }
  bool operator==(const SampleIterator& o) const { return p_ == o.p_; }
  bool operator!=(const SampleIterator& o) const { return p_ != o.p_; }
  bool operator<(const SampleIterator& o) const { return p_ < o.p_; }

 private:
  // Borrowed from the caller's buffer, which must outlive the iterator.
  const uint8_t* p_;
  size_t stride_;
  Decode decode_;
};

// `count` is in samples over all channels, not frames, and `data` must hold count × bytesPer
// bytes. `decode` reads one sample at the pointer it is given.
template <class Decode>
std::vector<int16_t> DecodeSamples(const uint8_t* data, size_t count, size_t bytesPer, Decode decode) {
  SampleIterator<Decode> first(data, bytesPer, decode);
  return std::vector<int16_t>(first, first + std::ptrdiff_t(count));
}

}  // namespace

ClipResult DecodeWav(const void* bytes, size_t size, std::string_view name) {
  const auto* p = static_cast<const uint8_t*>(bytes);
  if (size < 12) return Fail(name, size == 0 ? "empty file" : "too short to be a WAV file");
  if (std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0) return Fail(name, "not a RIFF/WAVE file");

  uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0;
  uint32_t rate = 0;
  bool haveFmt = false;
  const uint8_t* data = nullptr;
  size_t dataSize = 0;
  size_t pos = 12;
  // The condition guarantees a whole 8-byte chunk header, so `avail` below cannot wrap under zero.
  // Unknown chunks are stepped over.
  while (pos + 8 <= size) {
    const uint8_t* chunk = p + pos;
    uint32_t chunkSize = U32(chunk + 4);
    size_t body = pos + 8;
    size_t avail = size - body;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      // Both sizes matter: the declared one may be too small for the fields, and the file may end
      // before the declared size does.
      if (chunkSize < 16 || avail < 16) return Fail(name, "format chunk too short");
      format = U16(p + body);
      channels = U16(p + body + 2);
      rate = U32(p + body + 4);
      blockAlign = U16(p + body + 12);
      bits = U16(p + body + 14);
      if (format == kFormatExtensible) {
        if (chunkSize < 40 || avail < 40) return Fail(name, "extensible format chunk too short");
        format = U16(p + body + 24);  // the sub-format GUID starts with the plain format tag
      }
      haveFmt = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      data = p + body;
      dataSize = chunkSize;
      // Streaming writers leave the size unset; a cut-off file still plays what it holds.
      if (dataSize > avail) {
        // A chunk declaring 1000 bytes with 600 left is decoded from those 600, with a warning;
        // the all-ones size is cut to what is left without one.
        if (chunkSize != 0xFFFFFFFFu && chunkSize != 0)
          LogWarning("Audio clip ", name, ": data chunk is cut off (", avail, " of ", chunkSize, " bytes)");
        dataSize = avail;
      }
      // If the data came before the format, the walk goes on to find the format; otherwise nothing
      // later is needed.
      if (haveFmt) break;
    }
    if (chunkSize > avail) break;
    // Chunks are padded to an even length, so a 5-byte body moves the position by 6. Without the
    // pad byte the next header would be read one byte off.
    pos = body + chunkSize + (chunkSize & 1u);
  }
  if (!haveFmt) return Fail(name, "no format chunk");
  if (!data) return Fail(name, "no data chunk");
  if (format != kFormatPcm && format != kFormatFloat)
    return Fail(name, Str("unsupported encoding ", format, " (only PCM and float)"));
  if (channels != 1 && channels != 2) return Fail(name, Str("unsupported channel count ", channels, " (mono or stereo)"));
  if (rate < 1000 || rate > 384000) return Fail(name, Str("unsupported sample rate ", rate));
  bool bitsOk = format == kFormatFloat ? bits == 32 : (bits == 8 || bits == 16 || bits == 24 || bits == 32);
  if (!bitsOk) return Fail(name, Str("unsupported sample size ", bits, " bits"));
  size_t bytesPer = bits / 8;
  // Samples must be packed without gaps, because decoding steps by bytesPer alone: 24-bit stereo
  // has to declare 6 bytes a block.
  if (blockAlign != bytesPer * channels) return Fail(name, Str("inconsistent block size ", blockAlign));
  size_t count = dataSize / bytesPer;
  // Drops a trailing partial frame, so 7 stereo samples become 6 and left and right stay paired.
  count -= count % channels;
  if (count == 0) return Fail(name, "holds no samples");

  // Built from the file's bytes in one pass: sized first and then written, the vector was zero-filled
  // in between (the music alone is megabytes of it, and the page faults with it).
  std::vector<int16_t> out;
  switch (bits) {
    case 8:
      // 8-bit WAV samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
      // 32512.
      out = DecodeSamples(data, count, 1, [](const uint8_t* s) { return int16_t((int(s[0]) - 128) << 8); });
      break;
    case 16:
      // The direct copy needs the host's byte order to match the file's and an address aligned for
      // int16_t; otherwise each sample is put together from its bytes.
      if (std::endian::native == std::endian::little && reinterpret_cast<uintptr_t>(data) % alignof(int16_t) == 0) {
        const auto* first = reinterpret_cast<const int16_t*>(data);  // the file's layout already: one copy
        out.assign(first, first + count);
      } else {
        out = DecodeSamples(data, count, 2, [](const uint8_t* s) { return int16_t(U16(s)); });
      }
      break;
    case 24:
      // Skips the lowest byte and keeps the upper two, so 0x123456 becomes 0x1234. The low bits
      // are cut off, not rounded.
      out = DecodeSamples(data, count, 3, [](const uint8_t* s) { return int16_t(U16(s + 1)); });
      break;
    default:
      if (format == kFormatFloat) {
        out = DecodeSamples(data, count, 4, [](const uint8_t* s) {
          float f;
          // Copied out because the sample may not be aligned for a float. NaN and infinities
          // become silence, as they have no usable 16-bit value.
          std::memcpy(&f, s, 4);
          return ToS16(std::isfinite(f) ? f : 0.0f);
        });
      } else {
        out = DecodeSamples(data, count, 4, [](const uint8_t* s) { return int16_t(U16(s + 2)); });
      }
      break;
  }
  ClipResult r;
  r.clip = MakeClip(std::string(name), channels, int(rate), std::move(out));
  return r;
}

ClipResult LoadWav(const std::string& path) {
  // Mapped, not read: the samples are copied once, straight from the page cache into the clip (a
  // read into a buffer first cost a start milliseconds for the music and ambience alone).
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Fail(path, "cannot open file");
  struct stat st {};
  if (::fstat(fd, &st) != 0 || st.st_size < 0) {
    ::close(fd);
    return Fail(path, "read error");
  }
  const size_t size = size_t(st.st_size);
  // Mapping zero bytes is an error, so an empty file skips it and is left for DecodeWav to report.
  // The descriptor can be closed right after, since a mapping stays valid without it.
  void* map = size ? ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0) : nullptr;
  ::close(fd);
  if (size && map == MAP_FAILED) return Fail(path, "read error");
  // Unmaps on leaving the function, after DecodeWav has copied the samples out; a null pointer
  // marks the empty file, which has nothing to unmap.
  struct Unmap {
    void* p;
    size_t n;
    ~Unmap() {
      if (p) ::munmap(p, n);
    }
  } unmap{size ? map : nullptr, size};
  static const char kEmpty = 0;
  const char* bytes = size ? static_cast<const char*>(map) : &kEmpty;
  ClipResult r = DecodeWav(bytes, size, path);
  if (r.clip) {
    // The clip is known by its file's stem ("content/audio/Hustle.wav" is "Hustle").
    auto slash = path.find_last_of("/\\");
    std::string stem = path.substr(slash == std::string::npos ? 0 : slash + 1);
    // Only the last extension goes: "a.b.wav" becomes "a.b". A dot in first place is kept, so
    // ".wav" does not end up with an empty name.
    if (auto dot = stem.rfind('.'); dot != std::string::npos && dot > 0) stem.resize(dot);
    // Freshly made and not shared yet, so naming it in place is safe.
    std::const_pointer_cast<ClipData>(r.clip)->name = std::move(stem);
  }
  return r;
}

// Brings its input into a valid shape rather than failing: a channel count other than 2 becomes
// mono, and a rate of zero or less becomes 44100.
Clip MakeClip(std::string name, int channels, int sampleRate, std::vector<int16_t> samples) {
  auto c = std::make_shared<ClipData>();
  c->name = std::move(name);
  c->channels = channels == 2 ? 2 : 1;
  c->sampleRate = sampleRate > 0 ? sampleRate : 44100;
  c->samples = std::move(samples);
  // Trims to whole frames, so a stereo clip holds an even number of samples; mono is unchanged.
  c->samples.resize(c->samples.size() - c->samples.size() % size_t(c->channels));
  return c;
}

Clip MakeSilentClip(std::string name, float seconds, int sampleRate) {
  // Rounded in double to the nearest frame, so 0.5 s at 44100 Hz is 22050 frames. Negative lengths
  // are raised to 0 before the cast, as a negative value has no defined size_t result.
  size_t frames = size_t(std::max(0.0, std::round(double(seconds) * sampleRate)));
  return MakeClip(std::move(name), 1, sampleRate, std::vector<int16_t>(frames, 0));
}

bool WriteWav(const std::string& path, const ClipData& clip) {
  auto put16 = [](std::string& s, uint16_t v) {
    s.push_back(char(v & 0xFF));
    s.push_back(char(v >> 8));
  };
  auto put32 = [&](std::string& s, uint32_t v) {
    put16(s, uint16_t(v & 0xFFFF));
    put16(s, uint16_t(v >> 16));
  };
  uint32_t dataBytes = uint32_t(clip.samples.size() * 2);
  std::string h = "RIFF";
  // The RIFF size counts everything after itself: 4 bytes of "WAVE", 24 of format chunk and 8 of
  // data header make 36. 100 samples give 200 data bytes and a size of 236.
  put32(h, 36 + dataBytes);
  h += "WAVEfmt ";
  put32(h, 16);
  put16(h, kFormatPcm);
  put16(h, uint16_t(clip.channels));
  put32(h, uint32_t(clip.sampleRate));
  // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4. DecodeWav checks
  // the second against the sample size.
  put32(h, uint32_t(clip.sampleRate * clip.channels * 2));
  put16(h, uint16_t(clip.channels * 2));
  put16(h, 16);
  h += "data";
  put32(h, dataBytes);
  std::string body;
  body.reserve(dataBytes);
  for (int16_t v : clip.samples) put16(body, uint16_t(v));
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (f) f << h << body;
  if (!f) {
    LogError("Cannot write sound file ", path);
    return false;
  }
  return true;
}

}  // namespace vz::audio
