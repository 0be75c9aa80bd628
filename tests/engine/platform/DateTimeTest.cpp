// Tests of the local date and time: its text form, parsing back, and calendar arithmetic.
#include "engine/platform/DateTime.h"

#include <gtest/gtest.h>

#include <ctime>

#include "engine/platform/Platform.h"

namespace vz::platform {
namespace {

// Pins down the DateTime value type by its text form, its arithmetic, its ordering and the clock
// behind it. Text is MM/DD/YYYY HH:MM:SS with fixed widths; FormatDateTime writes it,
// ParseDateTime reads it back, and any departure from it answers an empty optional. Now reads the
// local clock unless SetNowOverride has frozen it. That override is shared state outside the
// tests, so the clock test resets it before and after use.
TEST(DateTimeTest, TextRoundTripsExactly) {
  const struct {
    DateTime t;
    const char* text;
  } cases[] = {
      {{2026, 12, 23, 7, 5, 1}, "12/23/2026 07:05:01"},    {{2024, 2, 29, 23, 59, 59}, "02/29/2024 23:59:59"},
      {{2000, 2, 29, 0, 0, 0}, "02/29/2000 00:00:00"},     {{1, 1, 1, 0, 0, 0}, "01/01/0001 00:00:00"},
      {{9999, 12, 31, 23, 59, 59}, "12/31/9999 23:59:59"}, {{2027, 1, 1, 12, 0, 0}, "01/01/2027 12:00:00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatDateTime(c.t), c.text);
    std::optional<DateTime> back = ParseDateTime(c.text);
    // Ends the test on an empty answer, because the next line dereferences the optional.
    ASSERT_TRUE(back) << c.text;
    EXPECT_EQ(*back, c.t) << c.text;
  }
}

TEST(DateTimeTest, BadTextsParseToNothing) {
  // Held as std::string because one entry contains a zero byte: its explicit length of 19 keeps
  // the byte, so it has the right length and fails on its last character instead. February 29 is
  // refused for 1900 as well as 2025, since a century year is a leap year only when 400 divides
  // it.
  const std::string bad[] = {
      "",
      "12/23/2026",
      "12/23/2026 07:05",
      "1/2/2026 7:05:01",
      " 12/23/2026 07:05:01",
      "12/23/2026 07:05:01 ",
      "12/23/2026 07:05:01 AM",
      "12-23-2026 07:05:01",
      "12/23/2026T07:05:01",
      "2026/12/23 07:05:01",
      "ab/cd/efgh ij:kl:mn",
      "+2/23/2026 07:05:01",
      "13/01/2026 00:00:00",
      "00/10/2026 00:00:00",
      "12/00/2026 00:00:00",
      "04/31/2026 00:00:00",
      "02/29/2025 00:00:00",
      "02/29/1900 00:00:00",
      "12/23/0000 00:00:00",
      "12/23/2026 24:00:00",
      "12/23/2026 07:60:00",
      "12/23/2026 07:05:60",
      std::string("12/23/2026 07:05:0\0", 19),
      "１2/23/2026 07:05:01",
  };
  for (const std::string& text : bad) EXPECT_FALSE(ParseDateTime(text)) << '"' << text << '"';
}

TEST(DateTimeTest, AddDaysKeepsTheTimeOfDayAcrossMonthsYearsAndLeapDays) {
  // The same step differs by year: one day after February 28 is February 29 in 2024 but March 1 in
  // 2025.
  const struct {
    DateTime from;
    int days;
    DateTime to;
  } cases[] = {
      {{2026, 12, 23, 7, 5, 1}, 1, {2026, 12, 24, 7, 5, 1}}, {{2026, 12, 31, 23, 59, 59}, 1, {2027, 1, 1, 23, 59, 59}},
      {{2024, 2, 28, 10, 0, 0}, 1, {2024, 2, 29, 10, 0, 0}}, {{2025, 2, 28, 10, 0, 0}, 1, {2025, 3, 1, 10, 0, 0}},
      {{2026, 3, 1, 0, 0, 0}, -1, {2026, 2, 28, 0, 0, 0}},   {{2026, 1, 31, 8, 0, 0}, 365, {2027, 1, 31, 8, 0, 0}},
  };
  for (const auto& c : cases) EXPECT_EQ(AddDays(c.from, c.days), c.to) << FormatDateTime(c.from) << " + " << c.days;
  EXPECT_EQ(AddSeconds({2026, 12, 31, 23, 59, 59}, 1), (DateTime{2027, 1, 1, 0, 0, 0}));
  EXPECT_EQ(SecondsBetween({2026, 12, 23, 7, 5, 1}, {2026, 12, 24, 7, 5, 1}), 86400);
  // The result is signed, second argument minus first: from midnight back to 23:59:00 is -60.
  EXPECT_EQ(SecondsBetween({2026, 12, 24, 0, 0, 0}, {2026, 12, 23, 23, 59, 0}), -60);
}

TEST(DateTimeTest, ComparisonsAreChronological) {
  // The time of day alone would order this pair the other way round, so the date has to weigh
  // more.
  const DateTime earlier{2026, 12, 23, 23, 59, 59};
  const DateTime later{2026, 12, 24, 0, 0, 0};
  EXPECT_LT(earlier, later);
  EXPECT_LE(later, later);
  EXPECT_GT((DateTime{2027, 1, 1, 0, 0, 0}), (DateTime{2026, 12, 31, 23, 59, 59}));
  EXPECT_LT((DateTime{2026, 2, 1, 0, 0, 0}), (DateTime{2026, 10, 1, 0, 0, 0}));
}

TEST(DateTimeTest, NowIsLocalTimeUnlessOverridden) {
  ResetForTests();
  // The clock is read on both sides of Now, so a second that ticks over between the calls still
  // leaves now within the two bounds.
  std::time_t before = std::time(nullptr);
  DateTime now = Now();
  std::time_t after = std::time(nullptr);
  EXPECT_TRUE(IsValid(now));
  std::tm lo{}, hi{};
  localtime_r(&before, &lo);
  localtime_r(&after, &hi);
  // A std::tm counts years from 1900 and months from 0, hence the two additions.
  EXPECT_GE(now, (DateTime{lo.tm_year + 1900, lo.tm_mon + 1, lo.tm_mday, lo.tm_hour, lo.tm_min, lo.tm_sec}));
  EXPECT_LE(now, (DateTime{hi.tm_year + 1900, hi.tm_mon + 1, hi.tm_mday, hi.tm_hour, hi.tm_min, hi.tm_sec}));

  // The free-coin cool-down: store now + 1 day as text, later parse it back and compare with now.
  SetNowOverride(DateTime{2026, 12, 23, 7, 5, 1});
  // The stored text is 12/24/2026 07:05:01. One second earlier it still lies ahead of Now; at that
  // very second it counts as reached, because the comparison is <=.
  const std::string stored = FormatDateTime(AddDays(Now(), 1));
  SetNowOverride(DateTime{2026, 12, 24, 7, 5, 0});
  EXPECT_FALSE(*ParseDateTime(stored) <= Now());
  SetNowOverride(DateTime{2026, 12, 24, 7, 5, 1});
  EXPECT_TRUE(*ParseDateTime(stored) <= Now());
  ResetForTests();
  EXPECT_NE(Now(), (DateTime{2026, 12, 24, 7, 5, 1}));
}

}  // namespace
}  // namespace vz::platform
