#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include <date/date.h>

namespace vitrina::store {

// A date and time with no zone, to the microsecond. Stored as text in the form
// "yyyy-MM-dd HH:mm:ss", so a value read back from the store is cut to whole seconds.
using DateTime = date::sys_time<std::chrono::microseconds>;

// Year 1, January 1, midnight: the value that stands for "no date".
constexpr DateTime MinDateTime() { return DateTime{date::sys_days{date::year{1} / date::January / 1}}; }

// The store's text form "yyyy-MM-dd HH:mm:ss": four-digit year, 24-hour clock, whole seconds
// (the fraction is dropped, towards the earlier second) and no zone. Years 0 to 9999 are written
// without streams; others go through the date library.
std::string FormatDateTime(DateTime value);
// FormatDateTime into `out` without allocating, for years 0 to 9999: returns the text's length
// (always 19), or 0 for another year, leaving `out` unspecified.
std::size_t FormatDateTimeTo(DateTime value, char (&out)[19]);

// The general date-time parser. Accepts the store's form and the ISO forms around it:
//   "2024-03-05 14:07:09", "2024-03-05T14:07:09", the same without seconds, a date alone
//   ("2024-03-05", midnight), a fraction of a second after the seconds (digits past the sixth are
//   cut), and after a time a zone "Z", "+hh:mm", "+hhmm" or "+hh" (or "-"), by which the value is
//   moved to UTC; the fields after the year may have one digit ("2024-3-5 9:07"). Surrounding
//   white space is ignored. Returns none for anything else, including dates that do not exist
//   (February 30), fields out of range and trailing text. Every form is read by checked code of
//   our own, never by the date library's parsing: any text at all is safe to give it.
std::optional<DateTime> ParseDateTime(std::string_view text);

// The local wall-clock time now, as a stored date counts it (the zone's offset added, no zone kept).
DateTime LocalNow();

}  // namespace vitrina::store
