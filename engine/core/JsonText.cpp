// Bounded JSON reading: a direct reader for well-formed text, and the library's parser, building the
// same tree from its events, for everything that reader declines (and for the message of a failure).
#include "engine/core/JsonText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

namespace vz {
namespace {

using Json = nlohmann::json;

// Builds the tree like the library's own DOM parser but stops at the depth limit, before any deep
// structure exists, and keeps the failure's byte position for the message.
class BoundedBuilder {
 public:
  explicit BoundedBuilder(Json& root, int maxDepth) : root_(root), maxDepth_(maxDepth) {}

  bool null() { return Put(nullptr); }
  bool boolean(bool v) { return Put(v); }
  bool number_integer(Json::number_integer_t v) { return Put(v); }
  bool number_unsigned(Json::number_unsigned_t v) { return Put(v); }
  bool number_float(Json::number_float_t v, const std::string&) { return Put(v); }
  bool string(std::string& v) { return Put(std::move(v)); }
  bool binary(Json::binary_t& v) { return Put(std::move(v)); }
  bool start_object(std::size_t) { return Open(Json::object()); }
  bool key(std::string& k) {
    key_ = std::move(k);
    return true;
  }
  bool end_object() { return Close(); }
  bool start_array(std::size_t) { return Open(Json::array()); }
  bool end_array() { return Close(); }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) {
    position_ = position;
    what_ = ex.what();
    return false;
  }

  std::size_t position() const { return position_; }
  const std::string& what() const { return what_; }
  bool tooDeep() const { return tooDeep_; }

 private:
  template <class V>
  bool Put(V&& v) {
    Place(Json(std::forward<V>(v)));
    return true;
  }
  Json* Place(Json&& v) {
    if (stack_.empty()) {
      root_ = std::move(v);
      return &root_;
    }
    Json& top = *stack_.back();
    if (top.is_array()) {
      top.push_back(std::move(v));
      return &top.back();
    }
    Json& slot = top[key_];
    slot = std::move(v);
    return &slot;
  }
  bool Open(Json&& empty) {
    if (int(stack_.size()) >= maxDepth_) {
      tooDeep_ = true;
      return false;
    }
    stack_.push_back(Place(std::move(empty)));
    return true;
  }
  bool Close() {
    stack_.pop_back();
    return true;
  }

  Json& root_;
  int maxDepth_;
  std::vector<Json*> stack_;
  std::string key_;
  std::size_t position_ = 0;
  std::string what_;
  bool tooDeep_ = false;
};

// Reads well-formed JSON straight into the tree: the library's lexer copies every character into its
// token text and its own error context, which made parsing a scene cost a third of a start. It accepts
// exactly a subset of what the library accepts and builds the same values (non-negative integers
// unsigned, negative ones signed, integers too big for either as doubles, the last of repeated keys);
// whatever it does not take (any fault, a byte order mark, too deep nesting, a number at the
// edge of double's range) it declines, and the library reads the text again for the value or the message.
class FastReader {
 public:
  // Deeper nesting than the usual limit is left to the library's reader, which needs no stack for it.
  FastReader(std::string_view text, int maxDepth, bool comments)
      : p_(text.data()), end_(text.data() + text.size()), maxDepth_(std::min(maxDepth, kMaxJsonDepth)), comments_(comments) {}

  bool Read(Json& out) {
    SkipSpace();
    if (!Value(out, 0)) return false;
    SkipSpace();
    return p_ == end_ && !declined_;
  }

 private:
  // Whitespace, and comments where they are allowed. A fault in a comment (or a NUL byte in one, which
  // the library takes for the end of the text) declines the whole text.
  void SkipSpace() {
    for (;;) {
      while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
      if (!comments_ || p_ == end_ || *p_ != '/') return;
      if (end_ - p_ < 2 || (p_[1] != '/' && p_[1] != '*')) return Decline();
      bool line = p_[1] == '/';
      p_ += 2;
      if (line) {
        while (p_ < end_ && *p_ != '\n' && *p_ != '\r' && *p_ != '\0') ++p_;
      } else {
        while (p_ < end_ && *p_ != '\0' && !(*p_ == '*' && p_ + 1 < end_ && p_[1] == '/')) ++p_;
        if (p_ == end_) return Decline();
        if (*p_ != '\0') p_ += 2;
      }
      if (p_ < end_ && *p_ == '\0') return Decline();
    }
  }
  void Decline() {
    declined_ = true;
    p_ = end_;
  }
  bool Literal(const char* word, size_t n) {
    if (size_t(end_ - p_) < n || std::memcmp(p_, word, n) != 0) return false;
    p_ += n;
    return true;
  }

