#pragma once
#include <functional>
#include <string>

// What the skin rules and pages need from the menu and the records, which sit
// above them: the menu's scene fills these in when it builds the skins pages.
// Left empty (in tests of the rules alone) they do nothing and read 0.
struct SkinsMenuLink {
    // Shows the main menu page again if it is visible, so its counters refresh.
    static inline std::function<void()> refreshMainMenu;
    // Leaves the menu for a run: the main menu page shown, the menu root hidden.
    static inline std::function<void()> leaveMenuForRun;
    // The value of a score record ("Best Score", "Highest Hoop Streak", ...).
    static inline std::function<int(const std::string&)> record;

    static int Record(const std::string& name) { return record ? record(name) : 0; }
    static void Clear() {
        refreshMainMenu = nullptr;
        leaveMenuForRun = nullptr;
        record = nullptr;
    }
};
