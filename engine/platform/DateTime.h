// The local date and time, its text form for stored values, and calendar arithmetic on it.
#pragma once
#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace vz::platform {

// A local wall-clock time to the second. Field order makes the default comparison chronological.
struct DateTime {
  int year = 1970;  // 1..9999
  int month = 1;    // 1..12
  int day = 1;      // 1..days in the month
  int hour = 0;     // 0..23
  int minute = 0;
  int second = 0;
  auto operator<=>(const DateTime&) const = default;
};

// The local time now, or the test override when one is set.
DateTime Now();
void SetNowOverride(std::optional<DateTime> now);

// "MM/DD/YYYY HH:MM:SS", e.g. "12/23/2026 07:05:01": the general local date-and-time text.
std::string FormatDateTime(const DateTime& t);
// Parses exactly the form FormatDateTime writes; anything else (or an impossible date) is nullopt.
std::optional<DateTime> ParseDateTime(std::string_view text);
bool IsValid(const DateTime& t);

// Calendar arithmetic on the wall clock: one day later is the same time of day on the next date.
DateTime AddDays(const DateTime& t, int days);
DateTime AddSeconds(const DateTime& t, long long seconds);
// to - from in seconds (negative when to is earlier).
long long SecondsBetween(const DateTime& from, const DateTime& to);

}  // namespace vz::platform
