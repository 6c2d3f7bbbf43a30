#pragma once
// An ISO 8601 date-time as the engine writes it: "2024-10-31T13:46:05.921571876Z",
// "0001-01-01T00:00:00Z", "2023-05-10T12:34:56.123456789-07:00". Nanoseconds and the zone
// offset are kept, and the number of fraction digits, so that writing gives back the same text.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class Timestamp {
public:
    // nullopt when `text` is not a complete, valid date-time of that form.
    static std::optional<Timestamp> parse(std::string_view text);
    std::string toString() const;

    // Seconds since 1970-01-01T00:00:00Z (negative before), and the fraction of the second.
    int64_t epochSeconds() const { return m_epochSeconds; }
    int32_t nanoseconds() const { return m_nanos; }
    int32_t offsetMinutes() const { return m_offsetMinutes; }

    // The same instant written with the same offset; the written precision does not count.
    bool operator==(const Timestamp& o) const {
        return m_epochSeconds == o.m_epochSeconds && m_nanos == o.m_nanos &&
               m_offsetMinutes == o.m_offsetMinutes;
    }
    std::size_t hash() const;

private:
    int64_t m_epochSeconds = 0;
    int32_t m_nanos = 0;
    int16_t m_offsetMinutes = 0;
    int8_t m_fractionDigits = 0;
    bool m_zulu = true;
};
