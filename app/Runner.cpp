// The automation runner: parsing scripts, finding objects and fields by path, running commands and checks.
//
// Sections: words and numbers / parsing and the static checks / objects and fields / values and
// comparisons / conditions / commands (the run side) / the command table (verbs, counts, checks).
#include "app/Runner.h"
#include "app/StartClock.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>

#include "engine/content/Automation.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/SharedLibrary.h"
#include "engine/prefs/PrefStore.h"
#include "engine/reflect/Codec.h"

namespace vz::runner {
namespace {

// A value from a script: bounded like every JSON read from outside; discarded when it does not parse.
Json ParseOrDiscard(std::string_view text) {
  // Discarded is not the same as null: the text null parses to a null value, while broken text
  // gives the discarded one, which callers test for with is_discarded().
  Json j;
  std::string error;
  if (ReadJsonText(text, j, error)) return j;
  return Json(Json::value_t::discarded);
}

// ---- words and numbers ----

// The longest a script may ask time to run in one command: over a day of play at 60 frames a second.
constexpr long long kMaxFrames = 10'000'000;
// At the default 1/60 s a frame this is 6,000,000 frames, below kMaxFrames.
constexpr double kMaxSeconds = 100'000;

// The whole text must be used up, so "1.5x" is refused. strtod itself accepts "inf" and "nan" and
// turns "1e999" into infinity, and the isfinite test refuses those too. `out` may have been
// written even when the result is false.
bool ParseNumber(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return end == s.c_str() + s.size() && std::isfinite(out);
}

// Base 10 and the whole text: "1.0" and "0x10" both stop early and are refused. No range is
// applied here; strtoll clamps text beyond its type to the nearest limit, and that still counts as
// parsed.
bool ParseInt(const std::string& s, long long& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtoll(s.c_str(), &end, 10);
  return end == s.c_str() + s.size();
}

using Words = std::vector<Token>;

bool IsCompare(const std::string& op) { return op == "==" || op == "!=" || op == "<" || op == ">" || op == "<=" || op == ">="; }

bool IsTextCompare(const std::string& op) { return op == "==" || op == "!=" || op == "contains"; }

// The casts matter: tolower on a negative char is undefined, and bytes above 127 are negative
// where char is signed.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i])) return false;
  return true;
}

std::string Quote(std::string_view s) { return "\"" + std::string(s) + "\""; }

// One step of a field path: a name, or an index into a list.
struct Step {
  std::string name;
  // -1 marks a name step. A step with an index of 0 or more has an empty name, and ResolveField
  // picks between list element and member by this number alone.
  int index = -1;
};

// "AllQuests[2].Kill[0].count" -> AllQuests, [2], Kill, [0], count.
bool ParseSteps(const std::string& path, std::vector<Step>& out, std::string& err) {
  out.clear();
  size_t i = 0;
  while (i < path.size()) {
    // A dot only separates, so it adds no step, and it may neither open nor end the path.
    if (path[i] == '.') {
      if (out.empty() || i + 1 >= path.size()) {
        err = "a field path has an empty part: " + Quote(path);
        return false;
      }
      ++i;
      continue;
    }
    if (path[i] == '[') {
      size_t close = path.find(']', i);
      long long n = 0;
      // The text between the brackets must be a whole number from 0, so "[]", "[-1]" and "[x]" are
      // refused, as is an index with no step before it.
      if (close == std::string::npos || !ParseInt(path.substr(i + 1, close - i - 1), n) || n < 0 || out.empty()) {
        err = "a list index is written [N] after a field name: " + Quote(path);
        return false;
      }
      out.push_back({"", int(n)});
      i = close + 1;
      continue;
    }
    size_t end = path.find_first_of(".[", i);
    if (end == std::string::npos) end = path.size();
    out.push_back({path.substr(i, end - i), -1});
    i = end;
  }
  // An empty path never enters the loop and is caught here. Callers read steps[0] without testing,
  // so success has to mean that at least one step exists and that the first is a name.
  if (out.empty() || out[0].index >= 0) {
    err = "expected a field name: " + Quote(path);
    return false;
  }
  return true;
}

// "PATH:Type.rest" or "Type.rest".
struct Target {
  std::string path;  // "" = the type's first instance in the scene
  std::string type;
  // Not yet split: an operation's name for "call", a field path for ParseSteps otherwise.
  std::string rest;
};

bool SplitTarget(const std::string& spec, Target& t, std::string& err) {
  // The last colon counts, so the path part may hold a target of its own.
  // "Bot:Gun.aim:Health.value" gives the path "Bot:Gun.aim", the type Health and the rest "value";
  // FindObject then follows the path as an object reference.
  size_t colon = spec.rfind(':');
  std::string rest = spec;
  t.path.clear();
  if (colon != std::string::npos) {
    t.path = spec.substr(0, colon);
    rest = spec.substr(colon + 1);
    if (t.path.empty()) {
      err = "expected PATH:Component before the ':' in " + Quote(spec);
      return false;
    }
  }
  // Only the text after the colon is searched, so dots in the path do no harm. The first dot ends
  // the type and later ones belong to the field path: "Quests.All[2].count" gives Quests and
  // "All[2].count".
  size_t dot = rest.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 >= rest.size()) {
    err = "expected Component.NAME or PATH:Component.NAME, got " + Quote(spec);
    return false;
  }
  t.type = rest.substr(0, dot);
  t.rest = rest.substr(dot + 1);
  return true;
}

// Read, the limits and the setters in Write branch on these names, and their final else means
// localScale. A name added here without a branch of its own there would read and write the scale.
const char* const kTransformProps[] = {"position", "localPosition", "eulerAngles", "localEulerAngles", "localScale"};

bool IsTransformProp(const std::string& n) {
  for (const char* p : kTransformProps)
    if (n == p) return true;
  return false;
}

// Checks what can be known before running: the component type and its field or operation.
std::string CheckTarget(const std::string& spec, bool operation) {
  // Runs while the script is parsed, before its scenes are loaded, so it looks at registered types
  // only. Whether the object exists, whether deeper steps of the path resolve and whether a value
  // fits are found out by ResolveField and Write when the line runs.
  Target t;
  std::string err;
  if (!SplitTarget(spec, t, err)) return err;
  const TypeInfo* type = TypeRegistry::Find(t.type);
  if (!type || !type->isComponent) return "unknown component type " + Quote(t.type);
  if (operation) {
    if (!type->FindOp(t.rest)) return t.type + " has no operation " + Quote(t.rest);
    return "";
  }
  std::vector<Step> steps;
  if (!ParseSteps(t.rest, steps, err)) return err;
  if (t.type == "Transform") {
    if (!IsTransformProp(steps[0].name))
      return "Transform has position, localPosition, eulerAngles, localEulerAngles and localScale, not " + Quote(steps[0].name);
    return "";
  }
  // A derived type found at run time may add fields; only a name no registered type has is refused.
  if (type->FindField(steps[0].name) || type->FindStatic(steps[0].name)) return "";
  // For example, a field that only a subclass of the named type declares passes here. ResolveField
  // later looks it up on the component it actually finds, and refuses it there if that one lacks
  // it.
  for (const TypeInfo* other : TypeRegistry::All())
    if (other->IsA(*type) && (other->FindField(steps[0].name) || other->FindStatic(steps[0].name))) return "";
  return t.type + " has no field " + Quote(steps[0].name);
}

