// Line-and-word reader for the animation text formats.
#include "engine/anim/Text.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace vz::anim::text {

// Cuts the animation text formats into lines of words, then turns single words into numbers. Split
// walks the source once, line by line, and keeps lines that hold a word, each with its 1-based
// number so that At can put the place in front of a message. ToFloat and ToInt take a word only if
// all of it is a number. ReadFile loads the raw bytes, so Split itself drops the carriage returns
// of Windows line ends.
std::string At(std::string_view source, int line, std::string_view message) {
  std::string s(source);
  s += ':';
  s += std::to_string(line);
  s += ": ";
  s += message;
  return s;
}

bool Split(std::string_view src, std::string_view source, std::vector<Line>& out, std::string& error) {
  out.clear();
  int number = 0;
  size_t pos = 0;
  // The <= lets the pass run when pos equals the size, so empty text or text after a final newline
  // counts as one empty line.
  while (pos <= src.size()) {
    size_t eol = src.find('\n', pos);
    if (eol == std::string_view::npos) eol = src.size();
    std::string_view raw = src.substr(pos, eol - pos);
    pos = eol + 1;
    ++number;
    Line line;
    line.number = number;
    size_t i = 0;
    while (i < raw.size()) {
      char c = raw[i];
      if (c == ' ' || c == '\t' || c == '\r') {
        ++i;
        continue;
      }
      if (c == '#') break;
      Word w;
      if (c == '"') {
        w.quoted = true;
        ++i;
        bool closed = false;
        while (i < raw.size()) {
          char d = raw[i++];
          if (d == '\\' && i < raw.size() && (raw[i] == '"' || raw[i] == '\\')) {
            w.text += raw[i++];
          } else if (d == '"') {
            closed = true;
            break;
          } else {
            w.text += d;
          }
        }
        if (!closed) {
          error = At(source, number, "unterminated quoted text (expected a closing \")");
          return false;
        }
      } else {
        while (i < raw.size() && raw[i] != ' ' && raw[i] != '\t' && raw[i] != '\r' && raw[i] != '#') w.text += raw[i++];
      }
      line.words.push_back(std::move(w));
    }
    if (!line.words.empty()) out.push_back(std::move(line));
    if (eol == src.size()) break;
  }
  return true;
}

bool ToFloat(const std::string& s, float& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  double v = std::strtod(s.c_str(), &end);
  // The end test refuses trailing characters such as the x in 1.5x; ERANGE also refuses values too
  // small for a double.
  if (end != s.c_str() + s.size() || errno == ERANGE || !std::isfinite(v)) return false;
  // strtod also reads hex and "inf"; content numbers are plain decimals.
  for (char c : s)
    if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) return false;
  out = float(v);
  // 1e39 fits a double but not a float, so finiteness is tested again after narrowing.
  return std::isfinite(out);
}

bool ToInt(const std::string& s, int& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(s.c_str(), &end, 10);
  // The explicit bounds matter where long has 64 bits, since ERANGE then comes far beyond int.
  if (end != s.c_str() + s.size() || errno == ERANGE || v < -2147483647L - 1 || v > 2147483647L) return false;
  out = int(v);
  return true;
}

bool LooksLikeFloat(const std::string& s) { return s.find_first_of(".eE") != std::string::npos; }

bool ReadFile(const std::string& path, std::string& out, std::string& error) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    error = path + ": cannot be read";
    return false;
  }
  std::ostringstream ss;
  ss << f.rdbuf();
  out = ss.str();
  return true;
}

}  // namespace vz::anim::text
