#pragma once
#include <ctime>
#include <functional>

namespace engine {

// Local date and time of the device; tests replace the clock.
class LocalTime {
public:
    static std::tm Now();
    // Days since 30 December 1899, with the time of day as the fraction.
    static double OleDate();
    static void Override(std::function<std::tm()> clock);  // nullptr: the real clock
    static double ToOleDate(const std::tm& local);
};

}  // namespace engine
