#pragma once
// Calendar dates as the wire writes them ("YYYY-MM-DD"), on std::chrono's civil calendar.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tessaly {

using Date = std::chrono::year_month_day;

// Accepts exactly "YYYY-MM-DD" naming a real day (no 2025-02-30); nullopt otherwise.
std::optional<Date> parse_iso_date(std::string_view text);
std::string format_iso_date(Date date);
Date utc_today();
// ISO 8601 UTC with milliseconds, e.g. "2026-12-20T03:14:15.926Z".
std::string format_iso_instant(std::chrono::system_clock::time_point t);
// The same for a stored time stamp in Unix milliseconds; works in milliseconds throughout, so any stored
// value formats without overflowing a nanosecond clock.
std::string format_iso_millis(std::int64_t unix_ms);
std::int64_t unix_millis(std::chrono::system_clock::time_point t);

}  // namespace tessaly
