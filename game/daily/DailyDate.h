#pragma once
#include <optional>
#include <string>
#include <string_view>

/// A calendar day of the proleptic Gregorian calendar, the key of a daily stage.
class DailyDate {
public:
    DailyDate() = default;
    DailyDate(int year, int month, int day) : y(year), m(month), d(day) {}

    /// "YYYY-MM-DD" with a real month and day (years 1970 to 9999); none otherwise.
    static std::optional<DailyDate> Parse(std::string_view text);
    /// From the day count since 1970-01-01.
    static DailyDate FromDays(long long days);
    /// From 20270131-style numbers; none when it is not a real day.
    static std::optional<DailyDate> FromNumber(int number);
    /// The player's day by the local clock.
    static DailyDate Today();

    std::string ToString() const;
    int ToNumber() const { return y * 10000 + m * 100 + d; }
    /// Days since 1970-01-01.
    long long Days() const;
    DailyDate Plus(long long days) const { return FromDays(Days() + days); }

    int Year() const { return y; }
    int Month() const { return m; }
    int Day() const { return d; }
    bool operator==(const DailyDate&) const = default;

private:
    int y = 1970, m = 1, d = 1;
};
