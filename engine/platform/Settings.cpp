// Layered named settings, their JSON files and the command-line overrides.
#include "engine/platform/Settings.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"

namespace vz::platform {
namespace {
namespace fs = std::filesystem;

// The order is the priority: Find searches from the highest value down, so a new layer's place
// here decides what it overrides. kLayerNames is indexed by these values and must keep the same
// order.
enum Layer { kContent, kUser, kCommandLine, kCode, kLayerCount };
constexpr const char* kLayerNames[kLayerCount] = {"content", "user file", "command line", "code"};

using Values = std::map<std::string, std::string, std::less<>>;

// The constructor fills in the built-in patterns, so those keys are already hidden when the first
// setting is logged.
struct State {
  Values layers[kLayerCount];
  std::vector<std::string> secretPatterns;
  State() { ResetSecrets(); }
  void ResetSecrets() { secretPatterns = {"ads.sdkKey", "ads.*Id"}; }
};

State& S() {
  static State s;
  return s;
}

// The top-most layer holding key, or nullptr.
const std::string* Find(std::string_view key, int* layer = nullptr) {
  // The pointer returned points into the layer's map, so it must not be kept across a load or a
  // reset, which replace or clear that map.
  for (int l = kLayerCount - 1; l >= 0; --l) {
    auto it = S().layers[l].find(key);
    if (it != S().layers[l].end()) {
      if (layer) *layer = l;
      return &it->second;
    }
  }
  return nullptr;
}

// Greedy match with one point of return: the last '*' seen, and the text position up to which it
// has swallowed. On a mismatch that star takes one more character and matching resumes after it.
// For "ads.*Id" against "ads.IdxId" the star first takes nothing and "Id" matches, but 'x' is left
// over; the star then grows to "Idx" and the final "Id" matches to the end.
bool GlobMatch(std::string_view pattern, std::string_view text) {
  size_t p = 0, t = 0, star = std::string_view::npos, mark = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = t;
    } else if (p < pattern.size() && pattern[p] == text[t]) {
      ++p;
      ++t;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      t = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// Log lines and Describe pass values through here, so that a secret's text is replaced before it
// reaches any output. A new message that prints a value needs to do the same.
std::string Shown(std::string_view key, std::string_view value) {
  return Settings::IsSecret(key) ? std::string("<hidden>") : Str("\"", value, "\"");
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Nested names are joined with dots: {"ads": {"bannerId": "x"}} gives the key "ads.bannerId". An
// array or a null is logged and skipped without losing the file's other values.
void Flatten(const nlohmann::json& j, const std::string& prefix, const std::string& file, Values& out) {
  for (auto it = j.begin(); it != j.end(); ++it) {
    std::string key = prefix.empty() ? it.key() : prefix + "." + it.key();
    const nlohmann::json& v = it.value();
    if (v.is_object()) {
      Flatten(v, key, file, out);
    } else if (v.is_string()) {
      out[key] = v.get<std::string>();
    } else if (v.is_boolean()) {
      out[key] = v.get<bool>() ? "true" : "false";
    } else if (v.is_number()) {
      // The number's JSON text is kept, so 5.0 is stored as "5.0", which GetFloat accepts but
      // GetInt answers with its default.
      out[key] = v.dump();
    } else {
      LogWarning(file, ": setting \"", key, "\" must be a text, a number or true/false; ignored");
    }
  }
}

// Reads a settings file into values. Parse errors name the place, never the text around it:
// the file may hold secrets.
bool ReadFile(const std::string& path, Values& values, bool missingIsError) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (missingIsError || fs::exists(path)) LogWarning(path, ": cannot read the settings file; defaults stay");
    // A missing optional file counts as a success with no values, which lets LoadUser empty its
    // layer. A file that exists but cannot be opened is a failure.
    return !missingIsError && !fs::exists(path);
  }
  std::string text{std::istreambuf_iterator<char>(in), {}};
  nlohmann::json j;
  std::string why;
  if (!ReadJsonText(text, j, why)) {
    // Only the place: the reason can quote the file's text.
    LogWarning(path, ": bad JSON at ", why.substr(0, why.find(": ")), "; its settings are ignored");
    return false;
  }
  if (!j.is_object()) {
    LogWarning(path, ": expected one JSON object of \"key\": \"value\"; its settings are ignored");
    return false;
  }
  Flatten(j, "", path, values);
  return true;
}

}  // namespace

bool Settings::LoadContent(const std::string& path) {
  // Filled apart from the live layer and moved in only after a good read, so a failed reload keeps
  // the earlier values.
  Values values;
  if (!ReadFile(path, values, true)) return false;
  S().layers[kContent] = std::move(values);
  return true;
}

bool Settings::LoadUser(const std::string& path) {
  Values values;
  // UserPath gives "" when no home is known; there is then no file to read, and values from an
  // earlier load are dropped.
  if (path.empty()) {
    S().layers[kUser].clear();
    return true;
  }
  if (!ReadFile(path, values, false)) return false;
  S().layers[kUser] = std::move(values);
  if (!S().layers[kUser].empty()) Log("Settings: ", S().layers[kUser].size(), " read from ", path);
  return true;
}

bool Settings::Remember(std::string_view key, std::string_view value, const std::string& path) {
  if (key.empty()) return false;
  if (path.empty()) {
    LogWarning("Settings: no place for the player's settings file; ", std::string(key), " is not remembered");
    return false;
  }
  // Starts as an empty object, so a missing file is created holding just this one key.
  nlohmann::json j = nlohmann::json::object();
  std::error_code ec;
  if (fs::exists(path, ec)) {
    std::ifstream in(path, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), {}};
    std::string why;
    if (!in || !ReadJsonText(text, j, why) || !j.is_object()) {
      LogWarning(path, ": not a settings file that can be read; ", std::string(key), " is not remembered");
      return false;
    }
  }
  // Stored under the full dotted name at the top level, even if the file has the same key nested.
  // JSON objects iterate in sorted order, so "ads" is flattened before "ads.bannerId" and the
  // value written here wins at the next load.
  j[std::string(key)] = std::string(value);
  // An error here is not checked on its own: without the folder, the write below fails and is
  // reported there.
  fs::create_directories(fs::path(path).parent_path(), ec);
  // Written beside and moved over, so a crash mid-write never leaves half a file.
  std::string tmp = path + ".new";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << j.dump(2) << "\n";
    // Flushing brings out write errors, such as a full disk, while the old file is still
    // untouched.
    if (!out.flush()) {
      LogWarning(path, ": cannot write the settings file; ", std::string(key), " is not remembered");
      fs::remove(tmp, ec);
      return false;
    }
  }
  // The temporary file lies in the same folder, so the rename stays within one file system and
  // replaces the old file in one step.
  fs::rename(tmp, path, ec);
  if (ec) {
    LogWarning(path, ": cannot write the settings file; ", std::string(key), " is not remembered");
    fs::remove(tmp, ec);
    return false;
  }
  // Updated only after the file is in place, so a failed save leaves memory unchanged too. A
  // command-line or code value for the key still wins in Get.
  S().layers[kUser][std::string(key)] = std::string(value);
  return true;
}

