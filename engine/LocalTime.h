#pragma once
#include <ctime>
#include <functional>
#include <optional>
#include <string>

namespace engine {

// Local date and time of the device; tests replace the clock.
class LocalTime {
public:
    static std::tm Now();
    // Days since 30 December 1899, with the time of day as the fraction.
    static double OleDate();
    static void Override(std::function<std::tm()> clock);  // nullptr: the real clock
    static double ToOleDate(const std::tm& local);
    // "YYYY-MM-DD" as a calendar date (day of the week and of the year filled
    // in, noon), or none when it is not a real date.
    static std::optional<std::tm> ParseDate(const std::string& text);
    // From now on the clock reads this date, with the real time of day.
    static void PretendDate(const std::tm& date);
};

}  // namespace engine
