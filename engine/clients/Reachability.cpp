// Internet reachability from the setting, the runner's override or the machine's routing table.
#include "engine/clients/Reachability.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Settings.h"

namespace vz::net {
namespace {

std::optional<bool> gOverride;
double gCheckedAt = -1e9;
bool gCached = false;

double Seconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// /proc/net/route: "Iface Destination Gateway Flags ..." with a header line.
bool Ipv4Route() {
  std::ifstream in("/proc/net/route");
  std::string line;
  if (!std::getline(in, line)) return false;
  while (std::getline(in, line)) {
    std::istringstream ls(line);
    std::string iface, dest, gw;
    unsigned flags = 0;
    if (!(ls >> iface >> dest >> gw >> std::hex >> flags)) continue;
    constexpr unsigned kRouteUp = 1;
    if (iface != "lo" && (flags & kRouteUp)) return true;
  }
  return false;
}

// /proc/net/ipv6_route: "dest plen src plen next-hop metric refcnt use flags iface".
bool Ipv6Route() {
  std::ifstream in("/proc/net/ipv6_route");
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream ls(line);
    std::string dest, dlen, src, slen, hop, metric, ref, use, flags, iface;
    if (!(ls >> dest >> dlen >> src >> slen >> hop >> metric >> ref >> use >> flags >> iface)) continue;
    // Link-local (fe80::/10) routes exist on every interface and reach nothing beyond it.
    if (iface == "lo" || dest.rfind("fe80", 0) == 0 || dest.rfind("ff", 0) == 0) continue;
    return true;
  }
  return false;
}

}  // namespace

bool HasNetworkRoute() {
  double now = Seconds();
  if (now - gCheckedAt > 5.0) {
    gCached = Ipv4Route() || Ipv6Route();
    gCheckedAt = now;
  }
  return gCached;
}

Reachability InternetReachability() {
  bool on;
  if (gOverride) {
    on = *gOverride;
  } else {
    std::string v = platform::Settings::Get("ads.reachable", "auto");
    if (v == "auto" || v.empty()) on = HasNetworkRoute();
    else on = platform::Settings::GetBool("ads.reachable", true);
  }
  // A desktop is on a local network when it is on one at all.
  return on ? Reachability::ViaLocalArea : Reachability::NotReachable;
}

void SetReachableOverride(std::optional<bool> reachable) {
  gOverride = reachable;
  if (reachable) Log("Network reachable: ", *reachable ? "true" : "false");
}

std::optional<bool> ReachableOverride() { return gOverride; }

}  // namespace vz::net
