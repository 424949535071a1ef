/*
 * Converts between text and time points in microseconds. ParseDateTime trims the text, tries the
 * store's fixed shape first and falls back to the wider ISO reader. The Take helpers share one
 * view by reference and cut what they read from its front, so they must be called in the order of
 * the text; none means malformed, while an optional part that is absent gives zero. Formatting
 * rounds down to whole seconds and fills a fixed template, with the date library as the way out
 * for years that do not fit four digits.
 */
#include "platform/store/DateTime.h"

#include <cctype>
#include <cstring>
#include <ctime>

namespace vitrina::store {

namespace {

using std::chrono::hours;
using std::chrono::microseconds;
using std::chrono::minutes;
using std::chrono::seconds;

// The casts to unsigned char are needed because isspace is undefined for negative values, which
// bytes above 127 have where char is signed.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads exactly `count` digits from the front of `text`.
std::optional<int> TakeDigits(std::string_view& text, std::size_t count) {
  // On failure the view is left as it was, since digits are removed only after all of them were
  // read. Callers ask for at most four, so the int cannot overflow.
  if (text.size() < count) return std::nullopt;
  int value = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (!IsDigit(text[i])) return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  text.remove_prefix(count);
  return value;
}

// ".digits": the fraction of a second, cut to microseconds.
std::optional<microseconds> TakeFraction(std::string_view& text) {
  // No point means no fraction, which is valid and zero; a point without a digit after it is an
  // error.
  if (text.empty() || text.front() != '.') return microseconds{0};
  text.remove_prefix(1);
  if (text.empty() || !IsDigit(text.front())) return std::nullopt;
  long long micros = 0;
  int digits = 0;
  while (!text.empty() && IsDigit(text.front())) {
    // Digits past the sixth are still removed but not added, so the zone comes next in the view
    // and the value stays below one second.
    if (digits < 6) {
      micros = micros * 10 + (text.front() - '0');
      ++digits;
    }
    text.remove_prefix(1);
  }
  // Scales a short fraction up to microseconds: ".5" gives 5 with one digit, and five more tens
  // make 500000.
  for (; digits < 6; ++digits) micros *= 10;
  return microseconds{micros};
}

// "", "Z", "+hh:mm", "+hhmm", "+hh" (or "-"): the offset of the text's zone from UTC.
std::optional<minutes> TakeZone(std::string_view& text) {
  if (text.empty()) return minutes{0};
  // The letter must be all that is left: "Zx" fails here and then at the sign test.
  if (text == "Z" || text == "z") {
    text.remove_prefix(1);
    return minutes{0};
  }
  if (text.front() != '+' && text.front() != '-') return std::nullopt;
  const int sign = text.front() == '-' ? -1 : 1;
  text.remove_prefix(1);
  const std::optional<int> hh = TakeDigits(text, 2);
  if (!hh) return std::nullopt;
  int mm = 0;
  if (!text.empty()) {
    // The colon is optional, but once anything follows the hours two minute digits must come:
    // "+05:30" gives 330, "-0330" gives -210 and "+05:" gives none.
    if (text.front() == ':') text.remove_prefix(1);
    const std::optional<int> taken = TakeDigits(text, 2);
    if (!taken) return std::nullopt;
    mm = *taken;
  }
  if (*hh > 23 || mm > 59) return std::nullopt;
  return minutes{sign * (*hh * 60 + mm)};
}

// One or two digits from the front of `text`, as the forms' month, day and time fields allow.
std::optional<int> TakeField(std::string_view& text) {
  if (text.empty() || !IsDigit(text.front())) return std::nullopt;
  // Takes two digits whenever two are there. Of "123" the "3" stays in the view, where the
  // caller's next separator or end test rejects it.
  const std::size_t count = text.size() > 1 && IsDigit(text[1]) ? 2 : 1;
  return TakeDigits(text, count);
}

bool TakeChar(std::string_view& text, char c) {
  if (text.empty() || text.front() != c) return false;
  text.remove_prefix(1);
  return true;
}

// The forms around the store's: "yyyy-M-d", then "T" or " " and "H:m", then ":s" and a fraction,
// then a zone after a time (each field after the year one or two digits). Every field is read
// and range-checked here, so no text reaches a conversion it could overflow.
std::optional<DateTime> ParseIsoForm(std::string_view text) {
  const std::optional<int> y = TakeDigits(text, 4);
  if (!y || !TakeChar(text, '-')) return std::nullopt;
  const std::optional<int> mo = TakeField(text);
  if (!mo || !TakeChar(text, '-')) return std::nullopt;
  const std::optional<int> d = TakeField(text);
  if (!d) return std::nullopt;
  const date::year_month_day day{date::year{*y}, date::month{static_cast<unsigned>(*mo)},
                                 date::day{static_cast<unsigned>(*d)}};
  // Must come before the conversion to sys_days, which gives no meaningful day for a date such as
  // month 13 or February 30.
  if (!day.ok()) return std::nullopt;
  const DateTime midnight{date::sys_days{day}};
  if (text.empty()) return midnight;
  if (!TakeChar(text, 'T') && !TakeChar(text, ' ')) return std::nullopt;
  const std::optional<int> h = TakeField(text);
  if (!h || !TakeChar(text, ':')) return std::nullopt;
  const std::optional<int> m = TakeField(text);
  if (!m) return std::nullopt;
  int sec = 0;
  microseconds fraction{0};
  // A fraction is read only after seconds, so in "9:07.5" the ".5" reaches TakeZone, which rejects
  // it.
  if (TakeChar(text, ':')) {
    const std::optional<int> taken = TakeField(text);
    if (!taken) return std::nullopt;
    sec = *taken;
    const std::optional<microseconds> part = TakeFraction(text);
    if (!part) return std::nullopt;
    fraction = *part;
  }
  const std::optional<minutes> offset = TakeZone(text);
  // Text left after the zone makes the whole value invalid. Second 60 is refused, so leap seconds
  // do not parse.
  if (!offset || !text.empty() || *h > 23 || *m > 59 || sec > 59) return std::nullopt;
  // The offset is subtracted to reach UTC: "2024-03-05T01:00+02:00" becomes 2024-03-04 23:00.
  return midnight + hours{*h} + minutes{*m} + seconds{sec} + fraction - *offset;
}

// The store's own form "yyyy-MM-dd HH:mm:ss", read without streams. None for any other text and
// for a value that does not exist, which the general parser then judges.
std::optional<DateTime> ParseStoreForm(std::string_view text) {
  constexpr std::string_view kShape = "dddd-dd-dd dd:dd:dd";
  // Equal length comes first, so the fixed positions used below all lie inside the text.
  if (text.size() != kShape.size()) return std::nullopt;
  for (std::size_t i = 0; i < kShape.size(); ++i) {
    if (kShape[i] == 'd' ? !IsDigit(text[i]) : text[i] != kShape[i]) return std::nullopt;
  }
  // Does no checks of its own; it relies on the loop above having found a digit at each position
  // it reads.
  const auto number = [&](std::size_t at, std::size_t count) {
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) value = value * 10 + (text[i] - '0');
    return value;
  };
  const date::year_month_day day{date::year{number(0, 4)}, date::month{static_cast<unsigned>(number(5, 2))},
                                 date::day{static_cast<unsigned>(number(8, 2))}};
  const int h = number(11, 2);
  const int m = number(14, 2);
  const int s = number(17, 2);
  if (!day.ok() || h > 23 || m > 59 || s > 59) return std::nullopt;
  return DateTime{date::sys_days{day}} + hours{h} + minutes{m} + seconds{s};
}

// Fills from the right, so short values get leading zeros: 7 in two places is "07". Digits beyond
// `count` would be lost, so callers pass values that fit.
void PutDigits(char* out, unsigned value, int count) {
  for (int i = count - 1; i >= 0; --i) {
    out[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
}

}  // namespace

std::size_t FormatDateTimeTo(DateTime value, char (&out)[19]) {
  // floor goes to the earlier second before 1970 too: half a second before the epoch becomes
  // 1969-12-31 23:59:59. A plain cast would round that towards zero. It also keeps the time of day
  // below from being negative.
  const date::sys_time<seconds> whole = std::chrono::floor<seconds>(value);
  const date::sys_days days = std::chrono::floor<date::days>(whole);
  const date::year_month_day day{days};
  const int year = static_cast<int>(day.year());
  if (year < 0 || year > 9999) return 0;
  const date::hh_mm_ss<seconds> time{whole - days};
  // Lays down the separators and copies exactly 19 characters, without a terminating null; the
  // digits are then written over the zeros.
  std::memcpy(out, "0000-00-00 00:00:00", sizeof out);
  PutDigits(&out[0], static_cast<unsigned>(year), 4);
  PutDigits(&out[5], static_cast<unsigned>(day.month()), 2);
  PutDigits(&out[8], static_cast<unsigned>(day.day()), 2);
  PutDigits(&out[11], static_cast<unsigned>(time.hours().count()), 2);
  PutDigits(&out[14], static_cast<unsigned>(time.minutes().count()), 2);
  PutDigits(&out[17], static_cast<unsigned>(time.seconds().count()), 2);
  return sizeof out;
}

std::string FormatDateTime(DateTime value) {
  char text[19];
  // The buffer has no terminator, so the length must go with it. Zero means the year did not fit.
  if (const std::size_t length = FormatDateTimeTo(value, text); length != 0) return std::string(text, length);
  return date::format("%Y-%m-%d %H:%M:%S", std::chrono::floor<seconds>(value));
}

std::optional<DateTime> ParseDateTime(std::string_view text) {
  text = Trim(text);
  if (text.empty()) return std::nullopt;
  if (std::optional<DateTime> value = ParseStoreForm(text)) return value;
  return ParseIsoForm(text);
}

DateTime LocalNow() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  // tm_gmtoff is the zone's offset in seconds east of UTC at this moment, summer time included: at
  // 12:00 UTC in a zone two hours ahead the result reads 14:00.
  return std::chrono::time_point_cast<std::chrono::microseconds>(now) + std::chrono::seconds(local.tm_gmtoff);
}

}  // namespace vitrina::store
