// The services' runner commands.
#include "engine/clients/ScriptCommands.h"

#include <cstdlib>

#include "engine/clients/Analytics.h"
#include "engine/clients/LocalAdNetwork.h"
#include "engine/clients/Reachability.h"
#include "engine/core/Log.h"
#include "engine/platform/Android.h"

namespace vz::clients {
namespace {

// Lets a run script steer the local ad network and check which analytics events and toasts were
// recorded. A command arrives as a list of words; the check function tests its shape, and the run
// function repeats that check before handing the words to a handler. Handlers index the words
// directly and rely on that order. Throughout, an empty string means success and other text is the
// message explaining the failure.
std::string Quote(const std::string& s) { return "\"" + s + "\""; }

// The whole text must be a number: "12" passes, "12abc" and "" do not. out is meaningful only when
// the result is true, since a failed parse may still write to it.
bool Number(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return end && *end == 0;
}

bool SameValue(const analytics::Value& v, const std::string& want) {
  std::string have = analytics::ValueText(v);
  double a, b;
  // Numbers are compared by value, so a numeric 1 equals "1.0" in the script. A parameter stored
  // as a string is compared as text, and there "1" and "1.0" differ.
  if (!std::holds_alternative<std::string>(v) && Number(have, a) && Number(want, b)) return a == b;
  return have == want;
}

std::string Describe(const analytics::Event& e) {
  std::string s = Quote(e.name);
  if (!e.params.empty()) {
    s += " {";
    bool first = true;
    for (const auto& [k, v] : e.params) {
      s += (first ? "" : ", ") + k + " = " + analytics::ValueText(v);
      first = false;
    }
    s += "}";
  }
  return s;
}

// One matching event anywhere in the run is enough. An event with the right name but another value
// does not end the search, as a later one may still match.
std::string ExpectEvent(const ScriptWords& w) {
  const std::string& name = w[2];
  bool withParam = w.size() == 6;
  const auto& events = analytics::Client::RecordedThisRun();
  for (const auto& e : events) {
    if (e.name != name) continue;
    if (!withParam) return "";
    auto it = e.params.find(w[3]);
    if (it != e.params.end() && SameValue(it->second, w[5])) return "";
  }
  std::string want = "expected an analytics event " + Quote(name) +
                     (withParam ? " with " + w[3] + " == " + w[5] : std::string()) + " since the run began";
  if (events.empty()) return want + "; no event was recorded";
  std::string found;
  // Keeps the message short by listing only the newest ten: with 13 events, from is 3 and the
  // first three are left out.
  size_t from = events.size() > 10 ? events.size() - 10 : 0;
  for (size_t i = from; i < events.size(); ++i) found += (found.empty() ? "" : ", ") + Describe(events[i]);
  return want + "; found " + (from ? "(the last 10) " : "") + found;
}

// Six words mean that a parameter was given, with its name in w[3] and the wanted value in w[5].
// An event lacking that parameter does not match.
bool Matches(const analytics::Event& e, const ScriptWords& w) {
  if (e.name != w[2]) return false;
  if (w.size() != 6) return true;
  auto it = e.params.find(w[3]);
  return it != e.params.end() && SameValue(it->second, w[5]);
}

std::string ExpectNoEvent(const ScriptWords& w) {
  for (const auto& e : analytics::Client::RecordedThisRun())
    if (Matches(e, w))
      return "expected no analytics event " + Quote(w[2]) + (w.size() == 6 ? " with " + w[3] + " == " + w[5] : std::string()) +
             " since the run began; found " + Describe(e);
  return "";
}

// The names were recorded in this order since the run began, other events allowed between them.
std::string ExpectEventsInOrder(const ScriptWords& w) {
  const auto& events = analytics::Client::RecordedThisRun();
  // The first four words are "expect events in order", so the wanted names start at index 4 and
  // next points at the one still awaited.
  size_t next = 4;
  // Each event can satisfy one name at most, so "A A" needs two recorded A events. Wanting A B
  // with A, C, B recorded moves next from 4 to 5 to 6, the word count, which is success.
  for (const auto& e : events)
    if (next < w.size() && e.name == w[next]) ++next;
  if (next == w.size()) return "";
  std::string seen;
  for (const auto& e : events) seen += (seen.empty() ? "" : ", ") + Quote(e.name);
  std::string want;
  for (size_t i = 4; i < w.size(); ++i) want += (i > 4 ? ", " : "") + Quote(w[i]);
  // next is below the word count here, so w[next] is the first missing name and, when next is
  // above 4, w[next - 1] is the last one found.
  return "expected the analytics events " + want + " in this order; " +
         (next > 4 ? "found up to " + Quote(w[next - 1]) + " but no " + Quote(w[next]) + " after it" : "no " + Quote(w[4])) +
         " (recorded: " + (seen.empty() ? "none" : seen) + ")";
}

std::string ExpectToast(const ScriptWords& w) {
  const auto& toasts = platform::ToastHistory();
  for (const auto& t : toasts)
    if (t.text == w[2]) return "";
  std::string found;
  for (const auto& t : toasts) found += (found.empty() ? "" : ", ") + Quote(t.text);
  return "expected the toast " + Quote(w[2]) + "; " + (found.empty() ? "no toast was shown" : "found " + found);
}

std::string Ad(const ScriptWords& w) {
  const std::string& sub = w[1];
  if (sub == "reachable") {
    // Handled before the backend lookup, so reachability can be set whichever backend is
    // installed.
    net::SetReachableOverride(w[2] == "true");
    return "";
  }
  ads::LocalAdNetwork* n = ads::LocalNetwork();
  if (!n) return "the ad backend in use is not the local network; `ad " + sub + "` needs it";
  if (sub == "fill") {
    // Parse can be dereferenced because the check has already parsed the same word successfully.
    // The new policy brings fresh cursors, so each format starts at the first step again.
    n->SetFill(*ads::FillPolicy::Parse(w[2]));
    return "";
  }
  // Only finish and close remain at this point, and both need a page. finish pays an outstanding
  // reward first, while close forces the page away without paying one.
  if (!n->page()) return "expected an ad page on screen; none is showing";
  if (sub == "finish") n->FinishPage();
  else n->ClosePage(true);
  return "";
}

}  // namespace

// Looks only at the leading words, so a malformed command such as "ad" alone is still claimed here
// and gets a precise message from the check.
bool IsServiceScriptCommand(const ScriptWords& w) {
  if (w.empty()) return false;
  if (w[0] == "ad") return true;
  return w[0] == "expect" && w.size() >= 2 && (w[1] == "event" || w[1] == "noevent" || w[1] == "events" || w[1] == "toast");
}

// Has no side effects, so a script can be checked before it runs. The word counts demanded here
// are what allow the handlers to index w without testing its size.
std::string CheckServiceScriptCommand(const ScriptWords& w) {
  if (!IsServiceScriptCommand(w)) return "not a services command";
  if (w[0] == "ad") {
    if (w.size() < 2) return "expected ad reachable|fill|finish|close";
    const std::string& sub = w[1];
    if (sub == "reachable") return w.size() == 3 && (w[2] == "true" || w[2] == "false") ? "" : "expected ad reachable true|false";
    if (sub == "fill") {
      if (w.size() != 3) return "expected ad fill always|never|SEQUENCE (e.g. fail,fail,ok)";
      return ads::FillPolicy::Parse(w[2]) ? "" : "expected always, never or a sequence of ok and fail, got " + Quote(w[2]);
    }
    if (sub == "finish" || sub == "close") return w.size() == 2 ? "" : "expected ad " + sub + " with nothing after it";
    return "expected ad reachable|fill|finish|close, got " + Quote(sub);
  }
  if (w[1] == "event" || w[1] == "noevent") {
    if (w.size() == 3) return "";
    if (w.size() == 6 && w[4] == "==") return "";
    return "expected expect " + w[1] + " NAME or expect " + w[1] + " NAME PARAM == VALUE";
  }
  if (w[1] == "events")
    return w.size() >= 5 && w[2] == "in" && w[3] == "order" ? "" : "expected expect events in order NAME NAME ...";
  return w.size() == 3 ? "" : "expected expect toast \"TEXT\"";
}

std::string RunServiceScriptCommand(const ScriptWords& w) {
  std::string bad = CheckServiceScriptCommand(w);
  if (!bad.empty()) return bad;
  if (w[0] == "ad") return Ad(w);
  if (w[1] == "event") return ExpectEvent(w);
  if (w[1] == "noevent") return ExpectNoEvent(w);
  if (w[1] == "events") return ExpectEventsInOrder(w);
  return ExpectToast(w);
}

// Registers the same pair of functions under each prefix, check first and run second. Both read
// the prefix itself from w[0] and w[1], so they need the full list of words, not just those after
// the prefix.
void RegisterServiceScriptCommands(const std::function<void(const std::string&, ScriptCommandFn, ScriptCommandFn)>& add) {
  for (const char* prefix : {"ad", "expect event", "expect noevent", "expect events", "expect toast"})
    add(prefix, CheckServiceScriptCommand, RunServiceScriptCommand);
}

}  // namespace vz::clients
