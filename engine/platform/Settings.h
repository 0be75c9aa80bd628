// Named text settings of the game, layered from its content, the player's settings file and the command line.
//
// The game's own values are in content/settings.json: one JSON object of "key": "text" (a nested
// object reads as dotted keys, numbers and true/false as their text). The player may override any of
// them in $XDG_CONFIG_HOME/vadazu/settings.json (else ~/.config/vadazu/settings.json), and a run may
// override those with `--set key=value`. A later layer wins: content, user file, command line, then
// values set by code. Secret settings (the ad client key "ads.sdkKey", the ad unit ids "ads.*Id") are
// shown as "<hidden>" by Describe() and in every log line. Bad files are logged and change nothing.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace vz::platform {

class Settings {
 public:
  // Replaces the content layer with the file's values. False (logged) when it is missing or bad.
  static bool LoadContent(const std::string& path);
  // Replaces the user layer with the file's values. A missing file is no error (true, layer emptied).
  static bool LoadUser(const std::string& path = UserPath());
  // The player's settings file ("" when neither XDG_CONFIG_HOME nor a home is known).
  static std::string UserPath();
  // Stores one value in the player's settings file (made when missing, its other values kept) and in
  // the user layer. False (logged) when the file cannot be written, or is there but unreadable: a
  // file the player broke is not overwritten.
  static bool Remember(std::string_view key, std::string_view value, const std::string& path = UserPath());
  // Applies every `--set key=value` (or `--set=key=value`) and ignores the other arguments.
  static void ApplyCommandLine(int argc, const char* const* argv);
  // One command-line override "key=value"; false (logged) when it has no '=' or no key.
  static bool ApplyOverride(std::string_view keyEqualsValue);
  // The usual start-up: content file, the player's file, then the command line.
  static void LoadAll(const std::string& contentPath, int argc, const char* const* argv);

  static bool Has(std::string_view key);
  static std::string Get(std::string_view key, std::string_view defaultValue = "");
  // A value that is not a whole number (or not true/false, yes/no, on/off, 1/0) is logged once and
  // answers the default.
  static int GetInt(std::string_view key, int defaultValue = 0);
  static bool GetBool(std::string_view key, bool defaultValue = false);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  // Sets a value from code; it wins over every file and the command line.
  static void Set(std::string_view key, std::string_view value);

  // Marks settings as secret: a pattern with '*' matches whole keys ('*' is any run of characters),
  // a pattern without one matches every key that starts with it.
  static void MarkSecret(std::string_view pattern);
  static bool IsSecret(std::string_view key);
  // Every setting, sorted, one "key = value (layer)" per line, secrets shown as "<hidden>".
  static std::string Describe();
  static std::vector<std::string> Keys();
  // Forgets every value and secret mark except the built-in ones (the ad key and unit ids).
  static void Reset();
};

}  // namespace vz::platform