// The words of a condition ("pref Coins == 500", "active Canvas/OK true"...); "" when well formed.
std::string CheckCondition(const std::vector<Token>& w, size_t k) {
  // k is the place of the condition's first word: 1 after "expect" and "rununtil", 2 after "wait
  // until". It must be at least 1, since the empty case quotes the word before it. Evaluate
  // indexes the words without testing how many there are, so a new kind of condition needs its
  // count checked here as well as its branch there.
  size_t n = w.size() - k;
  if (n == 0) return "expected a condition after " + Quote(w[k - 1].text);
  const std::string& kind = w[k].text;
  auto need = [&](size_t count, const char* form) -> std::string { return n == count ? "" : std::string("expected ") + form; };
  if (kind == "pref") {
    if (n == 3 && (w[k + 2].text == "absent" || w[k + 2].text == "present")) return "";
    if (n != 4) return "expected pref KEY OP NUMBER, or pref KEY absent|present";
    if (!IsCompare(w[k + 2].text)) return "expected a comparison (==, !=, <, >, <=, >=), got " + Quote(w[k + 2].text);
    long long v;
    if (!ParseInt(w[k + 3].text, v)) return "expected an integer, got " + Quote(w[k + 3].text);
    return "";
  }
  if (kind == "preftext" || kind == "text" || kind == "tag") {
    std::string e = need(4, (kind + " KEY_OR_PATH ==|!=|contains \"TEXT\"").c_str());
    if (!e.empty()) return e;
    if (!IsTextCompare(w[k + 2].text)) return "expected ==, != or contains, got " + Quote(w[k + 2].text);
    return "";
  }
  if (kind == "field" || kind == "count") {
    std::string e = need(4, (kind + " TARGET.FIELD OP VALUE").c_str());
    if (!e.empty()) return e;
    // "contains" is let through for a field, which may hold text or a list, but not for a count,
    // which is a number.
    if (!IsCompare(w[k + 2].text) && !(kind == "field" && w[k + 2].text == "contains"))
      return "expected a comparison (==, !=, <, >, <=, >=), got " + Quote(w[k + 2].text);
    if (kind == "count") {
      long long v;
      if (!ParseInt(w[k + 3].text, v)) return "expected a whole number, got " + Quote(w[k + 3].text);
    }
    return CheckTarget(w[k + 1].text, false);
  }
  if (kind == "active" || kind == "exists") {
    std::string e = need(3, (kind + " PATH true|false").c_str());
    if (!e.empty()) return e;
    if (w[k + 2].text != "true" && w[k + 2].text != "false") return "expected true or false, got " + Quote(w[k + 2].text);
    return "";
  }
  if (kind == "log" || kind == "nolog") return need(2, (kind + " \"TEXT\"").c_str());
  if (kind == "library") {
    std::string e = need(3, "library SONAME loaded|unloaded");
    if (!e.empty()) return e;
    if (w[k + 2].text != "loaded" && w[k + 2].text != "unloaded")
      return "expected loaded or unloaded, got " + Quote(w[k + 2].text);
    return "";
  }
  if (kind == "scene") return need(2, "scene NAME");
  if (kind == "timescale") {
    std::string e = need(3, "timescale OP NUMBER");
    if (!e.empty()) return e;
    double v;
    if (!IsCompare(w[k + 1].text)) return "expected a comparison (==, !=, <, >, <=, >=), got " + Quote(w[k + 1].text);
    if (!ParseNumber(w[k + 2].text, v)) return "expected a number, got " + Quote(w[k + 2].text);
    return "";
  }
  return "unknown check " + Quote(kind) +
         " (pref, preftext, field, count, active, exists, text, tag, log, nolog, library, scene, timescale)";
}

// Splits "wait until COND timeout S" into the condition's end and the timeout.
size_t ConditionEnd(const std::vector<Token>& w, double& timeout, bool& bad) {
  // Returns how many leading words belong to the command and its condition. "wait until scene
  // Loading timeout 5" has six words, so the result is 4 and the timeout 5. Without the ending,
  // the timeout is 10 seconds. A quoted "timeout" is ordinary text and is not split off.
  timeout = 10;
  bad = false;
  size_t n = w.size();
  if (n >= 2 && w[n - 2].text == "timeout" && !w[n - 2].quoted) {
    // The shorter length is returned even for a bad timeout. CheckUntil reads the flag and refuses
    // the line, which is why Until can ignore it later.
    if (!ParseNumber(w[n - 1].text, timeout) || timeout < 0 || timeout > kMaxSeconds) bad = true;
    return n - 2;
  }
  return n;
}

// The static checks of a line: its verb's argument count and rules (below, with the command table).
std::string CheckCommand(const Command& c);

// Floats compare with a small tolerance: 0.1 written in a script equals 0.1f read from a field.
bool NumEq(double a, double b) { return std::fabs(a - b) <= 1e-4 * std::max(1.0, std::max(std::fabs(a), std::fabs(b))); }

bool Compare(double a, const std::string& op, double b) {
  if (op == "==") return NumEq(a, b);
  if (op == "!=") return !NumEq(a, b);
  if (op == "<") return a < b && !NumEq(a, b);
  if (op == ">") return a > b && !NumEq(a, b);
  if (op == "<=") return a < b || NumEq(a, b);
  return a > b || NumEq(a, b);
}

// Numbers are compared before types because JSON keeps integers and floats as different types, and
// 1 must match 1.0. Arrays need equal lengths and are compared element by element with the same
// tolerance. Objects end in the plain ==, so numbers inside them get no tolerance.
bool NearJson(const Json& a, const Json& b) {
  if (a.is_number() && b.is_number()) return NumEq(a.get<double>(), b.get<double>());
  if (a.type() != b.type() || a.size() != b.size()) return false;
  if (a.is_array()) {
    for (size_t i = 0; i < a.size(); ++i)
      if (!NearJson(a[i], b[i])) return false;
    return true;
  }
  return a == b;
}

// Floats are shown with %g, six significant digits, so 0.1f appears as 0.1. In other values the
// replace handler swaps invalid UTF-8 for a replacement mark, where the default would throw.
std::string Show(const Json& j) {
  if (j.is_number_float()) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", j.get<double>());
    return buf;
  }
  return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// `pass` starts false, so an evaluation that returns early with a reason in `found` is a failed
// check without saying so. The two texts become the "expected" and "found" lines of the message.
struct Outcome {
  bool pass = false;
  std::string expected;
  std::string found;
};

// Either function may be empty: with no check the line is accepted as it stands, and with no run
// the command does nothing and succeeds.
struct Extra {
  std::vector<std::string> prefix;
  ExtraCommandFn check, run;
};

// A static inside the function is built on first use, so a command can be added even while other
// globals are still being initialised.
std::vector<Extra>& Extras() {
  static std::vector<Extra> e;
  return e;
}

// The quoted flags are dropped here: an added command cannot tell "5" in quotes from a bare 5.
std::vector<std::string> Texts(const std::vector<Token>& w) {
  std::vector<std::string> out;
  out.reserve(w.size());
  for (const auto& t : w) out.push_back(t.text);
  return out;
}

// The added command whose prefix is the longest match for the line, if any.
const Extra* ExtraFor(const std::vector<Token>& w) {
  // With "expect" and "expect ad" both added, the line "expect ad shown" picks the second. Quoted
  // words never match a prefix. The pointer leads into Extras() and may dangle once AddCommand
  // grows that list, and Execute still reads the prefix after the command has run, so a running
  // command must not add others.
  const Extra* best = nullptr;
  for (const auto& e : Extras()) {
    if (e.prefix.size() > w.size()) continue;
    bool match = true;
    for (size_t i = 0; i < e.prefix.size() && match; ++i) match = !w[i].quoted && w[i].text == e.prefix[i];
    if (match && (!best || e.prefix.size() > best->prefix.size())) best = &e;
  }
  return best;
}

}  // namespace

