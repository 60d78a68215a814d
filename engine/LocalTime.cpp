#include "engine/LocalTime.h"

#include "engine/Runtime.h"

namespace engine {
namespace {
std::function<std::tm()>& LocalClock() {
    static std::function<std::tm()>* c = [] {
        auto* f = new std::function<std::tm()>();
        Runtime::OnShutdown([f] { *f = nullptr; });
        return f;
    }();
    return *c;
}
// Days from 1 January 1970 of a civil date (proleptic Gregorian).
long DaysFromCivil(int y, unsigned m, unsigned d) {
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
    double fraction = (local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec) / 86400.0;
    return double(days) + fraction;
}

double LocalTime::OleDate() { return ToOleDate(Now()); }
void LocalTime::Override(std::function<std::tm()> clock) { LocalClock() = std::move(clock); }

}  // namespace engine
