// Linked programs kept on disk as the driver's own binaries, so a start links nothing it linked before.
//
// The file holds, for one driver (vendor, renderer, version: the key), each program's binary under the
// hash of its sources, and a checksum of the whole. A file for another driver, cut short or damaged is
// refused as a whole; a binary the driver itself refuses is linked from source instead. Either way the
// file is written again by Save. Off (every program linked from source) until SetFile names a file.
#pragma once
#include <string>

#include "engine/gl/GL.h"

namespace vz::gl::programcache {

// The cache file ("" turns the cache off). Read on the first Find, with the context then current.
void SetFile(std::string path);

// A program linked from the cached binary of these sources, or 0 (none, or the driver refused it).
GLuint Find(const std::string& vertex, const std::string& fragment);
// Keeps the binary of a program just linked from these sources.
void Keep(GLuint program, const std::string& vertex, const std::string& fragment);
// Writes the file when programs were added or it was refused; false with the reason when it cannot.
bool Save(std::string* error = nullptr);

struct Stats {
  int hits = 0;            // programs made from the file
  int misses = 0;          // programs linked from source
  int refused = 0;         // binaries the driver did not take
  bool supported = false;  // the driver gives binaries at all
  std::string file;        // what reading the file found: "valid, N programs", "missing", "stale: ..."
};
const Stats& GetStats();

}  // namespace vz::gl::programcache
