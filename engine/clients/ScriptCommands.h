// The services' commands for the automation runner: steering the local ad network and checking
// analytics events and toasts.
//
//   ad reachable true|false              the internet as the game sees it from now on
//   ad fill always|never|SEQUENCE        the local network's fill, e.g. fail,fail,ok
//   ad finish                            watch the page on screen to its end (a rewarded video pays), close it
//   ad close                             close the page on screen now (a rewarded video pays nothing)
//   expect event NAME                    an analytics event NAME was recorded since the run began
//   expect event NAME PARAM == VALUE     ... with that parameter (numbers compare as numbers)
//   expect noevent NAME [PARAM == VALUE] no such analytics event was recorded since the run began
//   expect events in order NAME NAME ... these events were recorded in this order (others may come between)
//   expect toast "TEXT"                  that toast was shown since the run began
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace vz::clients {

using ScriptWords = std::vector<std::string>;
using ScriptCommandFn = std::function<std::string(const ScriptWords& words)>;

// Whether a line's words are one of the commands above (quotes already removed by the runner).
bool IsServiceScriptCommand(const ScriptWords& words);
// Syntax only, for the runner's check before a script runs: "" when well formed, else what is wrong.
std::string CheckServiceScriptCommand(const ScriptWords& words);
// Runs the command: "" when it ran or the check passed, else what was expected and what was found.
std::string RunServiceScriptCommand(const ScriptWords& words);

// Offers the commands to a runner that takes extra ones: add is called once per command prefix
// ("ad", "expect event", "expect noevent", "expect events", "expect toast") with its syntax check and its run.
void RegisterServiceScriptCommands(
    const std::function<void(const std::string& prefix, ScriptCommandFn check, ScriptCommandFn run)>& add);

}  // namespace vz::clients
