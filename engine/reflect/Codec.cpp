// Codecs that need no template.
#include "engine/reflect/Codec.h"

#include <cstring>

namespace vz {

// Words the "got ..." half of the codecs' refusal messages. Booleans, strings and numbers appear
// by value, arrays only by length: [1, 2] gives "an array of 2".
std::string JsonTypeName(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return j.get<bool>() ? "true" : "false";
    case Json::value_t::string:
      return "\"" + j.get<std::string>() + "\"";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
      return "the number " + j.dump();
    case Json::value_t::array:
      return "an array of " + std::to_string(j.size());
    case Json::value_t::object:
      return "an object";
    default:
      return "an unsupported value";
  }
}

namespace codec {

// A string that FromHex rejects, an array of the wrong length and any other JSON kind all fall
// through to the shared refusal at the end.
std::string ColorCodec::Read(void* f, const Json& j, ReadContext&) const {
  Color& c = *static_cast<Color*>(f);
  if (j.is_string()) {
    if (Color::FromHex(j.get<std::string>().c_str(), c)) return "";
  } else if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    // Alpha starts at 1, so [0.5, 0, 0] is stored as (0.5, 0, 0, 1). Filling a local array first
    // means a bad entry is refused before the field is touched.
    float v[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < j.size(); ++i) {
      if (!j[i].is_number()) return "expected " + Expected() + ", got " + JsonTypeName(j);
      v[i] = j[i].get<float>();
    }
    c = Color(v[0], v[1], v[2], v[3]);
    return "";
  }
  return "expected " + Expected() + ", got " + JsonTypeName(j);
}

Json ColorCodec::Write(const void* f) const {
  const Color& c = *static_cast<const Color*>(f);
  return Json::array({c.r, c.g, c.b, c.a});
}

std::string QuatCodec::Read(void* f, const Json& j, ReadContext&) const {
  if (!j.is_array() || j.size() != 3) return "expected " + Expected() + ", got " + JsonTypeName(j);
  // The angles are gathered here because the quaternion needs all three at once; a bad entry
  // returns before the rotation is replaced.
  Vec3 e;
  for (int i = 0; i < 3; ++i) {
    if (!j[size_t(i)].is_number()) return "expected " + Expected() + ", got " + JsonTypeName(j);
    e[i] = j[size_t(i)].get<float>();
  }
  *static_cast<Quat*>(f) = QuatFromEuler(e);
  return "";
}

// The field keeps only the quaternion, so the angles are computed anew and need not be the same
// numbers that content gave.
Json QuatCodec::Write(const void* f) const {
  Vec3 e = EulerFromQuat(*static_cast<const Quat*>(f));
  return Json::array({e.x, e.y, e.z});
}

// One class serves every enum type and knows only its byte count, so the value is copied out
// through an integer of that width and widened to int for comparison with the table.
int EnumCodec::Get(const void* f) const {
  switch (size_) {
    case 1: {
      int8_t v;
      std::memcpy(&v, f, 1);
      return v;
    }
    case 2: {
      int16_t v;
      std::memcpy(&v, f, 2);
      return v;
    }
    default: {
      int32_t v;
      std::memcpy(&v, f, 4);
      return v;
    }
  }
}

// Stores exactly as many bytes as the enum occupies; writing four into a one-byte enum would
// overwrite the fields beside it.
void EnumCodec::Set(void* f, int v) const {
  switch (size_) {
    case 1: {
      int8_t x = int8_t(v);
      std::memcpy(f, &x, 1);
      break;
    }
    case 2: {
      int16_t x = int16_t(v);
      std::memcpy(f, &x, 2);
      break;
    }
    default: {
      int32_t x = v;
      std::memcpy(f, &x, 4);
      break;
    }
  }
}

std::string EnumCodec::Expected() const {
  std::string s = "one of";
  for (size_t i = 0; i < table_->entries.size(); ++i) s += (i ? ", \"" : " \"") + table_->entries[i].first + "\"";
  if (table_->entries.empty()) s = "an integer";
  return s;
}

// Takes a registered name or a registered number: with Once = 0 and Loop = 2, both "Loop" and 2
// store 2, while 1 is refused.
std::string EnumCodec::Read(void* f, const Json& j, ReadContext&) const {
  if (j.is_string()) {
    for (auto& [n, v] : table_->entries)
      if (n == j.get<std::string>()) {
        Set(f, v);
        return "";
      }
  } else if (j.is_number_integer()) {
    int v = j.get<int>();
    // With no names registered there is nothing to check against, so an integer is stored as it
    // is; Expected then says "an integer" to match.
    if (table_->entries.empty()) {
      Set(f, v);
      return "";
    }
    for (auto& e : table_->entries)
      if (e.second == v) {
        Set(f, v);
        return "";
      }
  }
  return "expected " + Expected() + ", got " + JsonTypeName(j);
}

// The first entry with the value wins, so when two names share a value the one registered earlier
// is written. A value without a name goes out as a number.
Json EnumCodec::Write(const void* f) const {
  int v = Get(f);
  for (auto& [n, x] : table_->entries)
    if (x == v) return n;
  return v;
}

void EnumCodec::Copy(void* d, const void* s, const CopyContext&) const { Set(d, Get(s)); }

}  // namespace codec
}  // namespace vz