std::string Settings::UserPath() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is passed over, since it would make the file's place depend on the
  // working directory.
  if (xdg && xdg[0] == '/') return (fs::path(xdg) / "vadazu" / "settings.json").string();
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    // With HOME unset or empty, the user's entry in the password database gives the home folder.
    const passwd* pw = getpwuid(getuid());
    home = pw ? pw->pw_dir : nullptr;
  }
  if (!home || !*home) return "";
  return (fs::path(home) / ".config" / "vadazu" / "settings.json").string();
}

void Settings::ApplyCommandLine(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i] ? argv[i] : "";
    if (arg == "--set") {
      if (i + 1 >= argc) {
        LogWarning("Command line: --set needs key=value");
        return;
      }
      // The increment consumes the value as well, so the loop does not look at it again as an
      // argument.
      ApplyOverride(argv[++i]);
    } else if (arg.rfind("--set=", 0) == 0) {
      ApplyOverride(arg.substr(6));
    }
  }
}

bool Settings::ApplyOverride(std::string_view keyEqualsValue) {
  // Split at the first '=', so a value may contain more of them: "a=b=c" sets "a" to "b=c". Spaces
  // around the key are trimmed, those in the value are kept. "a=" stores an empty text, which Has
  // still reports as present.
  size_t eq = keyEqualsValue.find('=');
  std::string_view key = eq == std::string_view::npos ? std::string_view() : Trim(keyEqualsValue.substr(0, eq));
  if (key.empty()) {
    // The text may be a secret typed without its key: do not repeat it.
    LogWarning("Command line: --set expects key=value; one override ignored");
    return false;
  }
  std::string_view value = keyEqualsValue.substr(eq + 1);
  S().layers[kCommandLine][std::string(key)] = std::string(value);
  Log("Setting ", key, " = ", Shown(key, value), " (command line)");
  return true;
}

