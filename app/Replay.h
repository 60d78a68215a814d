#pragma once
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Input.h"

// One finished run, kept so it can be watched again: what it started from
// and every input it was played with, by fixed-step frame. The file is text,
// line by line:
//
//   skyloop replay 1                 the format and its version
//   game 0.9.0                       the game that played it
//   content 5f0e...                  fingerprint of the levels and difficulty played
//   view 540x960                     the view size the run was played at
//   seed 1234                        the run's own random seed
//   run endless | run challenge 7 [mirror]
//   look normal wingWhite hoopRedBack OrangeFever    the skins worn
//   records 12 3                     best score and hoop streak before the run
//   video on [finish|abort] | video off              rewarded videos, and an outcome decided ahead
//   clock FRAME TIME UNSCALED FIXED ACCUMULATOR      the clock before the run's first frame (hex floats)
//   result 42 17 1234                score, hoops passed, frames from start to the menu
//   inputs                           then one line per input, frames counted on from the last:
//     +N t                           a tap without a place (a script's, Space's), down and up
//     +N D ID | +N U ID              the down or up of a tap without a place
//     +N d X Y ID | +N u X Y ID      a press or release at window pixels X, Y
//     +N c X Y ID                    a press and release there in one frame (a click)
//     +N m X Y ID                    a pointer held down moved to X, Y
//     +N w X Y NOTCHES               the mouse wheel turned over X, Y
//     +N k NAME                      a key (Escape)
//     +N f 0|1                       the window lost or gained the focus
//     +N v 0|1                       the video on screen (or the next) is closed or watched
//   end COUNT CHECK                  the input count and a checksum of every byte above
//
// The first input frame counts from the run's first frame (the one that
// started it). A file that is cut short, damaged, of another format or of
// another game is refused with one line saying which.
struct ReplayError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Replay {
    static constexpr int FORMAT = 1;
    static constexpr size_t MAX_BYTES = 8u << 20;

    struct Input {
        enum class Kind { Pointer, Key, Focus, Video, Wheel };
        long frame = 0;  // from the run's first frame: 1 is the frame after it
        Kind kind = Kind::Pointer;
        engine::PointerInput pointer{};
        engine::WheelInput wheel{};
        std::string key;
        bool flag = false;  // focus gained / video watched
        bool operator==(const Input& o) const;
    };
    struct Clock {
        uint64_t frame = 0;  // frames before the run's first
        double time = 0, unscaledTime = 0, fixedTime = 0, physicsAccumulator = 0;
        bool operator==(const Clock&) const = default;
    };

    std::string game;        // the version that played it
    std::string content;     // see ContentFingerprint
    int width = 0, height = 0;
    uint64_t seed = 0;
    int challenge = 0;       // 0: an endless run
    bool mirror = false;
    std::vector<std::string> look;  // ball, wing, hoop, fever skins
    int bestScore = 0, bestHoopStreak = 0;
    bool videoAvailable = true;
    std::optional<bool> videoDecided;
    Clock clock;
    int score = 0, hoops = 0;
    long frames = 0;         // from the run's first frame to the one back on the menu
    std::vector<Input> inputs;

    std::string Write() const;
    // Throws ReplayError naming `source`.
    static Replay Parse(const std::string& text, const std::string& source);
    // Reads a regular file up to MAX_BYTES; throws ReplayError.
    static Replay Load(const std::string& path);
    // The game version, or content, the replay needs that this program does
    // not have: empty when it can play it.
    std::string Mismatch(const std::string& version, const std::string& contentHere) const;

    bool operator==(const Replay& o) const;
};

// A short fingerprint of the texts a run's rules come from.
std::string ContentFingerprint(const std::vector<std::string>& texts);
