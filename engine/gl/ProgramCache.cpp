// Reading, using and writing the program binary file.
#include "engine/gl/ProgramCache.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace vz::gl::programcache {
namespace {

// Keeps linked programs in a map from source hash to driver binary and moves that map to and from
// one file. The first Find or Keep after SetFile loads the file through Load, which needs a
// current GL context. From then on Find makes programs out of the map, Keep adds to it, and both
// mark the state dirty when the map changes. Save writes the whole map again, and only when dirty.
// ReadFile and Save must agree on the layout: magic, format, key, count, entries, then a checksum
// of all the bytes before it.
constexpr char kMagic[8] = {'V', 'Z', 'P', 'R', 'O', 'G', 'S', '\0'};
constexpr uint32_t kFormat = 1;
constexpr uint32_t kMaxKey = 4096, kMaxPrograms = 4096, kMaxBinary = 64u << 20;

// `format` is the driver's own tag for the binary, and glProgramBinary needs it back unchanged
// together with the bytes.
struct Entry {
  uint32_t format = 0;
  std::vector<uint8_t> binary;
};

struct State {
  std::string path;
  bool loaded = false;
  bool dirty = false;
  std::string key;
  std::unordered_map<uint64_t, Entry> entries;
  Stats stats;
};

State& S() {
  static State s;
  return s;
}

// Passing an earlier result as `h` continues that hash, which is how SourceHash runs over several
// buffers.
uint64_t Fnv(const void* data, size_t n, uint64_t h = 1469598103934665603ull) {
  const auto* p = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

// The sizes go in first so the border between the sources counts: "ab" with "c" and "a" with "bc"
// join to the same text but hash different input.
uint64_t SourceHash(const std::string& vs, const std::string& fs) {
  uint64_t sizes[2] = {vs.size(), fs.size()};
  uint64_t h = Fnv(sizes, sizeof sizes);
  h = Fnv(vs.data(), vs.size(), h);
  return Fnv(fs.data(), fs.size(), h);
}

// A string the driver does not give becomes "?", since a std::string cannot be built from null.
std::string DriverKey() {
  auto str = [](GLenum e) {
    const GLubyte* s = glGetString(e);
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
  };
  return str(GL_VENDOR) + "|" + str(GL_RENDERER) + "|" + str(GL_VERSION) + "|" + str(GL_SHADING_LANGUAGE_VERSION);
}

// Low byte first whatever the machine: 0x01020304 is stored as 04 03 02 01, the order Cursor::U32
// reads.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
void Put64(std::vector<uint8_t>& out, uint64_t v) {
  Put32(out, uint32_t(v));
  Put32(out, uint32_t(v >> 32));
}

// Reads stop at `end`. A failed U32 does not move, but a failed U64 may have used up its low half,
// so callers give up at the first failure.
struct Cursor {
  const uint8_t* p;
  const uint8_t* end;
  bool U32(uint32_t& v) {
    if (end - p < 4) return false;
    v = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    p += 4;
    return true;
  }
  bool U64(uint64_t& v) {
    uint32_t lo, hi;
    if (!U32(lo) || !U32(hi)) return false;
    v = uint64_t(lo) | uint64_t(hi) << 32;
    return true;
  }
};

// What the file holds, or why it is not used.
std::string ReadFile(State& s) {
  std::FILE* f = std::fopen(s.path.c_str(), "rb");
  if (!f) return "missing";
  std::vector<uint8_t> bytes;
  uint8_t buf[65536];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.insert(bytes.end(), buf, buf + n);
  std::fclose(f);
  // The magic, two 32-bit fields and the checksum make 24 bytes, so the reads of the magic and the
  // tail below stay inside the buffer.
  if (bytes.size() < sizeof kMagic + 8 + 8) return "cut short";
  if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return "not a program cache";
  Cursor tail{bytes.data() + bytes.size() - 8, bytes.data() + bytes.size()};
  uint64_t sum = 0;
  tail.U64(sum);
  if (Fnv(bytes.data(), bytes.size() - 8) != sum) return "damaged (checksum mismatch) or cut short";
  // This cursor ends before the checksum, so no length field can reach into it.
  Cursor c{bytes.data() + sizeof kMagic, bytes.data() + bytes.size() - 8};
  uint32_t format = 0, keyLen = 0, count = 0;
  if (!c.U32(format) || format != kFormat) return "of another format version";
  // Comparing the length with the bytes left avoids forming a pointer past the end.
  if (!c.U32(keyLen) || keyLen > kMaxKey || size_t(c.end - c.p) < keyLen) return "damaged";
  std::string key(reinterpret_cast<const char*>(c.p), keyLen);
  c.p += keyLen;
  if (key != s.key) return "stale: made for another driver (" + key + ")";
  if (!c.U32(count) || count > kMaxPrograms) return "damaged";
  // Filled apart from the state, so a file found damaged halfway leaves no entries behind.
  std::unordered_map<uint64_t, Entry> entries;
  for (uint32_t i = 0; i < count; ++i) {
    uint64_t hash = 0;
    uint32_t fmt = 0, len = 0;
    if (!c.U64(hash) || !c.U32(fmt) || !c.U32(len) || len > kMaxBinary || size_t(c.end - c.p) < len) return "damaged";
    Entry e;
    e.format = fmt;
    e.binary.assign(c.p, c.p + len);
    c.p += len;
    entries[hash] = std::move(e);
  }
  if (c.p != c.end) return "damaged";
  s.entries = std::move(entries);
  // Load recognises success by the word "valid" at the start; keep the two in step.
  return "valid, " + std::to_string(count) + " programs";
}

void Load(State& s) {
  if (s.loaded) return;
  // Set before the work, so a missing or refused file is not read again on every Find.
  s.loaded = true;
  GLint formats = 0;
  glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
  s.stats.supported = formats > 0;
  if (!s.stats.supported) {
    s.stats.file = "not used: the driver gives no program binaries";
    return;
  }
  s.key = DriverKey();
  s.stats.file = ReadFile(s);
  // Anything but a valid file is replaced by Save.
  if (s.stats.file.rfind("valid", 0) != 0) {
    s.entries.clear();
    s.dirty = true;
  }
}

}  // namespace

void SetFile(std::string path) {
  State& s = S();
  // Drops entries, counters and unsaved changes, and clears `loaded` so the next Find or Keep
  // reads the new file.
  s = State{};
  s.path = std::move(path);
}

GLuint Find(const std::string& vertex, const std::string& fragment) {
  State& s = S();
  if (s.path.empty()) return 0;
  Load(s);
  if (!s.stats.supported) return 0;
  auto it = s.entries.find(SourceHash(vertex, fragment));
  if (it == s.entries.end()) return 0;
  GLuint p = glCreateProgram();
  glProgramBinary(p, it->second.format, it->second.binary.data(), GLsizei(it->second.binary.size()));
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    // The driver changed under the same name, or the binary is bad: link from source, keep the new one.
    glDeleteProgram(p);
    // Errors left queued by the refused binary would be picked up by glGetError in Keep, which
    // would then throw away the newly linked binary.
    while (glGetError() != GL_NO_ERROR) {
    }
    s.entries.erase(it);
    s.dirty = true;
    ++s.stats.refused;
    return 0;
  }
  ++s.stats.hits;
  return p;
}

