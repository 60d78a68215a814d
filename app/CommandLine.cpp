/*
 * Turns the program's arguments into Options, or into no result and one message saying what is
 * wrong. The arguments are first read from left to right, where each value is checked on its own.
 * Only then are the combinations checked, so the order in which flags are written does not matter
 * to them. The first error ends the work, and every failing path sets error.message before it
 * returns nothing.
 */
#include "app/CommandLine.h"

#include "app/Script.h"
#include "engine/LocalTime.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>

namespace {

constexpr long MAX_REFRESH_RATE = 1000;  // frames a second; more is a typo
// Accepts the text only if all of it is a decimal number of at least min: "12" passes, "12x" fails
// because reading stops at the x. On failure out keeps its old value.
bool ParseLong(const std::string& text, long min, long& out) {
    // Needed because strtol reads an empty text as 0 and stops at its end, which would look like a
    // valid zero.
    if (text.empty()) return false;
    // strtol sets errno when a number does not fit but never clears it, so an older error would
    // otherwise be taken for an overflow.
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < min) return false;
    out = v;
    return true;
}
}  // namespace

// The parser also takes -h and --validator-rows, which are not listed here; the second is what
// ChallengeValidator hands to its child processes. The text is kept by hand, so a new option or a
// changed default or limit has to be entered here too.
std::string HelpText() {
    return R"(Skyloop: drop the winged ball down through the hoops.

usage: skyloop [options]

  --help               show this help and exit
  --version            show the version and exit
  --headless           run without a window or sound, at a fixed 60 frames a second
  --frames N           stop after N frames (a frame is one 1/60 s step of the game, in a
                       window too, where the picture is drawn at the display's rate)
  --seed S             seed of the random source (same seed and inputs, same run)
  --events             print every game event as one JSON line on stdout
  --script FILE        play the inputs of FILE, one a line in frame order from frame 1:
                       "FRAME tap", "FRAME click PATH" (a widget's object path),
                       "FRAME key Escape|Space", "FRAME video finish|abort",
                       "FRAME type TEXT" (into the text field a click focused),
                       "FRAME drag PATH DX DY" (a finger dragged from the widget's
                       centre by DX, DY pixels: scrolls a list); # starts a comment
                       (examples/ has some)
  --replay FILE        watch a kept run again, in a window or headless, at the size it
                       was played at; the game keeps the last ten runs and the best
                       endless one in the data folder's replays/ (run-N.replay,
                       best.replay). Watching saves nothing and moves no record
  --autopilot          let the game play itself, in a window or headless: it presses
                       PLAY, flaps the ball through the hoops and, after a failure,
                       watches the video for the second chance, then plays again; in a
                       window it plays the very run it plays headless
  --data-dir DIR       keep saves in DIR (default: the user's data folder;
                       headless runs keep nothing unless this is given)
  --language NAME      play in this language (french, german, ...) instead of the system's
  --size WxH           window size in pixels (default 540x960)
  --screenshot FILE    write a PNG of the screen at --at-frame N (default: the last frame)
  --at-frame N         the frame of the screenshot (from 1; not past --frames)
  --frame-times FILE   in a window: at the end, write each drawn frame's time (ms of
                       work, then ms since the frame before), one frame a line
  --refresh-rate HZ    in a window: draw HZ frames a second instead of the display's rate
                       where the swap does not wait for the display (a display that
                       misreports its rate; a look at 120 or 144 Hz on a virtual display)
  --resources DIR      read every resource (texts, levels, pictures, sounds) from DIR
                       (also SKYLOOP_RESOURCES; default: the installed or source copy)
  --no-video           no rewarded videos are available
  --cohort NAME        the A/B cohort the publisher reports for this player
  --date YYYY-MM-DD    the game's clock reads this day (day streaks of the skins)
  --consent-applies    privacy consent applies to this player: the menu offers the consent page
  --analytics-summary  print what the data folder's analytics log holds, and exit
  --challenges FILE    read the levels from FILE instead of the shipped file
  --challenge N        start level N at launch, as its START button does
  --mirror             with --challenge: play it from the mirrored list
  --validate-challenges
                       with --headless: the bot plays every level --tries times in
                       both lists and at a person's skill; prints a table, exits 1
                       when a level cannot be won or the file has a fault
  --tries K            plays per level and mode for --validate-challenges (default 20)
  --jobs N             --validate-challenges plays the levels in N processes at once
                       (default: one per core the program may use)
  --levels LIST        --validate-challenges plays only these levels, e.g. 3,7,12
  --skill S            how well the bot plays, 0 to 1 (default 1: perfectly)
  --debug              development build: start on the launcher page
  --reset              with --debug: wipe every saved setting at start
)";
}

