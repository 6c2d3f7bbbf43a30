/*
 * Converts between date-time text and seconds since 1970 plus nanoseconds. parse walks the text
 * once, with digits and expect moving a shared position, checks the ranges and subtracts the zone
 * offset to reach UTC. toString adds the offset back before it splits the seconds into date and
 * time. The count of fraction digits and the Z flag serve the writing alone: equality and hash
 * leave them out.
 */
#include "Timestamp.h"

#include <cstdio>
#include <functional>

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years run from March here, so January and February belong to the year before and a leap day
    // comes last.
    y -= m <= 2;
    // Division truncates towards zero, so negative years are shifted to round down: January of
    // year 0 has y = -1, and -400 / 400 gives era -1.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // The -3 wraps in unsigned arithmetic and still lands right: March becomes month 0, February
    // 11. 1 April gives (153 + 2) / 5 + 0 = 31 days after 1 March.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

struct Civil {
    int64_t year;
    unsigned month, day;
};

// The inverse of daysFromCivil, with the same 400-year eras of 146097 days and years that start in
// March.
Civil civilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing: day 1460, a 29 February, gives 1459 / 365 = 3 and
    // stays in year 3.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int64_t>(yoe) + era * 400 + (m <= 2), m, d};
}

bool leap(int64_t y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// `m` must be 1 to 12, as it indexes the table.
unsigned daysInMonth(int64_t y, unsigned m) {
    static const unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && leap(y) ? 29 : days[m - 1];
}

// Reads exactly `n` digits at `pos`.
bool digits(std::string_view s, size_t& pos, int n, int& out) {
    // `pos` moves only on success, while `out` may hold a partial number after a failure.
    if (pos + n > s.size())
        return false;
    out = 0;
    for (int i = 0; i < n; ++i) {
        const char c = s[pos + i];
        if (c < '0' || c > '9')
            return false;
        out = out * 10 + (c - '0');
    }
    pos += n;
    return true;
}

bool expect(std::string_view s, size_t& pos, char c) {
    if (pos >= s.size() || s[pos] != c)
        return false;
    ++pos;
    return true;
}

} // namespace

std::optional<Timestamp> Timestamp::parse(std::string_view s) {
    size_t pos = 0;
    int year, month, day, hour, minute, second;
    if (!digits(s, pos, 4, year) || !expect(s, pos, '-') || !digits(s, pos, 2, month) ||
        !expect(s, pos, '-') || !digits(s, pos, 2, day))
        return std::nullopt;
    if (pos >= s.size() || (s[pos] != 'T' && s[pos] != 't'))
        return std::nullopt;
    ++pos;
    if (!digits(s, pos, 2, hour) || !expect(s, pos, ':') || !digits(s, pos, 2, minute) ||
        !expect(s, pos, ':') || !digits(s, pos, 2, second))
        return std::nullopt;
    // The month is checked first because daysInMonth indexes by it. Second 60 is refused, so a
    // leap second does not parse.
    if (month < 1 || month > 12 || day < 1 || unsigned(day) > daysInMonth(year, unsigned(month)) ||
        hour > 23 || minute > 59 || second > 59)
        return std::nullopt;

    Timestamp t;
    if (pos < s.size() && s[pos] == '.') {
        ++pos;
        int n = 0;
        int32_t nanos = 0;
        while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
            // Nine digits at most fit nanoseconds and an int32_t; a longer fraction fails and is
            // not rounded.
            if (++n > 9)
                return std::nullopt;
            nanos = nanos * 10 + (s[pos++] - '0');
        }
        if (n == 0)
            return std::nullopt;
        // Scales to nanoseconds: ".12" has n = 2 and becomes 120000000.
        for (int i = n; i < 9; ++i)
            nanos *= 10;
        t.m_nanos = nanos;
        t.m_fractionDigits = static_cast<int8_t>(n);
    }

    int offset = 0;
    if (pos < s.size() && (s[pos] == 'Z' || s[pos] == 'z')) {
        ++pos;
    } else if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
        const int sign = s[pos++] == '-' ? -1 : 1;
        int oh, om;
        if (!digits(s, pos, 2, oh) || !expect(s, pos, ':') || !digits(s, pos, 2, om) || oh > 23 || om > 59)
            return std::nullopt;
        offset = sign * (oh * 60 + om);
        // Keeps "+00:00" apart from "Z" when written, though the two compare equal.
        t.m_zulu = false;
    } else {
        return std::nullopt;
    }
    if (pos != s.size())
        return std::nullopt;

    t.m_offsetMinutes = static_cast<int16_t>(offset);
    // Local time minus offset is UTC: 12:34:56-07:00 has offset -420, which adds 25200 seconds and
    // gives 19:34:56Z.
    t.m_epochSeconds = daysFromCivil(year, unsigned(month), unsigned(day)) * 86400 + hour * 3600 +
                       minute * 60 + second - int64_t(offset) * 60;
    return t;
}

std::string Timestamp::toString() const {
    const int64_t local = m_epochSeconds + int64_t(m_offsetMinutes) * 60;
    int64_t days = local / 86400;
    int64_t secs = local % 86400;
    // The remainder is negative before 1970: -1 becomes second 86399 of day -1,
    // 1969-12-31T23:59:59.
    if (secs < 0) {
        secs += 86400;
        --days;
    }
    const Civil c = civilFromDays(days);
    char buf[64];
    int n = std::snprintf(buf, sizeof buf, "%04lld-%02u-%02uT%02d:%02d:%02d", static_cast<long long>(c.year),
                          c.month, c.day, int(secs / 3600), int(secs / 60 % 60), int(secs % 60));
    if (m_fractionDigits > 0) {
        char frac[16];
        // Pads to nine digits, then cuts to the count read: 5000000 with three digits gives
        // "005000000" and so ".005".
        std::snprintf(frac, sizeof frac, "%09d", m_nanos);
        n += std::snprintf(buf + n, sizeof buf - n, ".%.*s", int(m_fractionDigits), frac);
    }
    if (m_zulu) {
        std::snprintf(buf + n, sizeof buf - n, "Z");
    } else {
        const int off = m_offsetMinutes < 0 ? -m_offsetMinutes : m_offsetMinutes;
        std::snprintf(buf + n, sizeof buf - n, "%c%02d:%02d", m_offsetMinutes < 0 ? '-' : '+', off / 60,
                      off % 60);
    }
    return buf;
}

std::size_t Timestamp::hash() const {
    std::size_t h = std::hash<int64_t>{}(m_epochSeconds);
    // The shift leaves the low 16 bits to the offset.
    h ^= std::hash<int64_t>{}((int64_t(m_nanos) << 16) ^ m_offsetMinutes) + 0x9e3779b97f4a7c15ULL + (h << 6) +
         (h >> 2);
    return h;
}