  bool Value(Json& out, int depth) {
    if (p_ == end_) return false;
    switch (*p_) {
      case '{':
        return Object(out, depth + 1);
      case '[':
        return Array(out, depth + 1);
      case '"': {
        std::string s;
        if (!String(s)) return false;
        out = std::move(s);
        return true;
      }
      case 't':
        out = true;
        return Literal("true", 4);
      case 'f':
        out = false;
        return Literal("false", 5);
      case 'n':
        out = nullptr;
        return Literal("null", 4);
      default:
        return Number(out);
    }
  }

  bool Object(Json& out, int depth) {
    if (depth > maxDepth_) return false;
    ++p_;
    out = Json::object();
    auto& members = *out.get_ptr<Json::object_t*>();
    SkipSpace();
    if (p_ < end_ && *p_ == '}') {
      ++p_;
      return true;
    }
    std::string key;
    for (;;) {
      if (p_ == end_ || *p_ != '"' || !String(key)) return false;
      SkipSpace();
      if (p_ == end_ || *p_ != ':') return false;
      ++p_;
      SkipSpace();
      if (!Value(members[std::move(key)], depth)) return false;
      key.clear();
      SkipSpace();
      if (p_ == end_) return false;
      if (*p_ == '}') {
        ++p_;
        return true;
      }
      if (*p_ != ',') return false;
      ++p_;
      SkipSpace();
    }
  }

  bool Array(Json& out, int depth) {
    if (depth > maxDepth_) return false;
    ++p_;
    out = Json::array();
    auto& items = *out.get_ptr<Json::array_t*>();
    SkipSpace();
    if (p_ < end_ && *p_ == ']') {
      ++p_;
      return true;
    }
    for (;;) {
      items.emplace_back();
      if (!Value(items.back(), depth)) return false;
      SkipSpace();
      if (p_ == end_) return false;
      if (*p_ == ']') {
        ++p_;
        return true;
      }
      if (*p_ != ',') return false;
      ++p_;
      SkipSpace();
    }
  }

  static bool Cont(unsigned char c, unsigned char lo = 0x80, unsigned char hi = 0xBF) { return c >= lo && c <= hi; }

  // One UTF-8 sequence starting at p_ (a byte of 0x80 or above), by RFC 3629's table, as the library checks.
  bool Utf8() {
    auto b = [&](ptrdiff_t i) { return (unsigned char)p_[i]; };
    ptrdiff_t left = end_ - p_;
    unsigned char c = b(0);
    int n;
    if (c >= 0xC2 && c <= 0xDF) {
      n = 2;
      if (left < 2 || !Cont(b(1))) return false;
    } else if (c >= 0xE0 && c <= 0xEF) {
      n = 3;
      unsigned char lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
      if (left < 3 || !Cont(b(1), lo, hi) || !Cont(b(2))) return false;
    } else if (c >= 0xF0 && c <= 0xF4) {
      n = 4;
      unsigned char lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
      if (left < 4 || !Cont(b(1), lo, hi) || !Cont(b(2)) || !Cont(b(3))) return false;
    } else {
      return false;
    }
    p_ += n;
    return true;
  }

  bool Hex4(unsigned& v) {
    if (end_ - p_ < 4) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) {
      char c = p_[i];
      unsigned d;
      if (c >= '0' && c <= '9') d = unsigned(c - '0');
      else if (c >= 'a' && c <= 'f') d = unsigned(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') d = unsigned(c - 'A' + 10);
      else return false;
      v = v * 16 + d;
    }
    p_ += 4;
    return true;
  }

  static void PutUtf8(std::string& s, unsigned cp) {
    if (cp < 0x80) {
      s.push_back(char(cp));
    } else if (cp < 0x800) {
      s.push_back(char(0xC0 | (cp >> 6)));
      s.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      s.push_back(char(0xE0 | (cp >> 12)));
      s.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
      s.push_back(char(0x80 | (cp & 0x3F)));
    } else {
      s.push_back(char(0xF0 | (cp >> 18)));
      s.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
      s.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
      s.push_back(char(0x80 | (cp & 0x3F)));
    }
  }

  // At the opening quote; appends the decoded text to s.
  bool String(std::string& s) {
    ++p_;
    const char* run = p_;
    for (;;) {
      if (p_ == end_) return false;
      unsigned char c = (unsigned char)*p_;
      if (c == '"') {
        s.append(run, p_);
        ++p_;
        return true;
      }
      if (c < 0x20) return false;
      if (c < 0x80 && c != '\\') {
        ++p_;
        continue;
      }
      if (c >= 0x80) {
        if (!Utf8()) return false;
        continue;
      }
      s.append(run, p_);
      if (++p_ == end_) return false;
      switch (*p_++) {
        case '"':
          s.push_back('"');
          break;
        case '\\':
          s.push_back('\\');
          break;
        case '/':
          s.push_back('/');
          break;
        case 'b':
          s.push_back('\b');
          break;
        case 'f':
          s.push_back('\f');
          break;
        case 'n':
          s.push_back('\n');
          break;
        case 'r':
          s.push_back('\r');
          break;
        case 't':
          s.push_back('\t');
          break;
        case 'u': {
          unsigned cp;
          if (!Hex4(cp)) return false;
          if (cp >= 0xDC00 && cp <= 0xDFFF) return false;
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            unsigned lo;
            if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
            p_ += 2;
            if (!Hex4(lo) || lo < 0xDC00 || lo > 0xDFFF) return false;
            cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
          }
          PutUtf8(s, cp);
          break;
        }
        default:
          return false;
      }
      run = p_;
    }
  }