// A flag given twice keeps its last value: "--seed 1 --seed 2" plays with seed 2. Flags must match
// exactly and values stand in the next argument, so "--frames=10" is an unknown option.
std::optional<Options> ParseCommandLine(int argc, char** argv, CommandLineError& error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string flag = argv[i];
        // Takes the next argument as it stands, even one that begins with dashes, and moves i past
        // it so that the loop does not read it as a flag.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error.message = flag + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        // Builds on value above. Both ways to fail have already set the message, so callers only
        // need to return.
        auto number = [&](long min, long& out) {
            std::string text;
            if (!value(text)) return false;
            if (!ParseLong(text, min, out)) {
                error.message = flag + ": " + Excerpt(text) + " is not a whole number of at least " + std::to_string(min);
                return false;
            }
            return true;
        };
        long n = 0;
        if (flag == "--help" || flag == "-h") o.help = true;
        else if (flag == "--version") o.version = true;
        else if (flag == "--headless") o.headless = true;
        else if (flag == "--frames") { if (!number(0, n)) return std::nullopt; o.frames = n; }
        else if (flag == "--seed") { if (!number(0, n)) return std::nullopt; o.seed = uint64_t(n); o.seedGiven = true; }
        else if (flag == "--events") o.events = true;
        else if (flag == "--data-dir") { if (!value(o.dataDir)) return std::nullopt; }
        else if (flag == "--language") { if (!value(o.language)) return std::nullopt; }
        else if (flag == "--debug") o.debug = true;
        else if (flag == "--reset") o.reset = true;
        else if (flag == "--script") { if (!value(o.script)) return std::nullopt; }
        else if (flag == "--replay") { if (!value(o.replay)) return std::nullopt; }
        else if (flag == "--autopilot") o.autopilot = true;
        else if (flag == "--screenshot") { if (!value(o.screenshot)) return std::nullopt; }
        else if (flag == "--at-frame") { if (!number(1, n)) return std::nullopt; o.atFrame = n; }
        else if (flag == "--frame-times") { if (!value(o.frameTimes)) return std::nullopt; }
        else if (flag == "--refresh-rate") {
            if (!number(1, n)) return std::nullopt;
            // Checked while n is still a long, before it is narrowed to int; exactly 1000 is still
            // allowed.
            if (n > MAX_REFRESH_RATE) {
                error.message = "--refresh-rate: " + std::to_string(n) + " is more than " +
                                std::to_string(MAX_REFRESH_RATE) + " frames a second";
                return std::nullopt;
            }
            o.refreshRate = int(n);
        }
        else if (flag == "--resources") { if (!value(o.resources)) return std::nullopt; }
        else if (flag == "--no-video") o.noVideo = true;
        else if (flag == "--cohort") { if (!value(o.cohort)) return std::nullopt; }
        else if (flag == "--date") {
            if (!value(o.date)) return std::nullopt;
            // The parse serves only as a check here; the option keeps the date as text.
            if (!engine::LocalTime::ParseDate(o.date)) {
                error.message = "--date: " + Excerpt(o.date) + " is not a date written YYYY-MM-DD";
                return std::nullopt;
            }
        }
        else if (flag == "--consent-applies") o.consentApplies = true;
        else if (flag == "--analytics-summary") o.analyticsSummary = true;
        else if (flag == "--challenges") { if (!value(o.challengesFile)) return std::nullopt; }
        else if (flag == "--challenge") { if (!number(1, n)) return std::nullopt; o.challenge = int(n); }
        else if (flag == "--mirror") o.mirror = true;
        else if (flag == "--validate-challenges") o.validateChallenges = true;
        else if (flag == "--tries") { if (!number(1, n)) return std::nullopt; o.tries = int(n); }
        else if (flag == "--jobs") { if (!number(1, n)) return std::nullopt; o.jobs = int(n); }
        else if (flag == "--validator-rows") o.validatorRows = true;
        else if (flag == "--levels") {
            std::string text;
            if (!value(text)) return std::nullopt;
            // A second --levels replaces the first list instead of adding to it.
            o.levels.clear();
            size_t start = 0;
            for (;;) {
                size_t comma = text.find(',', start);
                long level = 0;
                // Without a further comma, comma is npos and the length is so large that substr
                // takes all the rest. For "3,7" the first round reads "3" and moves start to 2,
                // and the second reads "7" and leaves the loop. An empty item, as in "3,,7" or
                // after a trailing comma, is refused by ParseLong.
                if (!ParseLong(text.substr(start, comma - start), 1, level)) {
                    error.message = "--levels: " + Excerpt(text) + " is not a list of level numbers such as 3,7,12";
                    return std::nullopt;
                }
                o.levels.push_back(int(level));
                if (comma == std::string::npos) break;
                start = comma + 1;
            }
        }
        else if (flag == "--skill") {
            std::string text;
            if (!value(text)) return std::nullopt;
            char* end = nullptr;
            float v = std::strtof(text.c_str(), &end);
            // The range is written as a negated test so that "nan", which strtof accepts, is
            // refused as well: every comparison with it is false. The empty text needs its own
            // test, as strtof would read it as 0.
            if (text.empty() || *end != '\0' || !(v >= 0 && v <= 1)) {
                error.message = "--skill: \"" + text + "\" is not a number from 0 to 1";
                return std::nullopt;
            }
            o.skill = v;
        }
        else if (flag == "--size") {
            std::string text;
            if (!value(text)) return std::nullopt;
            size_t x = text.find('x');
            long w = 0, h = 0;
            // The test for a missing x comes first, since the two halves can be cut only around
            // one that was found. "540x960" gives 540 and 960; ParseLong holds the lower limit of
            // 64, and the upper one is tested before the values become int.
            if (x == std::string::npos || !ParseLong(text.substr(0, x), 64, w) || !ParseLong(text.substr(x + 1), 64, h) ||
                w > 16384 || h > 16384) {
                error.message = "--size: " + Excerpt(text) + " is not WIDTHxHEIGHT (64 to 16384 pixels each)";
                return std::nullopt;
            }
            o.width = int(w);
            o.height = int(h);
        } else {
            // A bare word ends up here too: no argument is taken without a flag before it.
            error.message = "unknown option " + Excerpt(flag) + " (see --help)";
            return std::nullopt;
        }
    }
    // From here on the options are checked against each other, which has to wait until all are
    // read: "--reset --debug" is as good as "--debug --reset".
    if (o.reset && !o.debug) {
        error.message = "--reset only works in a development build: add --debug";
        return std::nullopt;
    }
    // A negative atFrame means that the option was not given; the option itself takes only 1 and
    // up.
    if (o.atFrame >= 0 && o.screenshot.empty()) {
        error.message = "--at-frame is the frame of a screenshot: add --screenshot FILE";
        return std::nullopt;
    }
    if (!o.replay.empty()) {
        // The replay holds the inputs, the level and the size itself.
        const char* other = !o.script.empty() ? "--script" : o.autopilot ? "--autopilot" : o.challenge ? "--challenge"
                            : o.validateChallenges ? "--validate-challenges" : o.seedGiven ? "--seed" : nullptr;
        // Only the first clash in the order above is named, even if there are several. The seed
        // needs its own seedGiven mark because 0 is a seed a user may ask for.
        if (other) {
            error.message = std::string("--replay plays the run as it was recorded: it does not go with ") + other;
            return std::nullopt;
        }
    }
    // Since --challenge takes only 1 and up, 0 can stand for "not given". The same holds for jobs
    // below.
    if (o.mirror && o.challenge == 0) {
        error.message = "--mirror needs --challenge N";
        return std::nullopt;
    }
    if ((o.jobs || !o.levels.empty() || o.validatorRows) && !o.validateChallenges) {
        error.message = "--jobs and --levels go with --validate-challenges";
        return std::nullopt;
    }
    if (!o.frameTimes.empty() && o.headless) {
        error.message = "--frame-times times the frames a window draws: leave out --headless";
        return std::nullopt;
    }
    if (o.refreshRate && o.headless) {
        error.message = "--refresh-rate paces the frames a window draws: leave out --headless";
        return std::nullopt;
    }
    if (o.validateChallenges && !o.headless) {
        error.message = "--validate-challenges needs --headless";
        return std::nullopt;
    }
    // Asking for the last frame itself is fine: --at-frame 200 with --frames 200 passes, while 201
    // is refused here rather than ending a run without its picture.
    if (o.atFrame >= 0 && o.frames && o.atFrame > *o.frames) {
        error.message = "--at-frame " + std::to_string(o.atFrame) + " is past the last frame (--frames " +
                        std::to_string(*o.frames) + "): no screenshot could be taken";
        return std::nullopt;
    }
    // Without either number a window has no frame known in advance to be its last, so there would
    // be no set moment for the picture.
    if (!o.screenshot.empty() && !o.headless && o.atFrame < 0 && !o.frames) {
        error.message = "--screenshot in a window needs --at-frame N or --frames N: a window runs until it is closed";
        return std::nullopt;
    }
    // --frames 0 is valid by itself and clashes only with a screenshot. With --at-frame given as
    // well, the check for a frame past the end has already refused it, so this one catches a
    // screenshot left to the default frame.
    if (!o.screenshot.empty() && o.frames && *o.frames == 0) {
        error.message = "--frames 0 draws nothing: no screenshot could be taken";
        return std::nullopt;
    }
    // --language is checked against the language file when the game starts.
    return o;
}
