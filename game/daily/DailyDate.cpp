/*
 * Turns calendar days into text, packed numbers and day counts, and back. Parse and FromNumber vet
 * their input through Valid and return nothing for a day that does not exist, while FromDays and
 * Today build the date directly. Days and FromDays are inverses, which is what Plus relies on.
 */
#include "game/daily/DailyDate.h"

#include <fmt/format.h>

#include <charconv>
#include <ctime>

namespace {
bool IsLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}
int DaysIn(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}
// The month is tested before DaysIn runs, because DaysIn indexes its table with m - 1.
bool Valid(int y, int m, int d) {
    return y >= 1970 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= DaysIn(y, m);
}
}  // namespace

std::optional<DailyDate> DailyDate::Parse(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    auto number = [&](size_t at, size_t len, int& out) {
        // Checked digit by digit first, since from_chars would accept a minus sign or stop early
        // at a stray character.
        for (size_t i = at; i < at + len; ++i)
            if (text[i] < '0' || text[i] > '9') return false;
        return std::from_chars(text.data() + at, text.data() + at + len, out).ec == std::errc{};
    };
    int y = 0, m = 0, d = 0;
    if (!number(0, 4, y) || !number(5, 2, m) || !number(8, 2, d) || !Valid(y, m, d)) return std::nullopt;
    return DailyDate(y, m, d);
}

std::optional<DailyDate> DailyDate::FromNumber(int number) {
    const int y = number / 10000, m = number / 100 % 100, d = number % 100;
    if (!Valid(y, m, d)) return std::nullopt;
    return DailyDate(y, m, d);
}

// Civil-from-days and days-from-civil on a 400-year era, so no time zone or C library is involved.
DailyDate DailyDate::FromDays(long long z) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March here, so the leap day falls at the year's end; January is mp 10 and
    // belongs to the next civil year.
    const long long mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
    return DailyDate(y, m, d);
}

// For 1970-01-01, yy is 1969, era 4, yoe 369 and doy 306, so doe is 135080 and 584388 + 135080 -
// 719468 gives 0.
long long DailyDate::Days() const {
    const long long yy = y - (m <= 2 ? 1 : 0);
    const long long era = (yy >= 0 ? yy : yy - 399) / 400;
    const long long yoe = yy - era * 400;
    const long long doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

DailyDate DailyDate::Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return DailyDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

std::string DailyDate::ToString() const {
    return fmt::format("{:04}-{:02}-{:02}", y, m, d);
}
