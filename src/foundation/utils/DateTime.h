#pragma once
// Instants in UTC with microsecond steps, as records and the local store keep them. The zero date
// 0001-01-01 00:00:00 stands for "unknown" (a failed server time, a login never stored).

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

using DateTime = std::chrono::sys_time<std::chrono::microseconds>;

namespace datetime {

/// 0001-01-01 00:00:00 UTC.
constexpr DateTime MIN_DATE{std::chrono::sys_days{std::chrono::year{1} / 1 / 1}};

inline bool IsZero(DateTime t) { return t <= MIN_DATE; }
/// The device's UTC now (the engine's wall clock).
DateTime Now();
/// ISO 8601 in UTC: 2026-12-29T01:19:47.123456Z (fraction only when there is one).
std::string ToText(DateTime t);
/// ISO 8601 with "T" or a blank between date and time, optional fraction, and "Z" or an offset;
/// a text without a zone is taken as the device's local time when `localWithoutZone`, else as UTC.
std::optional<DateTime> Parse(std::string_view text, bool localWithoutZone = false);

} // namespace datetime
