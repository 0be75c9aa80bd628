// The line-and-word reader behind the clip and controller text formats, with file:line errors.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vz::anim {

// What a loader hands back: the value, or the reason it could not make one ("file:line: ...").
template <class T>
struct Loaded {
  std::shared_ptr<T> value;
  std::string error;
  explicit operator bool() const { return value != nullptr; }
};

namespace text {

struct Word {
  std::string text;
  bool quoted = false;
};

struct Line {
  int number = 0;
  std::vector<Word> words;
};

// Splits text into lines of words. "#" starts a comment outside quotes; "..." is one word (backslash
// escapes a quote or a backslash). Returns false and sets `error` on an unterminated quote.
bool Split(std::string_view src, std::string_view source, std::vector<Line>& out, std::string& error);

bool ToFloat(const std::string& s, float& out);  // finite numbers only
bool ToInt(const std::string& s, int& out);
bool LooksLikeFloat(const std::string& s);  // has a '.', 'e' or is inf/nan-free decimal

// Reads a whole file; false (with error) when it cannot be read.
bool ReadFile(const std::string& path, std::string& out, std::string& error);

// "source:line: message".
std::string At(std::string_view source, int line, std::string_view message);

}  // namespace text
}  // namespace vz::anim
