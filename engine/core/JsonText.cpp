// Bounded JSON reading: a DOM built from the parser's events, refusing too deep nesting as it goes.
#include "engine/core/JsonText.h"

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