// Call this before ParseScript, or a line using the command is refused as unknown or judged by the
// built-in verb. Added commands are looked up before the verb table, both in parsing and in
// running, so a prefix equal to a built-in verb takes its place.
void AddCommand(const std::string& prefix, ExtraCommandFn check, ExtraCommandFn run) {
  std::vector<Token> words;
  std::string err;
  Tokenize(prefix, words, err);
  Extra e;
  for (auto& w : words) e.prefix.push_back(w.text);
  // The result of Tokenize is not needed: a prefix that yields no words is simply not added.
  if (e.prefix.empty()) return;
  e.check = std::move(check);
  e.run = std::move(run);
  for (auto& existing : Extras())
    if (existing.prefix == e.prefix) {
      // The same prefix again replaces the earlier entry, so prefixes stay unique and the longest
      // match is never a tie.
      existing = std::move(e);
      return;
    }
  Extras().push_back(std::move(e));
}

// ---- parsing ----

bool Tokenize(std::string_view line, std::vector<Token>& out, std::string& error) {
  // Words are separated by white space, so a value with spaces such as [1, 2, 3] has to be quoted
  // to stay one word. On an error `out` keeps the words read before it.
  out.clear();
  size_t i = 0;
  while (i < line.size()) {
    char ch = line[i];
    if (std::isspace((unsigned char)ch)) {
      ++i;
      continue;
    }
    // A # starts a comment only where a word would start: "a#b" stays one word, and a # inside
    // quotes is text.
    if (ch == '#') break;
    Token t;
    if (ch == '"') {
      t.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i];
        if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
          t.text += line[i + 1];
          i += 2;
          continue;
        }
        if (c == '"') {
          closed = true;
          ++i;
          break;
        }
        t.text += c;
        ++i;
      }
      if (!closed) {
        error = "a quote is not closed";
        return false;
      }
      // "OK"x and "OK"#note are both errors: something must separate a closing quote from what
      // follows.
      if (i < line.size() && !std::isspace((unsigned char)line[i])) {
        error = "a quoted word must end before the next word";
        return false;
      }
    } else {
      while (i < line.size() && !std::isspace((unsigned char)line[i])) t.text += line[i++];
    }
    // An empty pair of quotes gives a word with empty text, which still counts as an argument.
    out.push_back(std::move(t));
  }
  return true;
}

bool ParseScript(std::string_view text, const std::string& file, Script& out, std::vector<std::string>& errors) {
  out.file = file;
  out.commands.clear();
  // The caller's list may already hold errors, so success is judged by whether this call added
  // more.
  size_t errorsBefore = errors.size();
  int lineNo = 0;
  size_t pos = 0;
  // The test is <= so that the text after the last newline is read as a line too, even when it is
  // empty. Setting pos to size + 1 is what ends the loop.
  while (pos <= text.size()) {
    size_t nl = text.find('\n', pos);
    std::string_view raw = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
    pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
    ++lineNo;
    std::string line(raw);
    // Files with Windows line ends leave a carriage return here, which would otherwise show up in
    // the messages.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    Command c;
    c.line = lineNo;
    size_t a = line.find_first_not_of(" \t");
    c.text = a == std::string::npos ? "" : line.substr(a);
    std::string err;
    if (!Tokenize(line, c.words, err)) {
      errors.push_back(file + ":" + std::to_string(lineNo) + ": " + err + ": " + c.text);
      continue;
    }
    // Blank lines and pure comments give no words. Skipping them also guarantees that a stored
    // command has a words[0], which CheckCommand and the run side rely on.
    if (c.words.empty()) continue;
    if (c.words[0].quoted) err = "a line starts with a command, not a quoted text";
    else if (const Extra* e = ExtraFor(c.words)) err = e->check ? e->check(Texts(c.words)) : "";
    else err = CheckCommand(c);
    if (!err.empty()) {
      // Parsing goes on after a bad line, so one pass reports all of them. The good lines are
      // still stored in `out`, so a caller must look at the result before running it.
      errors.push_back(file + ":" + std::to_string(lineNo) + ": " + err + ": " + c.text);
      continue;
    }
    out.commands.push_back(std::move(c));
  }
  return errors.size() == errorsBefore;
}

// ---- the runner ----

// One command's run against the runner's world: finding objects and fields, reading and writing them,
// evaluating conditions, and the run side of each command.
struct Session {
  // Execute makes a new Session for each command, so nothing may be kept in it between commands.
  // What has to last, such as the log, the counters and the last load, lives in the runner.
  Runner& r;
  World& world() { return r.world_; }

  // ---- objects and fields ----

  Component* FirstInstance(const TypeInfo& type) {
    Component* found = nullptr;
    world().ForEachObject([&](GameObject* g) {
      // A return only leaves the callback, not the walk, so once something is found the remaining
      // objects are skipped by this test. Objects and components being destroyed do not count.
      if (found || g->isDestroying()) return;
      for (const auto& c : g->components())
        if (!c->isDestroying() && (c->type().IsA(type) || (type.isInstance && type.isInstance(c.get())))) {
          found = c.get();
          return;
        }
    });
    return found;
  }

  // Tries the text as an object first and as a reference second. With a slash it is a path;
  // without one it is a name that must be unique. If neither finds an object and the text has a
  // dot, it is read as TARGET.FIELD and the object that field refers to is the answer. An object
  // whose own name contains a dot is therefore still found by name.
  GameObject* FindObject(const std::string& p, std::string& err) {
    if (p.empty()) {
      err = "expected an object path, got an empty text";
      return nullptr;
    }
    if (p.find('/') != std::string::npos) {
      if (GameObject* g = world().FindAny(p)) return g;
    } else {
      auto all = world().FindAllNamed(p);
      if (all.size() == 1) return all[0];
      // Several matches are an error rather than a pick of the first, so a script does not act on
      // whichever object happens to come first.
      if (all.size() > 1) {
        err = std::to_string(all.size()) + " objects are named " + Quote(p) + "; give a path from a root";
        return nullptr;
      }
    }
    if (p.find('.') != std::string::npos) {
      Field f;
      // ResolveField calls FindObject in turn for the part before the last colon. That part is
      // shorter each time, so the recursion ends.
      std::string e = ResolveField(p, f);
      if (!e.empty()) {
        err = "no object " + Quote(p) + " (" + e + ")";
        return nullptr;
      }
      if (!f.codec || !f.codec->IsHandle()) {
        err = p + " is not an object reference";
        return nullptr;
      }
      if (GameObject* g = f.codec->Target(f.ptr)) return g;
      err = p + " is empty (no object, or its object was destroyed)";
      return nullptr;
    }
    err = "no object " + Quote(p) + " in the scene";
    return nullptr;
  }

  // Filled in one of two ways: transform, prop and axis for a Transform, or ptr and codec for the
  // rest. The pointers lead into live components, so a Field must not be kept over a frame, in
  // which its object may be destroyed. Until resolves its condition afresh after each frame for
  // this reason.
  struct Field {
    void* ptr = nullptr;
    const Codec* codec = nullptr;
    Transform* transform = nullptr;  // a transform property instead of a registered field
    std::string prop;
    int axis = -1;
    const FieldInfo* info = nullptr;  // the registered field itself, for its bounds (not for a part of one)
  };

