/*
 * Converts between "yyyy-MM-dd HH:mm:ss" text and whole seconds on the system clock, with no time
 * zone shift either way; text that does not parse gives nullopt, not an exception.
 */
#include "content-host/DateText.h"

#include <cstdio>

namespace vitrina::contenthost {

std::optional<std::chrono::sys_seconds> ParseDateText(std::string_view text) {
  if (text.size() != 19) return std::nullopt;
  const std::string copy(text);
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  char tail = 0;
  // `tail` catches leftovers: "2024-1-1 1:00:00abc" has 19 characters but yields seven fields, so
  // it is refused.
  if (std::sscanf(copy.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &year, &month, &day, &hour, &minute, &second, &tail) != 6) {
    return std::nullopt;
  }
  const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                         std::chrono::day(static_cast<unsigned>(day))};
  // %2d also accepts a sign, hence the tests below zero. date.ok() refuses days such as 2023-02-29
  // before the conversion to sys_days.
  if (!date.ok() || hour > 23 || minute > 59 || second > 59 || hour < 0 || minute < 0 || second < 0) return std::nullopt;
  return std::chrono::sys_days(date) + std::chrono::hours(hour) + std::chrono::minutes(minute) +
         std::chrono::seconds(second);
}

std::string FormatDateText(std::chrono::sys_seconds when) {
  // floor rounds towards the past, so the time of day is not negative before 1970: one second
  // before the epoch gives 1969-12-31 23:59:59.
  const auto day = std::chrono::floor<std::chrono::days>(when);
  const std::chrono::year_month_day date(day);
  const std::chrono::hh_mm_ss time(when - day);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d:%02d", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), static_cast<int>(time.hours().count()),
                static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count()));
  return text;
}

}  // namespace vitrina::contenthost
