/*
 * Pins down the text form of a DateTime in both directions: what FormatDateTime writes, and which
 * texts ParseDateTime reads or answers with nullopt. Tables written by hand cover the accepted
 * spellings and the malformed ones, with most expected values built by date arithmetic rather than
 * by the parser. The last test compares the formatter with the date library on 20000 random
 * instants and parses the texts of the usual length back. The tests share no state, and the
 * generator's fixed seed lets a failure be repeated.
 */
#include "platform/store/DateTime.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

namespace vitrina::store {
namespace {

using namespace date;
using std::chrono::hours;
using std::chrono::microseconds;
using std::chrono::milliseconds;
using std::chrono::minutes;
using std::chrono::seconds;

// Adds the parts to midnight as plain durations without checking their ranges, so hours{25} would
// give 01:00 on the next day instead of an error.
DateTime At(year_month_day day, hours h, minutes m, seconds s, microseconds us = microseconds{0}) {
  return DateTime{sys_days{day}} + h + m + s + us;
}

TEST(DateTimeTest, FormatWritesWholeSecondsWithoutZone) {
  // One microsecond short of 14:07:10, so a formatter that rounded would be caught.
  const DateTime value = At(2024_y / March / 5, hours{14}, minutes{7}, seconds{9}, microseconds{999999});
  EXPECT_EQ(FormatDateTime(value), "2024-03-05 14:07:09");
  // Before 1970 the fraction is dropped towards the earlier second as well.
  EXPECT_EQ(FormatDateTime(DateTime{sys_days{1970_y / January / 1}} - microseconds{500000}), "1969-12-31 23:59:59");
}

TEST(DateTimeTest, TheMinimumValueRoundTripsThroughItsTextForm) {
  EXPECT_EQ(FormatDateTime(MinDateTime()), "0001-01-01 00:00:00");
  EXPECT_EQ(ParseDateTime(FormatDateTime(MinDateTime())), MinDateTime());
  // Ties the constant to the calendar without going through the formatter or the parser.
  EXPECT_EQ(MinDateTime(), DateTime{sys_days{year{1} / January / 1}});
}

TEST(DateTimeTest, ParserAcceptsTheStoreFormAndTheIsoFormsAroundIt) {
  const DateTime base = At(2024_y / March / 5, hours{14}, minutes{7}, seconds{9});
  struct Case {
    std::string text;
    std::optional<DateTime> expected;
  };
  // An offset is taken off to reach the stored time: 16:07:09+02:00 and 11:07:09-03 are both
  // 14:07:09. Fraction digits past the sixth are dropped, not rounded, so .1234567 gives 123456
  // microseconds. Missing seconds count as zero, and a missing time as midnight. Month, day, hour
  // and minute may have one digit, but an offset's hour may not, and a zone needs a time before
  // it.
  const std::vector<Case> cases = {
      {"2024-03-05 14:07:09", base},
      {"2024-03-05T14:07:09", base},
      {"  2024-03-05 14:07:09\n", base},
      {"2024-03-05 14:07:09.25", base + milliseconds{250}},
      {"2024-03-05T14:07:09.1234567", base + microseconds{123456}},
      {"2024-03-05T14:07:09Z", base},
      {"2024-03-05T16:07:09+02:00", base},
      {"2024-03-05T16:07:09.5+0200", base + milliseconds{500}},
      {"2024-03-05T11:07:09-03", base},
      {"2024-03-05 14:07", base - seconds{9}},
      {"2024-03-05", DateTime{sys_days{2024_y / March / 5}}},
      {"0001-01-01 00:00:00", MinDateTime()},
      {"2024-02-29 23:59:59", At(2024_y / February / 29, hours{23}, minutes{59}, seconds{59})},
      {"2024-3-05 14:07:09", base},
      {"2024-3-5 14:7:9", base},
      {"2024-03-05 9:07", base - hours{5} - seconds{9}},
      {"2024-03-05T14:07:09.000001Z", base + microseconds{1}},
      {"2023-02-29 00:00:00", std::nullopt},
      {"2024-03-05 14:60:00", std::nullopt},
      {"2024-03-05 14:07:60", std::nullopt},
      {"2024-13-05 14:07:09", std::nullopt},
      {"2024-03-05 14:07:0x", std::nullopt},
      {"", std::nullopt},
      {"not a date", std::nullopt},
      {"2024-02-30 10:00:00", std::nullopt},
      {"2024-03-05 25:00:00", std::nullopt},
      {"2024-03-05 14:07:09 trailing", std::nullopt},
      {"2024-03-05 14:07:09.", std::nullopt},
      {"2024-03-05T14:07:09+2", std::nullopt},
      {"2024-03-05Z", std::nullopt},
      {"05/03/2024 14:07:09", std::nullopt},
  };
  for (const Case& c : cases) {
    // Comparing optionals checks both outcomes at once, since nullopt equals no date.
    EXPECT_EQ(ParseDateTime(c.text), c.expected) << "text: \"" << c.text << "\"";
  }
}

// Outside text of every malformed kind is no date, and none reaches a conversion that could go
// wrong: letters inside the time, fields out of range or of the wrong size, signs, huge numbers,
// floating-point words, control characters, empty. The table also runs under clang's
// -fsanitize=float-cast-overflow (scripts/clang-date-check).
TEST(DateTimeTest, MalformedTextIsNoDate) {
  // Many entries are one step away from an accepted text: hour 24, a second space, a lower-case t,
  // a three-digit month. The entry with a NUL needs its explicit length of 20, because without it
  // the string would end at the NUL and leave 2024-03-01, a valid date.
  const std::vector<std::string> malformed = {
      "2024-03-01 10D00:00", "2024-03-01 10:00:0D", "2024-03-01 10:00:D", "2024-03-01 10:0D:00",
      "2024-03-01 1D:00:00", "2024-03-01T10:00:D", "2024-03-01 10:00:.", "2024-03-01 10:00:.5",
      "2024-03-01 10:00:nan", "2024-03-01 10:00:inf", "2024-03-01 10:00:1e999", "2024-03-01 10:00:-1",
      "2024-03-01 10:00:+1", "2024-03-01 10:00:", "2024-03-01 10:", "2024-03-01 10", "2024-03-01 :00:00",
      "2024-03-01 10:00:00:00", "2024-03-01 100:00:00", "2024-03-01 10:000:00", "2024-03-01 10:00:000",
      "2024-03-01 24:00:00", "2024-03-01 -1:00:00", "2024-03-01  10:00:00", "2024-03-01t10:00:00",
      "2024-03-01 10:00:00+24:00", "2024-03-01 10:00:00+05:60", "2024-03-01 10:00:00+0", "2024-03-01 10:00:00+",
      "2024-03-01 10:00:00ZZ", "2024-03-01 10:00.5", "2024-03-01.5", "2024-00-01", "2024-03-00", "2024-03-32",
      "2024-003-01", "2024-03-001", "2024--03-01", "2024-03-", "2024-03", "2024", "20240301", "+2024-03-01",
      "-2024-03-01", "02024-03-01", "99999999999999999999-01-01 00:00:00", "2024-99999999999999999999-01",
      "2024-03-01 99999999999999999999:00:00", "nan", "inf", "-inf", "1e308", "0x1p1024", "NaN-NaN-NaN",
      "2024-03-01 10:00:00\n2024", std::string("2024-03-01\0 10:00:00", 20), "\t", " ", "",
      "２０２４-03-01", "2024-03-01 10:00:00 UTC",
  };
  for (const std::string& text : malformed) {
    EXPECT_EQ(ParseDateTime(text), std::nullopt) << "text: \"" << text << "\"";
  }
}

TEST(DateTimeTest, TheStoreFormAgreesWithTheDateLibraryOverTheWholeCalendar) {
  std::mt19937_64 random(20240305);
  // The range runs past both ends of the four-digit years, so signs and fifth digits are compared
  // with the library's output too.
  const long long first = (sys_days{year{-3} / January / 1}).time_since_epoch().count();
  const long long last = (sys_days{year{10003} / December / 31}).time_since_epoch().count();
  std::uniform_int_distribution<long long> day(first, last);
  // The upper bound is the last microsecond of a day, so the sum stays on the drawn day.
  std::uniform_int_distribution<long long> micros(0, 86'400'000'000LL - 1);
  for (int i = 0; i < 20000; ++i) {
    const DateTime value = DateTime{sys_days{date::days{day(random)}}} + microseconds{micros(random)};
    // Rounds down before 1970 as well, where a plain duration cast would round towards zero. The
    // library must be given whole seconds, because its %S prints the fraction of a finer time.
    const sys_time<seconds> whole = std::chrono::floor<seconds>(value);
    const std::string text = date::format("%Y-%m-%d %H:%M:%S", whole);
    ASSERT_EQ(FormatDateTime(value), text);
    // Years 0000 to 9999 give 19 characters. A minus sign or a fifth digit makes 20, and those
    // texts are not parsed back.
    if (text.size() == 19) {
      // The text has lost the fraction, so the parser can only return the whole second.
      ASSERT_EQ(ParseDateTime(text), DateTime{whole}) << text;
    }
  }
}

}  // namespace
}  // namespace vitrina::store
