// Opening links (store page, maker's page, mail) with the desktop's opener, the stand-in for Android intents.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace vz::platform {

// In headless runs links are only logged and recorded, never handed to a program.
void SetHeadless(bool headless);
bool IsHeadless();

// Logs "Open URL: <url>", records it and, unless headless, starts the opener (xdg-open) with the URL as
// its one argument, never through a shell. Refuses (logs, false) an empty URL, one with control
// characters, one without a scheme ("https:", "market:", "mailto:"...), a local file and one that
// starts with '-' (an opener would read it as an option).
bool OpenURL(std::string_view url);
// The accepted URLs, oldest first (the last 100).
const std::vector<std::string>& OpenedUrls();
// The program that opens links ("" restores xdg-open); tests point it at a fake opener.
void SetOpenerCommand(std::string_view program);
// Waits until every started opener has exited; false when some still run after timeoutSeconds.
bool WaitForOpeners(double timeoutSeconds);

}  // namespace vz::platform