void Keep(GLuint program, const std::string& vertex, const std::string& fragment) {
  State& s = S();
  if (s.path.empty()) return;
  Load(s);
  // Counted before the support check, so links from source show in the stats even when the driver
  // gives no binaries.
  ++s.stats.misses;
  if (!s.stats.supported) return;
  GLint len = 0;
  glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &len);
  // The same limit as in ReadFile, where one longer binary would get the whole file refused.
  if (len <= 0 || uint32_t(len) > kMaxBinary) return;
  Entry e;
  e.binary.resize(size_t(len));
  GLsizei got = 0;
  GLenum format = 0;
  glGetProgramBinary(program, len, &got, &format, e.binary.data());
  if (glGetError() != GL_NO_ERROR || got <= 0) return;
  // The driver may write fewer bytes than it announced; only those written are kept.
  e.binary.resize(size_t(got));
  e.format = format;
  s.entries[SourceHash(vertex, fragment)] = std::move(e);
  s.dirty = true;
}

bool Save(std::string* error) {
  State& s = S();
  if (s.path.empty() || !s.dirty || !s.stats.supported) return true;
  std::vector<uint8_t> out(kMagic, kMagic + sizeof kMagic);
  Put32(out, kFormat);
  Put32(out, uint32_t(s.key.size()));
  out.insert(out.end(), s.key.begin(), s.key.end());
  Put32(out, uint32_t(s.entries.size()));
  for (const auto& [hash, e] : s.entries) {
    Put64(out, hash);
    Put32(out, e.format);
    Put32(out, uint32_t(e.binary.size()));
    out.insert(out.end(), e.binary.begin(), e.binary.end());
  }
  // The checksum is computed before Put64 appends it, so it covers everything ahead of itself.
  Put64(out, Fnv(out.data(), out.size()));
  // Through a temporary name, so a reader never sees half a file.
  std::string temp = s.path + ".tmp" + std::to_string(::getpid());
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  bool ok = f && std::fwrite(out.data(), 1, out.size(), f) == out.size();
  // Closing flushes the buffered bytes and can fail on its own, so its result counts; the file is
  // closed even after a short write.
  if (f) ok = std::fclose(f) == 0 && ok;
  if (ok) ok = std::rename(temp.c_str(), s.path.c_str()) == 0;
  if (!ok) {
    std::remove(temp.c_str());
    if (error) *error = "cannot write " + s.path + " (" + std::strerror(errno) + ")";
    return false;
  }
  // Reached only on success; after a failure the state stays dirty and a later Save tries again.
  s.dirty = false;
  return true;
}

const Stats& GetStats() { return S().stats; }

}  // namespace vz::gl::programcache
