#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace vitrina::contenthost {

// Dates as the content API writes them: "yyyy-MM-dd HH:mm:ss", UTC.
std::optional<std::chrono::sys_seconds> ParseDateText(std::string_view text);
std::string FormatDateText(std::chrono::sys_seconds when);

}  // namespace vitrina::contenthost
