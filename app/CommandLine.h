#pragma once
#include <optional>
#include <string>
#include <vector>

// What the player or a script asked for on the command line.
struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    std::optional<long> frames;
    uint64_t seed = 0;
    bool seedGiven = false;
    bool events = false;
    std::string dataDir;
    std::string language;
    bool debug = false;
    bool reset = false;
    std::string script;
    std::string replay;           // a kept run to watch
    bool autopilot = false;
    std::string screenshot;
    long atFrame = -1;
    std::string frameTimes;  // a window's drawn frames, timed, written here at the end
    int refreshRate = 0;     // a window draws this many frames a second; 0: the display's rate
    int width = 540;
    int height = 960;
    bool noVideo = false;
    std::string cohort;
    std::string date;  // YYYY-MM-DD: the game's clock reads this day
    bool consentApplies = false;
    bool analyticsSummary = false;
    std::string resources;  // the folder every resource is read from
    std::string challengesFile;   // the level file instead of the shipped one
    int challenge = 0;            // a level to start at launch, or 0
    bool mirror = false;          // ... from the mirrored list
    bool validateChallenges = false;
    int tries = 20;
    int jobs = 0;                 // validator processes at once; 0: one per core
    std::vector<int> levels;      // validate only these levels (all when empty)
    bool validatorRows = false;   // print raw result rows for a parent validator
    float skill = 1;              // the bot: 1 plays perfectly, lower plays as a person does
};

struct CommandLineError {
    std::string message;  // one line, names the flag or value
};

// Returns the options, or the error to print (the program exits with 2).
std::optional<Options> ParseCommandLine(int argc, char** argv, CommandLineError& error);
std::string HelpText();