// Each source fills its own layer, so priority comes from the layers and not from the order of
// these calls. A failed file does not stop the later steps.
void Settings::LoadAll(const std::string& contentPath, int argc, const char* const* argv) {
  LoadContent(contentPath);
  LoadUser(UserPath());
  ApplyCommandLine(argc, argv);
}

bool Settings::Has(std::string_view key) { return Find(key) != nullptr; }

std::string Settings::Get(std::string_view key, std::string_view defaultValue) {
  const std::string* v = Find(key);
  return v ? *v : std::string(defaultValue);
}

int Settings::GetInt(std::string_view key, int defaultValue) {
  const std::string* v = Find(key);
  if (!v) return defaultValue;
  std::string_view t = Trim(*v);
  // from_chars takes neither leading spaces nor a '+', so both are removed first.
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  int n = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
  // The whole text must be used up: "12px" stops at 'p' and gives the default, as does a number
  // too large for an int.
  if (ec == std::errc() && end == t.data() + t.size() && !t.empty()) return n;
  LogOnce(Str("settings.int.", key), "Setting ", key, " = ", Shown(key, *v), " is not a whole number; using ", defaultValue);
  return defaultValue;
}

bool Settings::GetBool(std::string_view key, bool defaultValue) {
  const std::string* v = Find(key);
  if (!v) return defaultValue;
  // Trimmed and lowered for the comparison only, so " Yes " reads as true while Get still returns
  // the text as stored.
  std::string t = Lower(Trim(*v));
  if (t == "true" || t == "1" || t == "yes" || t == "on") return true;
  if (t == "false" || t == "0" || t == "no" || t == "off") return false;
  LogOnce(Str("settings.bool.", key), "Setting ", key, " = ", Shown(key, *v), " is not true or false; using ",
          defaultValue ? "true" : "false");
  return defaultValue;
}

float Settings::GetFloat(std::string_view key, float defaultValue) {
  const std::string* v = Find(key);
  if (!v) return defaultValue;
  std::string_view t = Trim(*v);
  float f = 0;
  // from_chars ignores the locale, so "0.5" reads the same where the decimal sign is a comma.
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), f);
  if (ec == std::errc() && end == t.data() + t.size() && !t.empty()) return f;
  LogOnce(Str("settings.float.", key), "Setting ", key, " = ", Shown(key, *v), " is not a number; using ", defaultValue);
  return defaultValue;
}

void Settings::Set(std::string_view key, std::string_view value) { S().layers[kCode][std::string(key)] = std::string(value); }

void Settings::MarkSecret(std::string_view pattern) {
  // An empty pattern would be a prefix of every key and hide all settings.
  if (pattern.empty()) return;
  auto& p = S().secretPatterns;
  if (std::find(p.begin(), p.end(), pattern) == p.end()) p.emplace_back(pattern);
}

bool Settings::IsSecret(std::string_view key) {
  for (const std::string& p : S().secretPatterns) {
    // With the built-in patterns, "ads.bannerId" is secret but "ads.bannerIds" is not, because a
    // glob must cover the whole key. "ads.sdkKey" has no star, so "ads.sdkKey2" is hidden as well.
    if (p.find('*') != std::string::npos ? GlobMatch(p, key) : key.rfind(p, 0) == 0) return true;
  }
  return false;
}

std::string Settings::Describe() {
  std::string out;
  for (const std::string& key : Keys()) {
    int layer = 0;
    // Each key comes from some layer, so Find cannot return nullptr here; it reports the layer
    // whose value is in effect.
    const std::string* v = Find(key, &layer);
    out += Str(key, " = ", Shown(key, *v), " (", kLayerNames[layer], ")\n");
  }
  return out;
}

std::vector<std::string> Settings::Keys() {
  // The set merges the layers: a key held by both the content and the user file is listed once, in
  // sorted order.
  std::set<std::string> keys;
  for (const Values& l : S().layers)
    for (const auto& [k, v] : l) keys.insert(k);
  return {keys.begin(), keys.end()};
}

void Settings::Reset() {
  for (Values& l : S().layers) l.clear();
  S().ResetSecrets();
}

}  // namespace vz::platform
