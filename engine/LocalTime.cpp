/*
 * Reads the local date and time, from a replacement clock if one is set and from the system
 * otherwise, and converts dates to day counts. Both ToOleDate and ParseDate rest on DaysFromCivil;
 * PretendDate works by installing a replacement through Override.
 */
#include "engine/LocalTime.h"

#include "engine/PerRun.h"

namespace engine {
namespace {
std::function<std::tm()>& LocalClock() {
    static auto* clock = new PerRun<std::function<std::tm()>>();
    return **clock;
}
// Days from 1 January 1970 of a civil date (proleptic Gregorian).
long DaysFromCivil(int y, unsigned m, unsigned d) {
    // Years are counted from March, so the leap day falls at the end. 1 January 1970 becomes year
    // 1969 of era 4: 584388 + 135080 - 719468 = 0.
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + long(doe) - 719468;
}
}  // namespace

std::tm LocalTime::Now() {
    if (LocalClock()) return LocalClock()();
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return local;
}

double LocalTime::ToOleDate(const std::tm& local) {
    // 30 December 1899 is 25569 days before 1 January 1970.
    long days = DaysFromCivil(local.tm_year + 1900, unsigned(local.tm_mon + 1), unsigned(local.tm_mday)) + 25569;
    // 1 January 1970 at 06:00 gives 25569.25.
    double fraction = (local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec) / 86400.0;
    return double(days) + fraction;
}

double LocalTime::OleDate() { return ToOleDate(Now()); }
std::optional<std::tm> LocalTime::ParseDate(const std::string& text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    // Digits are checked first, so stoi cannot throw on the pieces.
    for (size_t k : {0, 1, 2, 3, 5, 6, 8, 9})
        if (text[k] < '0' || text[k] > '9') return std::nullopt;
    const int y = std::stoi(text.substr(0, 4)), m = std::stoi(text.substr(5, 2)), d = std::stoi(text.substr(8, 2));
    static constexpr int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    // The month is tested before it indexes DAYS. 1900-02-29 is refused, 2000-02-29 accepted.
    if (y < 1900 || m < 1 || m > 12 || d < 1 || d > DAYS[m - 1] + (m == 2 && leap)) return std::nullopt;
    std::tm date{};
    date.tm_year = y - 1900;
    date.tm_mon = m - 1;
    date.tm_mday = d;
    date.tm_hour = 12;
    const long days = DaysFromCivil(y, unsigned(m), unsigned(d));
    date.tm_yday = int(days - DaysFromCivil(y, 1, 1));
    // Adding 11 keeps the sum positive for days before 1970: 1 January 1900 is day -25567,
    // remainder -3, which gives 1, Monday.
    date.tm_wday = int(((days % 7) + 11) % 7);  // 1 January 1970 was a Thursday
    date.tm_isdst = -1;
    return date;
}

void LocalTime::PretendDate(const std::tm& date) {
    Override([date] {
        std::time_t t = std::time(nullptr);
        std::tm now{};
        localtime_r(&t, &now);
        std::tm pretended = date;
        pretended.tm_hour = now.tm_hour;
        pretended.tm_min = now.tm_min;
        pretended.tm_sec = now.tm_sec;
        return pretended;
    });
}

void LocalTime::Override(std::function<std::tm()> clock) { LocalClock() = std::move(clock); }

}  // namespace engine
