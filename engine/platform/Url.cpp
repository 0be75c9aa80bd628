// Hands links to the desktop's opener program, one argv element, no shell in between.
#include "engine/platform/Url.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/detail/Resets.h"

extern char** environ;

namespace vz::platform {
namespace {

constexpr size_t kHistory = 100;
constexpr const char* kDefaultOpener = "xdg-open";

struct State {
  bool headless = false;
  std::string opener = kDefaultOpener;
  std::vector<std::string> opened;
  // Openers still running; each is reaped by a thread of its own so the game never blocks on one
  // and no zombie is left behind.
  std::mutex mu;
  std::condition_variable done;
  int running = 0;
};

State& S() {
  static State* s = new State;  // never destroyed: reaper threads may outlive static destruction
  return *s;
}

// Why the URL must not be opened, or "" when it may.
std::string Refusal(std::string_view url) {
  if (url.empty()) return "it is empty";
  for (unsigned char c : url)
    if (c < 0x20 || c == 0x7f) return "it holds control characters";
  if (url.front() == '-') return "it starts with '-'";
  size_t colon = url.find(':');
  bool scheme = colon != std::string_view::npos && colon > 0 && std::isalpha(static_cast<unsigned char>(url[0]));
  for (size_t i = 1; scheme && i < colon; ++i) {
    unsigned char c = static_cast<unsigned char>(url[i]);
    scheme = std::isalnum(c) || c == '+' || c == '-' || c == '.';
  }
  if (!scheme) return "it has no scheme";
  std::string name(url.substr(0, colon));
  for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
  if (name == "file") return "it names a local file";
  return "";
}

void Spawn(const std::string& opener, const std::string& url) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The opener gets no input of ours; its output goes where ours goes.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  std::string arg0 = opener;
  std::string arg1 = url;
  char* argv[] = {arg0.data(), arg1.data(), nullptr};
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, opener.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    LogOnce(Str("platform.opener.", opener), "Cannot start the link opener ", opener, " (", std::strerror(rc),
            "); links are not opened");
    return;
  }
  State& s = S();
  {
    std::lock_guard<std::mutex> lock(s.mu);
    ++s.running;
  }
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    State& st = S();
    std::lock_guard<std::mutex> lock(st.mu);
    --st.running;
    st.done.notify_all();
  }).detach();
}

}  // namespace

void SetHeadless(bool headless) { S().headless = headless; }
bool IsHeadless() { return S().headless; }

bool OpenURL(std::string_view url) {
  std::string why = Refusal(url);
  if (!why.empty()) {
    std::string shown;
    for (unsigned char c : url) shown += c < 0x20 || c == 0x7f ? '?' : char(c);
    LogWarning("Open URL refused (", why, "): ", shown);
    return false;
  }
  State& s = S();
  std::string u(url);
  Log("Open URL: ", u);
  if (s.opened.size() >= kHistory) s.opened.erase(s.opened.begin());
  s.opened.push_back(u);
  if (!s.headless) Spawn(s.opener, u);
  return true;
}

const std::vector<std::string>& OpenedUrls() { return S().opened; }

void SetOpenerCommand(std::string_view program) { S().opener = program.empty() ? kDefaultOpener : std::string(program); }

bool WaitForOpeners(double timeoutSeconds) {
  State& s = S();
  std::unique_lock<std::mutex> lock(s.mu);
  return s.done.wait_for(lock, std::chrono::duration<double>(timeoutSeconds), [&] { return s.running == 0; });
}

namespace detail {
void ResetUrl() {
  State& s = S();
  s.headless = true;
  s.opener = kDefaultOpener;
  s.opened.clear();
}
}  // namespace detail

}  // namespace vz::platform
