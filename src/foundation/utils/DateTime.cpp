/*
 * Converts between UTC moments with microsecond precision and ISO 8601 style text. ToText writes a
 * moment in UTC with a closing Z. Parse walks a Cursor over the trimmed text, reading the date,
 * then an optional time and fraction, then an optional zone, and gives no value as soon as a part
 * doesn't fit.
 */
#include "foundation/utils/DateTime.h"

#include "engine/core/Clock.h"

#include <cctype>
#include <ctime>
#include <fmt/format.h>

namespace datetime {

using namespace std::chrono;

DateTime Now() { return time_point_cast<microseconds>(Clock::UtcNow()); }

std::string ToText(DateTime t) {
    // Flooring, unlike truncation, keeps the rest of the day non-negative for moments before 1970.
    sys_days day = floor<days>(t);
    year_month_day ymd{day};
    auto rest = t - day;
    hh_mm_ss<microseconds> hms{duration_cast<microseconds>(rest)};
    std::string out =
        fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", int(ymd.year()), unsigned(ymd.month()), unsigned(ymd.day()),
                    hms.hours().count(), hms.minutes().count(), hms.seconds().count());
    if (auto us = hms.subseconds().count()) {
        // Padding to six digits keeps the leading zeros: 1500 microseconds become "001500" and end
        // as ".0015". Whole seconds get no fraction.
        std::string frac = fmt::format("{:06}", us);
        while (!frac.empty() && frac.back() == '0') frac.pop_back();
        out += "." + frac;
    }
    return out + "Z";
}

namespace {

struct Cursor {
    std::string_view s;
    size_t i = 0;
    // Needs exactly this many digits. On failure the cursor stays after the digits already read,
    // so callers give up rather than try another form.
    bool Digits(int count, int& out) {
        out = 0;
        for (int k = 0; k < count; ++k) {
            if (i >= s.size() || !std::isdigit(static_cast<unsigned char>(s[i]))) return false;
            out = out * 10 + (s[i++] - '0');
        }
        return true;
    }
    // Moves on only when the character matches, which lets callers test for optional parts.
    bool Char(char c) {
        if (i < s.size() && s[i] == c) {
            ++i;
            return true;
        }
        return false;
    }
    bool AtEnd() const { return i >= s.size(); }
};

} // namespace

std::optional<DateTime> Parse(std::string_view text, bool localWithoutZone) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    Cursor c{text};
    int y, mo, d, h = 0, mi = 0, se = 0;
    if (!c.Digits(4, y) || !c.Char('-') || !c.Digits(2, mo) || !c.Char('-') || !c.Digits(2, d)) return std::nullopt;
    year_month_day ymd{year{y}, month{unsigned(mo)}, day{unsigned(d)}};
    // Refuses days the calendar doesn't have, such as 2023-02-30.
    if (!ymd.ok()) return std::nullopt;
    long long micros = 0;
    if (!c.AtEnd()) {
        if (!c.Char('T') && !c.Char(' ')) return std::nullopt;
        if (!c.Digits(2, h) || !c.Char(':') || !c.Digits(2, mi)) return std::nullopt;
        if (c.Char(':') && !c.Digits(2, se)) return std::nullopt;
        // Second 60 is let through for leap seconds; the sum below carries it into the next
        // minute.
        if (h > 23 || mi > 59 || se > 60) return std::nullopt;
        if (c.Char('.') || c.Char(',')) {
            int digits = 0;
            while (!c.AtEnd() && std::isdigit(static_cast<unsigned char>(c.s[c.i]))) {
                // Digits after the sixth are read but dropped, so ".1234567" gives 123456. Shorter
                // fractions are scaled up below: ".5" gives 500000.
                if (digits < 6) micros = micros * 10 + (c.s[c.i] - '0');
                ++digits;
                ++c.i;
            }
            if (digits == 0) return std::nullopt;
            for (int k = digits; k < 6; ++k) micros *= 10;
        }
    }
    DateTime t = sys_days{ymd} + hours{h} + minutes{mi} + seconds{se} + microseconds{micros};
    if (c.AtEnd()) {
        if (!localWithoutZone) return t;
        // The device's local time: the offset that the C library knows for that moment.
        std::time_t probe = system_clock::to_time_t(time_point_cast<system_clock::duration>(t));
        std::tm local{};
        localtime_r(&probe, &local);
        // The clock reading was treated as UTC, so the offset comes off: 12:00 at two hours east
        // becomes 10:00 UTC.
        return t - seconds{local.tm_gmtoff};
    }
    if (c.Char('Z') || c.Char('z')) return c.AtEnd() ? std::optional<DateTime>(t) : std::nullopt;
    bool negative = false;
    if (c.Char('-')) negative = true;
    else if (!c.Char('+')) return std::nullopt;
    int oh, om = 0;
    if (!c.Digits(2, oh)) return std::nullopt;
    // The colon is optional, as are the minutes: "+02", "+0200" and "+02:00" mean the same.
    c.Char(':');
    if (!c.AtEnd() && !c.Digits(2, om)) return std::nullopt;
    if (!c.AtEnd()) return std::nullopt;
    auto offset = hours{oh} + minutes{om};
    // Zones east of UTC are ahead of it, so 12:00+02:00 is 10:00 UTC and 12:00-02:00 is 14:00 UTC.
    return negative ? t + offset : t - offset;
}

} // namespace datetime