  static bool Digit(char c) { return c >= '0' && c <= '9'; }

  bool Number(Json& out) {
    const char* start = p_;
    const char* q = p_;
    bool negative = q < end_ && *q == '-';
    if (negative) ++q;
    if (q == end_ || !Digit(*q)) return false;
    if (*q == '0') ++q;
    else
      while (q < end_ && Digit(*q)) ++q;
    bool integral = true;
    if (q < end_ && *q == '.') {
      integral = false;
      if (++q == end_ || !Digit(*q)) return false;
      while (q < end_ && Digit(*q)) ++q;
    }
    if (q < end_ && (*q == 'e' || *q == 'E')) {
      integral = false;
      if (++q < end_ && (*q == '+' || *q == '-')) ++q;
      if (q == end_ || !Digit(*q)) return false;
      while (q < end_ && Digit(*q)) ++q;
    }
    p_ = q;
    if (integral) {
      if (negative) {
        Json::number_integer_t v;
        if (auto [e, ec] = std::from_chars(start, q, v); ec == std::errc() && e == q) {
          out = v;
          return true;
        }
      } else {
        Json::number_unsigned_t v;
        if (auto [e, ec] = std::from_chars(start, q, v); ec == std::errc() && e == q) {
          out = v;
          return true;
        }
      }
    }
    // A float, or an integer beyond 64 bits, which the library reads as a double too.
    Json::number_float_t d;
    auto [e, ec] = std::from_chars(start, q, d);
    if (ec != std::errc() || e != q || !std::isfinite(d)) return false;
    out = d;
    return true;
  }

  const char* p_;
  const char* end_;
  int maxDepth_;
  bool comments_;
  bool declined_ = false;
};

// "[json.exception.parse_error.101] parse error at line 3, column 5: syntax error ..." -> "syntax error ..."
std::string PlainReason(std::string what) {
  if (size_t p = what.find("] "); p != std::string::npos && what.compare(0, 16, "[json.exception.") == 0)
    what = what.substr(p + 2);
  if (what.compare(0, 11, "parse error") == 0)
    if (size_t p = what.find(": "); p != std::string::npos) what = what.substr(p + 2);
  return what;
}

}  // namespace

bool ReadJsonText(std::string_view text, Json& out, std::string& error, JsonReadOptions options) {
  out = nullptr;
  Json built;
  try {
    if (FastReader(text, options.maxDepth, options.allowComments).Read(built)) {
      out = std::move(built);
      return true;
    }
  } catch (const std::exception&) {
    // Out of memory: the library's reader below reports it.
  }
  built = nullptr;
  BoundedBuilder b(built, options.maxDepth);
  bool ok = false;
  try {
    ok = Json::sax_parse(text.begin(), text.end(), &b, nlohmann::detail::input_format_t::json, true, options.allowComments);
  } catch (const std::exception& e) {
    // The library reports through the handler; anything else (out of memory) ends up here.
    error = std::string("cannot be read: ") + e.what();
    return false;
  }
  if (ok) {
    out = std::move(built);
    return true;
  }
  // The position is one past the byte that stopped the parse; a depth stop has none, so find it.
  size_t upto = b.position() > 0 ? std::min(text.size(), b.position() - 1) : 0;
  if (b.tooDeep()) {
    int depth = 0;
    bool inString = false;
    for (upto = 0; upto < text.size(); ++upto) {
      char c = text[upto];
      if (inString) {
        if (c == '\\') ++upto;
        else if (c == '"') inString = false;
      } else if (c == '"') {
        inString = true;
      } else if (c == '{' || c == '[') {
        if (++depth > options.maxDepth) break;
      } else if (c == '}' || c == ']') {
        --depth;
      }
    }
  }
  size_t line = 1, col = 1;
  for (size_t i = 0; i < upto && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      col = 1;
    } else {
      ++col;
    }
  }
  std::string why = b.tooDeep() ? "nested deeper than " + std::to_string(options.maxDepth) + " levels" : PlainReason(b.what());
  error = "line " + std::to_string(line) + ", column " + std::to_string(col) + ": " + why;
  return false;
}

}  // namespace vz
