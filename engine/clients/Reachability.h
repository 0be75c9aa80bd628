// Whether the internet can be reached, as the ad and analytics clients ask it.
#pragma once
#include <optional>

namespace vz::net {

enum class Reachability { NotReachable, ViaCarrierData, ViaLocalArea };

// The setting "ads.reachable": "true", "false" or "auto" (the default: whether this machine has a
// network route other than loopback). An override set by code (the runner's `ad reachable`) wins.
Reachability InternetReachability();
inline bool IsReachable() { return InternetReachability() != Reachability::NotReachable; }

// Reads the kernel's routing tables (IPv4 and IPv6) for a route through an interface other than
// loopback. Answered from a cache refreshed every few seconds.
bool HasNetworkRoute();

void SetReachableOverride(std::optional<bool> reachable);
std::optional<bool> ReachableOverride();

}  // namespace vz::net