  std::string ResolveField(const std::string& spec, Field& out) {
    out = {};
    Target t;
    std::string err;
    if (!SplitTarget(spec, t, err)) return err;
    const TypeInfo* type = TypeRegistry::Find(t.type);
    if (!type || !type->isComponent) return "unknown component type " + Quote(t.type);
    std::vector<Step> steps;
    if (!ParseSteps(t.rest, steps, err)) return err;
    Component* comp = nullptr;
    if (!t.path.empty()) {
      GameObject* g = FindObject(t.path, err);
      if (!g) return err;
      // From here a named object must carry the component. Without a path the first instance is
      // taken, and finding none is not yet an error, because a static field needs no instance.
      comp = g->GetComponent(*type);
      if (!comp) return Quote(t.path) + " has no " + t.type;
    } else {
      comp = FirstInstance(*type);
    }
    // Transform properties go through getters and setters instead of a pointer to a registered
    // field, so they are handled apart and allow at most one further step.
    if (t.type == "Transform") {
      if (!comp) return "no object has a Transform";
      out.transform = static_cast<Transform*>(comp);
      out.prop = steps[0].name;
      if (!IsTransformProp(out.prop)) return "Transform has no property " + Quote(out.prop);
      if (steps.size() > 2 ||
          (steps.size() == 2 && (steps[1].name.size() != 1 || std::string("xyz").find(steps[1].name[0]) == std::string::npos)))
        return "a transform property takes .x, .y or .z after it";
      // The position in "xyz" is the index: x gives 0, y gives 1 and z gives 2. With no second
      // step the axis stays -1, meaning the whole vector.
      if (steps.size() == 2) out.axis = int(std::string("xyz").find(steps[1].name[0]));
      return "";
    }
    // The component's own type is asked, so fields added by a derived type are found. With no
    // component the named type is asked, to tell "no such component in the scene" apart from "no
    // such field".
    const FieldInfo* fi = comp ? comp->type().FindField(steps[0].name) : type->FindField(steps[0].name);
    if (fi) {
      if (!comp) return "no " + t.type + " in the scene";
      out.ptr = fi->access(comp);
      out.codec = fi->codec;
      if (steps.size() == 1) out.info = fi;
    } else if (const FieldInfo* st = type->FindStatic(steps[0].name)) {
      // A static field belongs to the type, so it is reached with no component.
      out.ptr = st->access(nullptr);
      out.codec = st->codec;
    } else {
      return (comp ? comp->type().name : t.type) + " has no field " + Quote(steps[0].name);
    }
    std::string walked = t.type + "." + steps[0].name;
    // Each further step replaces the pointer and the codec with those of the part it names. For
    // "AllQuests[2].count" the list gives way to its third entry, and that to its count. `walked`
    // is the path resolved so far, so a message names the step that failed: with two entries it
    // says that AllQuests has 2 entries, no [2].
    for (size_t i = 1; i < steps.size(); ++i) {
      const Codec* next = nullptr;
      void* p = nullptr;
      if (steps[i].index >= 0) {
        int len = out.codec->Length(out.ptr);
        if (len < 0) return walked + " is not a list";
        p = out.codec->Element(out.ptr, size_t(steps[i].index), next);
        if (!p) return walked + " has " + std::to_string(len) + " entries, no [" + std::to_string(steps[i].index) + "]";
        walked += "[" + std::to_string(steps[i].index) + "]";
      } else {
        p = out.codec->Member(out.ptr, steps[i].name, next);
        if (!p) return walked + " has no field " + Quote(steps[i].name);
        walked += "." + steps[i].name;
      }
      out.ptr = p;
      out.codec = next;
    }
    return "";
  }

  Json Read(const Field& f) {
    if (f.transform) {
      Vec3 v(0);
      const Transform& t = *f.transform;
      if (f.prop == "position") v = t.position();
      else if (f.prop == "localPosition") v = t.localPosition();
      else if (f.prop == "eulerAngles") v = t.eulerAngles();
      else if (f.prop == "localEulerAngles") v = t.localEulerAngles();
      else v = t.localScale();
      // One axis reads as a plain number and the whole vector as an array of three, and
      // CompareField chooses its comparison by that difference.
      if (f.axis >= 0) return v[f.axis];
      return Json::array({v.x, v.y, v.z});
    }
    // The codec's names are seen from the JSON side: its Write turns the value in memory into
    // JSON, and its Read stores JSON into memory.
    return f.codec->Write(f.ptr);
  }

  // Reads content-style values in at once (object references by path, templates by name).
  struct NowContext final : ReadContext {
    // Lets values be read in while the game is running, by looking references up at once in the
    // current world. ResolveObject returns nothing, so its failure is left in `err`, and Write
    // must look there even after the codec has reported success.
    Session& impl;
    std::string err;
    explicit NowContext(Session& i) : impl(i) {}
    void ResolveObject(const Json& ref, std::function<std::string(GameObject*)> assign) override {
      GameObject* g = nullptr;
      if (ref.is_object()) {
        auto t = ref.find("template");
        if (t == ref.end() || !t->is_string()) {
          err = "expected an object path or {\"template\": NAME}";
          return;
        }
        g = content::Template(t->get<std::string>(), &err);
      } else {
        g = impl.FindObject(ref.get<std::string>(), err);
      }
      if (g) err = assign(g);
    }
    std::string CheckAsset(const std::string& kind, const std::string& name) override {
      // A kind of asset with no loader in this build cannot be checked, so its name is accepted.
      if (Resources::HasLoader(kind) && !Resources::Exists(kind, name)) return "no " + kind + " named " + Quote(name);
      return "";
    }
  };

  // The ways a word may be meant: unquoted words are tried as JSON first, quoted ones as text first.
  static std::vector<Json> Candidates(const Token& t) {
    // A bare 5 is tried as the number 5 and then as the text "5", and a quoted "5" the other way
    // round. So "set" can put 5 into a text field without quotes. A word that is not JSON, such as
    // Enemy, has only its text.
    Json parsed = ParseOrDiscard(t.text);
    std::vector<Json> out;
    if (!t.quoted && !parsed.is_discarded()) out.push_back(parsed);
    out.push_back(t.text);
    if (t.quoted && !parsed.is_discarded()) out.push_back(parsed);
    return out;
  }

