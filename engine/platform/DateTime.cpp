// Local date and time, its fixed text form and wall-clock calendar arithmetic.
#include "engine/platform/DateTime.h"

#include <cstdio>
#include <ctime>

#include "engine/platform/detail/Resets.h"

namespace vz::platform {
namespace {

// Does calendar arithmetic by turning a local date and time into a count of seconds from 1970 and
// back. AddDays, AddSeconds and SecondsBetween go through ToSeconds, and the first two return
// through FromSeconds, so carries over months and leap years need no special cases. Now prefers
// the override held here, which stays in force until it is cleared or reset. Parsing checks the
// text's shape first and the calendar second.
std::optional<DateTime>& Override() {
  static std::optional<DateTime> o;
  return o;
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

// Days since 1970-01-01 in the proleptic Gregorian calendar (after H. Hinnant's civil-date algorithm).
long long DaysFromCivil(int y, int m, int d) {
  // January and February count to the year before, which puts the leap day at the year's end.
  y -= m <= 2;
  // The 399 makes the division round down for negative years: -1 gives era -1, not 0.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = unsigned(y - era * 400);
  // Months run from March as 0; for April, (153 * 1 + 2) / 5 = 31, the days of March.
  const unsigned doy = (153 * unsigned(m + (m > 2 ? -3 : 9)) + 2) / 5 + unsigned(d) - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + (long long)doe - 719468;
}

void CivilFromDays(long long z, int& y, int& m, int& d) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = unsigned(z - era * 146097);
  // Takes out leap days before dividing. On an era's last day, 146096 - 100 + 4 - 1 = 145999 gives
  // year 399; without the final term it would be 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = int(doy - (153 * mp + 2) / 5 + 1);
  m = int(mp < 10 ? mp + 3 : mp - 9);
  y = int((long long)yoe + era * 400 + (m <= 2));
}

long long ToSeconds(const DateTime& t) {
  return DaysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600LL + t.minute * 60LL + t.second;
}

DateTime FromSeconds(long long s) {
  // Rounds down so the time of day is never negative: -1 gives day -1 and rest 86399, which is
  // 23:59:59.
  long long days = s >= 0 ? s / 86400 : -((-s + 86399) / 86400);
  long long rest = s - days * 86400;
  DateTime t;
  CivilFromDays(days, t.year, t.month, t.day);
  t.hour = int(rest / 3600);
  t.minute = int(rest / 60 % 60);
  t.second = int(rest % 60);
  return t;
}

}  // namespace

DateTime Now() {
  if (Override()) return *Override();
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  // A leap second (60) is folded into the minute so the value stays valid.
  return DateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec > 59 ? 59 : tm.tm_sec};
}

void SetNowOverride(std::optional<DateTime> now) { Override() = now; }

bool IsValid(const DateTime& t) {
  // The month test must come before DaysInMonth, which uses the month as an array index.
  return t.year >= 1 && t.year <= 9999 && t.month >= 1 && t.month <= 12 && t.day >= 1 && t.day <= DaysInMonth(t.year, t.month) &&
         t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59 && t.second >= 0 && t.second <= 59;
}

std::string FormatDateTime(const DateTime& t) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", t.month, t.day, t.year, t.hour, t.minute, t.second);
  return buf;
}

std::optional<DateTime> ParseDateTime(std::string_view text) {
  // Positions of "MM/DD/YYYY HH:MM:SS".
  static constexpr std::string_view form = "00/00/0000 00:00:00";
  if (text.size() != form.size()) return std::nullopt;
  for (size_t i = 0; i < form.size(); ++i) {
    bool digit = text[i] >= '0' && text[i] <= '9';
    if (form[i] == '0' ? !digit : text[i] != form[i]) return std::nullopt;
  }
  // Can skip digit checks, as the loop above has proved these positions.
  auto num = [&](size_t at, size_t len) {
    int n = 0;
    for (size_t i = at; i < at + len; ++i) n = n * 10 + (text[i] - '0');
    return n;
  };
  DateTime t{num(6, 4), num(0, 2), num(3, 2), num(11, 2), num(14, 2), num(17, 2)};
  if (!IsValid(t)) return std::nullopt;
  return t;
}

// The long long factor keeps large counts from overflowing int, as 30000 days would.
DateTime AddDays(const DateTime& t, int days) { return AddSeconds(t, days * 86400LL); }

DateTime AddSeconds(const DateTime& t, long long seconds) { return FromSeconds(ToSeconds(t) + seconds); }

// Each day counts as 86400 seconds, so daylight-saving shifts do not show.
long long SecondsBetween(const DateTime& from, const DateTime& to) { return ToSeconds(to) - ToSeconds(from); }

namespace detail {
void ResetDateTime() { Override().reset(); }
}  // namespace detail

}  // namespace vz::platform
