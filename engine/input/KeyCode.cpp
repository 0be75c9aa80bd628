// Key names both ways.
#include "engine/input/KeyCode.h"

#include <cctype>
#include <string>

namespace vz {
namespace {

// Translates between KeyCode values and text. KeyName indexes this table directly by the enum
// value, so the entries must stand in exactly the enum's order. KeyFromName goes the other way: it
// lower-cases the request, then tries this table, the aliases and finally a lone digit, and the
// first match wins.
const char* const kNames[] = {
    "None",    "A",        "B",       "C",         "D",         "E",          "F",           "G",
    "H",       "I",        "J",       "K",         "L",         "M",          "N",           "O",
    "P",       "Q",        "R",       "S",         "T",         "U",          "V",           "W",
    "X",       "Y",        "Z",       "Alpha0",    "Alpha1",    "Alpha2",     "Alpha3",      "Alpha4",
    "Alpha5",  "Alpha6",   "Alpha7",  "Alpha8",    "Alpha9",    "F1",         "F2",          "F3",
    "F4",      "F5",       "F6",      "F7",        "F8",        "F9",         "F10",         "F11",
    "F12",     "Space",    "Return",  "Escape",    "Backspace", "Tab",        "Delete",      "Insert",
    "Home",    "End",      "PageUp",  "PageDown",  "LeftShift", "RightShift", "LeftControl", "RightControl",
    "LeftAlt", "RightAlt", "UpArrow", "DownArrow", "LeftArrow", "RightArrow", "Minus",       "Equals",
    "Comma",   "Period",   "Slash",   "Mouse0",    "Mouse1",    "Mouse2",
};
// Catches a missing or extra entry, but not two swapped ones: those still compile and give wrong
// names both ways.
static_assert(sizeof(kNames) / sizeof(kNames[0]) == size_t(KeyCode::Count));

// Names are compared with text already put in lower case, so an alias written with a capital would
// never match.
struct Alias {
  const char* name;
  KeyCode key;
};
// The short input names (lower case, as typed in scripts).
const Alias kAliases[] = {
    {"space", KeyCode::Space},
    {"enter", KeyCode::Return},
    {"return", KeyCode::Return},
    {"escape", KeyCode::Escape},
    {"esc", KeyCode::Escape},
    {"back", KeyCode::Escape},
    {"backspace", KeyCode::Backspace},
    {"tab", KeyCode::Tab},
    {"left shift", KeyCode::LeftShift},
    {"right shift", KeyCode::RightShift},
    {"left ctrl", KeyCode::LeftControl},
    {"right ctrl", KeyCode::RightControl},
    {"left alt", KeyCode::LeftAlt},
    {"right alt", KeyCode::RightAlt},
    {"up", KeyCode::UpArrow},
    {"down", KeyCode::DownArrow},
    {"left", KeyCode::LeftArrow},
    {"right", KeyCode::RightArrow},
    {"-", KeyCode::Minus},
    {"=", KeyCode::Equals},
    {",", KeyCode::Comma},
    {".", KeyCode::Period},
    {"/", KeyCode::Slash},
    {"mouse 0", KeyCode::Mouse0},
    {"mouse 1", KeyCode::Mouse1},
    {"mouse 2", KeyCode::Mouse2},
};

// The cast matters: std::tolower is undefined for negative values, which a plain char holding a
// non-ASCII byte can have.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

// Never returns null; a value out of range, Count included, gives "None".
const char* KeyName(KeyCode key) {
  int i = int(key);
  return i >= 0 && i < int(KeyCode::Count) ? kNames[i] : "None";
}

KeyCode KeyFromName(std::string_view name) {
  std::string low = Lower(name);
  if (low.empty()) return KeyCode::None;
  // Starts at 1 because "None" needs no match: it falls through to the same result at the end.
  for (int i = 1; i < int(KeyCode::Count); ++i)
    if (Lower(kNames[i]) == low) return KeyCode(i);
  for (const Alias& a : kAliases)
    if (low == a.name) return a.key;
  // Counts on Alpha0 to Alpha9 being consecutive: "7" gives Alpha0 + 7, which is Alpha7.
  if (low.size() == 1 && low[0] >= '0' && low[0] <= '9') return KeyCode(int(KeyCode::Alpha0) + (low[0] - '0'));
  return KeyCode::None;
}

}  // namespace vz