  std::string Write(const Field& f, const Token& value) {
    if (f.transform) {
      Vec3 v(0);
      Transform& t = *f.transform;
      double d;
      if (f.axis >= 0) {
        if (!ParseNumber(value.text, d)) return "expected a number, got " + Quote(value.text);
      } else {
        Json j = ParseOrDiscard(value.text);
        if (j.is_discarded() || !j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
          return "expected [x, y, z], got " + Quote(value.text);
        v = Vec3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
      }
      // Applies the request to a given vector: one axis changes that component and leaves the
      // others, a whole vector replaces all three. It is used first on zeros for the bounds test,
      // before the object is touched, and then on the present value. Setting position.y to 5 at
      // (1, 2, 3) tests (0, 5, 0) and stores (1, 5, 3).
      auto apply = [&](Vec3 cur) {
        if (f.axis >= 0) cur[f.axis] = float(d);
        else cur = v;
        return cur;
      };
      // The same bounds as content: far past the city or scaled past what the physics holds is refused.
      const float limit = f.prop == "localScale" || f.prop == "scale" ? 1e4f : 1e6f;
      Vec3 wanted = apply(Vec3(0));
      for (int i = 0; i < 3; ++i)
        if ((f.axis < 0 || f.axis == i) && (!std::isfinite(wanted[i]) || std::fabs(wanted[i]) > limit))
          return "expected finite numbers from " + std::to_string(int(-limit)) + " to " + std::to_string(int(limit)) + ", got " +
                 Quote(value.text);
      if (f.prop == "position") t.SetPosition(apply(t.position()));
      else if (f.prop == "localPosition") t.SetLocalPosition(apply(t.localPosition()));
      else if (f.prop == "eulerAngles") t.SetEulerAngles(apply(t.eulerAngles()));
      else if (f.prop == "localEulerAngles") t.SetLocalEulerAngles(apply(t.localEulerAngles()));
      else t.SetLocalScale(apply(t.localScale()));
      return "";
    }
    std::string first;
    for (const Json& j : Candidates(value)) {
      // CheckRange judges the value once it is stored in the field, so the old value is saved
      // first. Fields without bounds, and parts of a field, skip both the copy and the test.
      Json before = f.info ? f.codec->Write(f.ptr) : Json();
      NowContext ctx(*this);
      std::string e = f.codec->Read(f.ptr, j, ctx);
      // The codec's own error comes first, then one left by resolving an object.
      if (e.empty()) e = ctx.err;
      if (e.empty() && f.info) {
        e = f.info->CheckRange(f.ptr);
        // Out of bounds: the field keeps the value it had.
        if (!e.empty()) f.codec->Read(f.ptr, before, ctx);
      }
      if (e.empty()) return "";
      // If no reading fits, the first error is reported, as it belongs to the likelier meaning of
      // the word.
      if (first.empty()) first = e;
    }
    return first;
  }

  // ---- values and comparisons ----

  // Writes a field's value to the log, for finding out what a check should expect.
  std::string Print(const std::string& spec) {
    Field f;
    std::string err = ResolveField(spec, f);
    if (!err.empty()) return err;
    // A reference is logged as its object's path, the form that a check on the field accepts back,
    // or as null when it is empty.
    if (f.codec && f.codec->IsHandle()) {
      GameObject* have = f.codec->Target(f.ptr);
      Log(spec, " = ", have ? have->transform()->Path() : std::string("null"));
    } else {
      Log(spec, " = ", Show(Read(f)));
    }
    return "";
  }

  Outcome CompareField(const Field& f, const std::string& what, const std::string& op, const Token& want) {
    Outcome o;
    o.expected = what + " " + op + " " + (want.quoted ? Quote(want.text) : want.text);
    // The kind of value the field holds now decides the comparison: reference, number, boolean,
    // text, null, and last lists and objects as JSON.
    if (f.codec && f.codec->IsHandle()) {
      GameObject* have = f.codec->Target(f.ptr);
      o.found = have ? have->transform()->Path() : "null";
      GameObject* expect = nullptr;
      if (want.text != "null" && want.text != "none") {
        std::string err;
        expect = FindObject(want.text, err);
        // If the expected object cannot be found the check fails for != too, so a misspelt path
        // does not pass as "different".
        if (!expect) {
          o.found += " (and " + err + ")";
          return o;
        }
      }
      if (op != "==" && op != "!=") {
        o.found += " (references compare with == and != only)";
        return o;
      }
      // Read as "are they the same" equal to "should they be the same": different objects with !=
      // give false == false, which passes.
      o.pass = (have == expect) == (op == "==");
      return o;
    }
    Json have = Read(f);
    o.found = Show(have);
    if (have.is_number()) {
      double w;
      if (!ParseNumber(want.text, w)) {
        o.found += " (a number, so compare with a number)";
        return o;
      }
      o.pass = Compare(have.get<double>(), op, w);
      return o;
    }
    if (have.is_boolean()) {
      if (want.text != "true" && want.text != "false") {
        o.found += " (true or false)";
        return o;
      }
      if (op != "==" && op != "!=") return o;
      o.pass = (have.get<bool>() == (want.text == "true")) == (op == "==");
      return o;
    }
    if (have.is_string()) {
      const std::string& s = have.get_ref<const std::string&>();
      if (op == "==") o.pass = s == want.text;
      else if (op == "!=") o.pass = s != want.text;
      else if (op == "contains") o.pass = s.find(want.text) != std::string::npos;
      else o.found += " (text compares with ==, != or contains)";
      return o;
    }
    if (have.is_null()) {
      // Only a bare null or none means null. The quoted word is text, so == "null" fails on an
      // empty value and != "null" passes.
      bool wantNull = !want.quoted && (want.text == "null" || want.text == "none");
      if (op == "==") o.pass = wantNull;
      else if (op == "!=") o.pass = !wantNull;
      return o;
    }
    // What is left is lists and objects. For a list, "contains" passes if one element matches with
    // the tolerance of NearJson: [1, 2, 3] contains 2.
    Json w = ParseOrDiscard(want.text);
    if (w.is_discarded()) {
      o.found += " (compare with a JSON value such as [1, 2, 3])";
      return o;
    }
    if (op == "==") o.pass = NearJson(have, w);
    else if (op == "!=") o.pass = !NearJson(have, w);
    else if (op == "contains" && have.is_array())
      o.pass = std::any_of(have.begin(), have.end(), [&](const Json& e) { return NearJson(e, w); });
    return o;
  }

  // Searches the object and everything below it depth first and returns the first text met, an
  // empty one included. The caller must have made sure that the readText hook is set.
  std::optional<std::string> TextOf(GameObject* g) {
    auto& read = automation::Hooks().readText;
    std::vector<GameObject*> stack{g};
    while (!stack.empty()) {
      GameObject* o = stack.back();
      stack.pop_back();
      if (auto t = read(*o)) return t;
      const auto& ch = o->transform()->children();
      // Children go onto the stack in reverse so that the first child is taken off next, which
      // keeps the hierarchy's own order.
      for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back((*it)->gameObject());
    }
    return std::nullopt;
  }

  // ---- conditions ----

  Outcome Evaluate(const std::vector<Token>& w, size_t k) {
    // Trusts CheckCondition for the number of words, the operators and the numbers, which is why
    // parse results are ignored below. Nothing is remembered between calls, so Until can ask again
    // after each frame.
    Outcome o;
    const std::string& kind = w[k].text;
    std::string err;
    if (kind == "pref") {
      const std::string& key = w[k + 1].text;
      bool has = PrefStore::HasKey(key);
      bool isText = PrefStore::HoldsText(key);
      if (w[k + 2].text == "absent" || w[k + 2].text == "present") {
        o.expected = "pref " + key + " " + w[k + 2].text;
        o.found = !has ? "absent" : isText ? "text " + Quote(PrefStore::GetString(key)) : std::to_string(PrefStore::GetInt(key));
        o.pass = has == (w[k + 2].text == "present");
        return o;
      }
      double want = 0;
      ParseNumber(w[k + 3].text, want);
      o.expected = "pref " + key + " " + w[k + 2].text + " " + w[k + 3].text;
      // A key holding text fails a number check whatever the operator, != included, and the
      // message names the check to use instead.
      if (isText) {
        o.found = "text " + Quote(PrefStore::GetString(key)) + " (use expect preftext)";
        return o;
      }
      // An absent key reads as 0, so "pref Coins == 0" also passes for a key that was never
      // written. "pref Coins present" tells the two apart.
      int have = PrefStore::GetInt(key, 0);
      o.found = std::to_string(have) + (has ? "" : " (absent)");
      o.pass = Compare(have, w[k + 2].text, want);
      return o;
    }
    if (kind == "preftext" || kind == "text" || kind == "tag") {
      const std::string& op = w[k + 2].text;
      const std::string& want = w[k + 3].text;
      o.expected = kind + " " + w[k + 1].text + " " + op + " " + Quote(want);
      std::string have;
      if (kind == "preftext") {
        const std::string& key = w[k + 1].text;
        bool has = PrefStore::HasKey(key);
        if (PrefStore::HoldsInt(key)) {
          o.found = "the integer " + std::to_string(PrefStore::GetInt(key)) + " (use expect pref)";
          return o;
        }
        have = PrefStore::GetString(key);
        o.found = has ? Quote(have) : "absent";
      } else {
        GameObject* g = FindObject(w[k + 1].text, err);
        if (!g) {
          o.found = err;
          return o;
        }
        if (kind == "tag") {
          have = g->tag;
        } else {
          if (!automation::Hooks().readText) {
            o.found = "no interface module in this build to read texts";
            return o;
          }
          auto t = TextOf(g);
          if (!t) {
            o.found = "no text on " + Quote(w[k + 1].text) + " or below it";
            return o;
          }
          have = *t;
        }
        o.found = Quote(have);
      }
      if (op == "==") o.pass = have == want;
      else if (op == "!=") o.pass = have != want;
      else o.pass = have.find(want) != std::string::npos;
      return o;
    }
    if (kind == "field" || kind == "count") {
      Field f;
      err = ResolveField(w[k + 1].text, f);
      if (!err.empty()) {
        o.expected = kind + " " + w[k + 1].text + " " + w[k + 2].text + " " + w[k + 3].text;
        o.found = err;
        return o;
      }
      if (kind == "field") return CompareField(f, w[k + 1].text, w[k + 2].text, w[k + 3]);
      o.expected = "count " + w[k + 1].text + " " + w[k + 2].text + " " + w[k + 3].text;
      // A transform property has no codec, so it counts as "not a list" instead of being looked
      // into.
      int len = f.codec ? f.codec->Length(f.ptr) : -1;
      if (len < 0) {
        o.found = w[k + 1].text + " is not a list";
        return o;
      }
      double want = 0;
      ParseNumber(w[k + 3].text, want);
      o.found = std::to_string(len);
      o.pass = Compare(len, w[k + 2].text, want);
      return o;
    }
    if (kind == "active" || kind == "exists") {
      bool want = w[k + 2].text == "true";
      o.expected = kind + " " + w[k + 1].text + " " + w[k + 2].text;
      GameObject* g = FindObject(w[k + 1].text, err);
      if (kind == "exists") {
        o.found = g ? "true" : "false (" + err + ")";
        // A failed lookup counts as not existing whatever its cause, so a name shared by several
        // objects is "false" as well, with the reason shown. "active" differs: when the object is
        // not found it fails for true and for false alike.
        o.pass = bool(g) == want;
        return o;
      }
      if (!g) {
        o.found = err;
        return o;
      }
      bool have = g->activeInHierarchy();
      o.found = have ? "true" : (g->activeSelf() ? "false (a parent is inactive)" : "false");
      o.pass = have == want;
      return o;
    }
    if (kind == "log" || kind == "nolog") {
      // Fetches the lines written since the last collection, so a check sees what was logged just
      // before it.
      r.CollectLog();
      const std::string& text = w[k + 1].text;
      // Searches all lines kept so far, not just those since the previous check. Once a text has
      // been logged, "nolog" with that text fails for the rest of the run.
      auto it =
          std::find_if(r.log_.begin(), r.log_.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
      bool seen = it != r.log_.end();
      o.expected = (kind == "log" ? "a log line containing " : "no log line containing ") + Quote(text);
      o.found = seen ? "the line " + Quote(*it) : "no such line in " + std::to_string(r.log_.size()) + " lines";
      o.pass = seen == (kind == "log");
      return o;
    }
    if (kind == "library") {
      const std::string& soname = w[k + 1].text;
      bool want = w[k + 2].text == "loaded";
      o.expected = "library " + soname + " " + w[k + 2].text;
      std::string path = platform::MappedLibrary(soname);
      bool have = !path.empty();
      o.found =
          have ? "loaded as " + path : "not loaded (" + std::to_string(platform::MappedLibraries().size()) + " libraries are)";
      o.pass = have == want;
      return o;
    }
    if (kind == "scene") {
      o.expected = "scene " + w[k + 1].text;
      o.found = world().activeSceneName().empty() ? "no scene loaded" : world().activeSceneName();
      o.pass = EqualsNoCase(world().activeSceneName(), w[k + 1].text);
      return o;
    }
    // timescale
    double want = 0;
    // "timescale" is the only kind left that CheckCondition lets through, so it needs no test of
    // its own.
    ParseNumber(w[k + 2].text, want);
    o.expected = "timescale " + w[k + 1].text + " " + w[k + 2].text;
    o.found = Show(Json(Time::timeScale));
    o.pass = Compare(Time::timeScale, w[k + 1].text, want);
    return o;
  }

  // ---- commands ----

  std::string Press(const std::string& kind, const std::string& name, const std::string& how) {
    auto& hook = kind == "button" ? automation::Hooks().button : automation::Hooks().key;
    if (!hook)
      return "no input module in this build to " +
             (kind == "button" ? std::string("press virtual buttons") : std::string("press keys"));
    if (how == "down" || how == "up") return hook(name, how == "down");
    // "tap" holds the button or key for exactly one frame: down, a frame that sees it held, then
    // up. "down" and "up" advance no frame, so a script can hold one over the commands that
    // follow.
    std::string e = hook(name, true);
    if (!e.empty()) return e;
    r.Advance(1);
    return hook(name, false);
  }

  std::string Call(const std::vector<Token>& w) {
    Target t;
    std::string err;
    SplitTarget(w[1].text, t, err);
    // Not tested for null: CheckTarget refused unknown types when the script was parsed.
    const TypeInfo* type = TypeRegistry::Find(t.type);
    Component* comp = nullptr;
    if (!t.path.empty()) {
      GameObject* g = FindObject(t.path, err);
      if (!g) return err;
      comp = g->GetComponent(*type);
      if (!comp) return Quote(t.path) + " has no " + t.type;
    } else {
      comp = FirstInstance(*type);
      if (!comp) return "no " + t.type + " in the scene";
    }
    // Asks the component's real type, so a derived type's own operation of that name is the one
    // called.
    const OpInfo* op = comp->type().FindOp(t.rest);
    if (!op) return comp->type().name + " has no operation " + Quote(t.rest);
    Arg a;
    bool given = w.size() > 2;
    const std::string text = given ? w[2].text : "";
    double d;
    long long x;
    switch (op->arg) {
      case ArgKind::None:
        if (given) return t.type + "." + t.rest + " takes no argument";
        break;
      case ArgKind::Int:
        if (!given || !ParseInt(text, x))
          return t.type + "." + t.rest + " takes an integer" + (given ? ", got " + Quote(text) : "");
        a = Arg::Int(int(x));
        break;
      case ArgKind::Float:
        if (!given || !ParseNumber(text, d))
          return t.type + "." + t.rest + " takes a number" + (given ? ", got " + Quote(text) : "");
        a = Arg::Float(float(d));
        break;
      case ArgKind::Bool:
        if (!given || (text != "true" && text != "false")) return t.type + "." + t.rest + " takes true or false";
        a = Arg::Bool(text == "true");
        break;
      case ArgKind::String:
        // A missing argument is passed as empty text, not refused as it is for numbers.
        a = Arg::String(text);
        break;
      case ArgKind::Object: {
        GameObject* g = nullptr;
        // Leaving the argument out and writing null both pass no object. A path that finds nothing
        // is an error instead.
        if (given && text != "null") {
          g = FindObject(text, err);
          if (!g) return err;
        }
        a = Arg::Object(g);
        break;
      }
      case ArgKind::Vector: {
        std::string s = text;
        // The brackets may be left out: 1,2,3 becomes [1,2,3] before parsing.
        if (!s.empty() && s[0] != '[') s = "[" + s + "]";
        Json j = ParseOrDiscard(s);
        if (!given || j.is_discarded() || !j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() ||
            !j[2].is_number())
          return t.type + "." + t.rest + " takes a vector [x, y, z]";
        a = Arg::Vector(Vec3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>()));
        break;
      }
    }
    // The call happens at once and advances no frame. An operation reports nothing back, so a
    // script has to check its effect with a later "expect".
    op->call(comp, a);
    return "";
  }

  std::string LoadScene(const std::string& name) {
    std::string canon = world().CanonicalSceneName(name);
    std::string target = canon.empty() ? name : canon;
    // A name outside the scene list is still accepted if its file exists, and is then loaded as
    // written.
    if (canon.empty() && Resources::FindFile("scenes/" + name + ".json").empty())
      return "scene " + Quote(name) + " is not in the scene list and has no file scenes/" + name + ".json";
    r.lastLoad_ = content::LoadResult{};
    // Assumes failure before loading. The builder set in the Runner's constructor overwrites this
    // with the real result, so if it is never called the message says so instead of showing an
    // older load's success.
    r.lastLoad_.ok = false;
    r.lastLoad_.errors = {"the scene builder did not run"};
    // The script asked for this scene: a failure is the script's, not something to cover up.
    const bool fallback = world().sceneFallback();
    world().SetSceneFallback(false);
    world().LoadSceneNow(target);
    vz::app::startclock::Mark("scene");
    // Restored before the result is looked at, so the early return for a failed load does not
    // leave the fallback switched off.
    world().SetSceneFallback(fallback);
    if (!r.lastLoad_.ok) return "scene " + Quote(target) + " did not load:\n" + r.lastLoad_.Message();
    r.Advance(1);
    return "";
  }

  std::string Pref(const std::vector<Token>& w) {
    const std::string& sub = w[1].text;
    if (sub == "set") {
      long long x = 0;
      ParseInt(w[3].text, x);
      // A key keeps its kind: writing a number over text, or text over a number below, is refused
      // until the script deletes the key.
      if (PrefStore::HoldsText(w[2].text)) return "pref " + w[2].text + " holds text; delete it first";
      PrefStore::SetInt(w[2].text, int(x));
    } else if (sub == "settext") {
      if (PrefStore::HoldsInt(w[2].text)) return "pref " + w[2].text + " holds an integer; delete it first";
      PrefStore::SetString(w[2].text, w[3].text);
    } else if (sub == "delete") {
      PrefStore::DeleteKey(w[2].text);
    } else {
      // Only "clear" gets here, since CheckPref refuses other words.
      PrefStore::DeleteAll();
    }
    return "";
  }

  // ---- commands: the run side of the table below ----

  std::string Scene(const Words& w) { return LoadScene(w[1].text); }

  std::string RunFor(const Words& w) {
    double d = 0;
    ParseNumber(w[1].text, d);
    // Rounds up to whole frames: 0.02 s at 1/60 is 1.2 frames, so 2 run. Taking off 1e-6 keeps a
    // tiny rounding excess from adding a frame. The count depends on the fixed frame time and not
    // on the time scale, so this ends even at a time scale of 0.
    r.Advance(int(std::ceil(d / r.options_.dt - 1e-6)));
    return "";
  }

  std::string Frames(const Words& w) {
    double d = 0;
    ParseNumber(w[1].text, d);
    // Number has limited the count to kMaxFrames, so it fits an int.
    r.Advance(int(d));
    return "";
  }

  std::string Click(const Words& w) {
    std::string err;
    GameObject* g = FindObject(w[1].text, err);
    if (!g) return err;
    // Tested before the hook so that the script learns the button is inactive, not just that the
    // click failed.
    if (!g->activeInHierarchy()) return Quote(w[1].text) + " is not active, so it cannot be clicked";
    auto& hook = automation::Hooks().clickButton;
    if (!hook) return "no interface module in this build to click buttons";
    return hook(*g);
  }

  std::string Tap(const Words& w) {
    auto& hook = automation::Hooks().tap;
    if (!hook) return "no input module in this build to tap the screen";
    double x = 0, y = 0;
    ParseNumber(w[1].text, x);
    ParseNumber(w[2].text, y);
    return hook(float(x), float(y));
  }

  std::string PressWord(const Words& w) { return Press(w[0].text, w[1].text, w[2].text); }

  std::string Axis(const Words& w) {
    auto& hook = automation::Hooks().axis;
    if (!hook) return "no input module in this build to hold an axis";
    double d = 0;
    ParseNumber(w[2].text, d);
    return hook(w[1].text, float(d));
  }

  std::string Set(const Words& w) {
    Field f;
    std::string err = ResolveField(w[1].text, f);
    if (!err.empty()) return err;
    err = Write(f, w[2]);
    return err.empty() ? "" : "cannot set " + w[1].text + ": " + err;
  }

  std::string TimeScale(const Words& w) {
    double d = 0;
    ParseNumber(w[1].text, d);
    Time::timeScale = float(d);
    return "";
  }

  std::string LogLine(const Words& w) {
    Log(w[1].text);
    return "";
  }

  std::string PrintField(const Words& w) { return Print(w[1].text); }

  std::string Screenshot(const Words& w) {
    auto& hook = automation::Hooks().screenshot;
    if (!hook) return "this build has no renderer to take a screenshot (run with a window, or build engine/render)";
    return hook(w[1].text);
  }

  std::string Expect(const Words& w) {
    Outcome o = Evaluate(w, 1);
    if (o.pass) {
      // Passed checks are counted here, in Until and for added "expect" commands; a failed one
      // ends the run instead.
      ++r.checks_;
      return "";
    }
    return "expected: " + o.expected + "\n  found:    " + o.found;
  }

  // wait SECONDS, or wait until CONDITION [timeout SECONDS].
  std::string Wait(const Words& w) { return w.size() == 2 ? RunFor(w) : Until(w, 2); }
  // "rununtil COND" does the same as "wait until COND"; only the place of the condition's first
  // word differs.
  std::string RunUntil(const Words& w) { return Until(w, 1); }

  // Advances frame by frame until the condition from word k holds, or the timeout has passed.
  std::string Until(const Words& w, size_t k) {
    double timeout = 10;
    bool bad = false;
    size_t end = ConditionEnd(w, timeout, bad);
    // Cuts off the timeout words, as Evaluate expects nothing but the command and its condition.
    Words cond(w.begin(), w.begin() + long(end));
    // The timeout is counted in frames, not by the clock: the default 10 s at 1/60 is 600 frames,
    // however fast they run.
    int limit = int(std::ceil(timeout / r.options_.dt - 1e-6));
    // Asked once before a frame runs, so a condition that already holds passes without advancing
    // the game, and a timeout of 0 is a single check.
    Outcome o = Evaluate(cond, k);
    for (int i = 0; !o.pass && i < limit; ++i) {
      r.Advance(1);
      o = Evaluate(cond, k);
    }
    if (o.pass) {
      ++r.checks_;
      return "";
    }
    char secs[32];
    std::snprintf(secs, sizeof secs, "%g", timeout);
    return "waited " + std::string(secs) + " s for: " + o.expected + "\n  found:    " + o.found;
  }
};

// ---- the command table ----

namespace {

// Each command once: its verb, how many words follow it (and the form a wrong count is told with), the
// rules its words must keep before the script starts, and what it does when its line is reached.
constexpr size_t kAnyCount = SIZE_MAX;

// The check runs while parsing and the run side relies on it without testing again, so the two
// must agree on counts and formats. `form` may be null only where the count limits cannot fail,
// because CheckCommand builds its message from it.
struct Verb {
  std::string_view name;
  size_t minArgs, maxArgs;
  const char* form;                      // "scene NAME"; null when `check` judges the count itself
  std::string (*check)(const Words& w);  // after the count; null when the count is all
  std::string (Session::*run)(const Words& w);
};

// "" when word i is a number of seconds (or a whole number of frames), neither below zero nor past
// what a run can hold (a larger one once wrapped round and ran nothing).
std::string Number(const Words& w, size_t i, bool whole) {
  double d;
  long long x;
  // Seconds may be written as 0.5 or 1e3, frames only in whole digits. Zero is allowed for both.
  if (whole ? !ParseInt(w[i].text, x) || x < 0 : !ParseNumber(w[i].text, d) || d < 0)
    return std::string("expected ") + (whole ? "a whole number" : "a number of seconds") + ", got " + Quote(w[i].text);
  if (whole ? x > kMaxFrames : d > kMaxSeconds)
    return std::string("expected at most ") +
           (whole ? std::to_string(kMaxFrames) + " frames" : std::to_string(int(kMaxSeconds)) + " seconds") + ", got " +
           Quote(w[i].text);
  return "";
}

std::string CheckPress(const Words& w) {
  if (w[2].text != "down" && w[2].text != "up" && w[2].text != "tap") return "expected down, up or tap, got " + Quote(w[2].text);
  return "";
}

std::string CheckPref(const Words& w) {
  size_t n = w.size() - 1;
  if (n == 0) return "expected pref set|settext|delete|clear ...";
  const std::string& sub = w[1].text;
  if (sub == "set") {
    long long x;
    if (n != 3) return "expected pref set KEY INTEGER";
    // Pref later narrows the number to an int, and this range is what keeps that from changing it.
    if (!ParseInt(w[3].text, x) || x < INT32_MIN || x > INT32_MAX) return "expected a 32-bit integer, got " + Quote(w[3].text);
    return "";
  }
  if (sub == "settext") return n == 3 ? "" : "expected pref settext KEY \"TEXT\"";
  if (sub == "delete") return n == 2 ? "" : "expected pref delete KEY";
  if (sub == "clear") return n == 1 ? "" : "expected pref clear";
  return "expected pref set|settext|delete|clear, got " + Quote(sub);
}

// The condition from word k up to an optional "timeout SECONDS".
std::string CheckUntil(const Words& w, size_t k) {
  double t;
  bool bad;
  size_t end = ConditionEnd(w, t, bad);
  if (bad) return "expected timeout SECONDS (0 to 100000) at the end";
  Words cond(w.begin(), w.begin() + long(end));
  // Catches a timeout with nothing before it: "rununtil timeout 5" leaves only the verb, one word,
  // which is not more than k = 1.
  if (cond.size() <= k) return "expected a condition to wait for";
  return CheckCondition(cond, k);
}

std::string CheckWait(const Words& w) {
  size_t n = w.size() - 1;
  // One word after "wait" is always taken as seconds, as Session::Wait does, so a bare "wait
  // until" is refused as not being a number.
  if (n == 1) return Number(w, 1, false);
  if (n < 1 || w[1].text != "until") return "expected wait SECONDS or wait until CONDITION [timeout SECONDS]";
  return CheckUntil(w, 2);
}

// A new command needs a row here and a Session method. Verbs must differ, since FindVerb returns
// the first match.
const Verb kVerbs[] = {
    {"scene", 1, 1, "scene NAME", nullptr, &Session::Scene},
    {"run", 1, 1, "run SECONDS", [](const Words& w) { return Number(w, 1, false); }, &Session::RunFor},
    {"frames", 1, 1, "frames N", [](const Words& w) { return Number(w, 1, true); }, &Session::Frames},
    {"timescale", 1, 1, "timescale VALUE", [](const Words& w) { return Number(w, 1, false); }, &Session::TimeScale},
    {"click", 1, 1, "click PATH", nullptr, &Session::Click},
    {"tap", 2, 2, "tap X Y",
     [](const Words& w) -> std::string {
       double d;
       if (!ParseNumber(w[1].text, d) || !ParseNumber(w[2].text, d)) return "expected two numbers, tap X Y";
       return "";
     },
     &Session::Tap},
    {"button", 2, 2, "button NAME down|up|tap", &CheckPress, &Session::PressWord},
    {"key", 2, 2, "key NAME down|up|tap", &CheckPress, &Session::PressWord},
    {"axis", 2, 2, "axis NAME VALUE",
     [](const Words& w) -> std::string {
       double d;
       if (!ParseNumber(w[2].text, d)) return "expected a number, got " + Quote(w[2].text);
       return "";
     },
     &Session::Axis},
    {"screenshot", 1, 1, "screenshot FILE.png", nullptr, &Session::Screenshot},
    {"call", 1, 2, "call TARGET.OPERATION [ARG]", [](const Words& w) { return CheckTarget(w[1].text, true); }, &Session::Call},
    {"set", 2, 2, "set TARGET.FIELD VALUE", [](const Words& w) { return CheckTarget(w[1].text, false); }, &Session::Set},
    {"pref", 0, kAnyCount, nullptr, &CheckPref, &Session::Pref},
    {"log", 1, 1, "log \"TEXT\"", nullptr, &Session::LogLine},
    {"print", 1, 1, "print TARGET.FIELD", [](const Words& w) { return CheckTarget(w[1].text, false); }, &Session::PrintField},
    {"expect", 0, kAnyCount, nullptr, [](const Words& w) { return CheckCondition(w, 1); }, &Session::Expect},
    {"wait", 0, kAnyCount, nullptr, &CheckWait, &Session::Wait},
    {"rununtil", 0, kAnyCount, nullptr, [](const Words& w) { return CheckUntil(w, 1); }, &Session::RunUntil},
};

const Verb* FindVerb(std::string_view name) {
  for (const Verb& v : kVerbs)
    if (v.name == name) return &v;
  return nullptr;
}

// Needs at least one word, which ParseScript guarantees by skipping empty lines. The count leaves
// out the verb, and is tested first so that the verb's own check can index its words.
std::string CheckCommand(const Command& c) {
  const Verb* v = FindVerb(c.words[0].text);
  if (!v) return "unknown command " + Quote(c.words[0].text);
  size_t n = c.words.size() - 1;
  if (n < v->minArgs || n > v->maxArgs) return std::string("expected ") + v->form;
  return v->check ? v->check(c.words) : "";
}
}  // namespace

Runner::Runner(World& world, RunnerOptions options) : world_(world), options_(options) {
  // Written as "not above 0" so that a NaN falls back to 1/60 as well.
  if (!(options_.dt > 0)) options_.dt = 1.0f / 60.0f;
  content::Install(world_);
  // The builder keeps the load's result in lastLoad_, where LoadScene finds out what went wrong.
  // It captures this runner and is not taken back by the destructor, so the world must not load a
  // scene after the runner is gone.
  world_.SetSceneBuilder([this](World& w, const std::string& name) {
    lastLoad_ = content::LoadListedScene(w, name);
    return lastLoad_.ok;
  });
}

Runner::~Runner() = default;

void Runner::CollectLog() {
  const auto& cap = logsink::Captured();
  // The capture drops its oldest half when full; starting over only repeats lines already kept.
  if (cap.size() < logSeen_) logSeen_ = 0;
  for (size_t i = logSeen_; i < cap.size(); ++i) log_.push_back(cap[i].text);
  logSeen_ = cap.size();
}

void Runner::Advance(int frames) {
  for (int i = 0; i < frames; ++i) {
    // The order matters: input is stepped first so that the tick sees it, and afterFrame follows,
    // which in a windowed run polls the window and swaps its buffers. Both hooks may be empty.
    if (auto& before = automation::Hooks().beforeFrame) before();
    world_.Tick(options_.dt);
    if (auto& after = automation::Hooks().afterFrame) after();
    vz::app::startclock::FrameDone();
    ++frames_;
    // Collected after each frame, so a long run copies its lines as it goes instead of leaving
    // them all to the end.
    CollectLog();
  }
}

std::string Runner::Execute(const Command& c) {
  CollectLog();
  const auto& w = c.words;
  if (w.empty()) return "an empty command";
  if (const Extra* e = ExtraFor(w)) {
    if (!e->run) return "";
    std::string err = e->run(Texts(w));
    // An added command that starts with "expect" counts as a check when it passes, like the
    // built-in one.
    if (err.empty() && e->prefix[0] == "expect") ++checks_;
    return err;
  }
  const Verb* verb = FindVerb(w[0].text);
  if (!verb) return "unknown command " + Quote(w[0].text);
  Session session{*this};
  return (session.*verb->run)(w);
}

int Runner::Run(const Script& script) {
  // Stops at the first failing line, since later lines build on what earlier ones did. The result,
  // 0 or 1, is also the program's exit code.
  failure_.clear();
  for (const auto& c : script.commands) {
    std::string err;
    try {
      err = Execute(c);
    } catch (const std::exception& e) {
      // An exception from a command or from the game code it runs becomes an ordinary failure, so
      // the message still names the script's line.
      err = std::string("the command stopped with an exception: ") + e.what();
    }
    CollectLog();
    if (!err.empty()) {
      failure_ = script.file + ":" + std::to_string(c.line) + ": " + c.text + "\n  " + err;
      return 1;
    }
  }
  return 0;
}

}  // namespace vz::runner
