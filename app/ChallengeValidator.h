#pragma once
#include <array>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "core/Neuron.h"

class Autopilot;

// Plays every level with the bot, as a player reaches them (the list, the
// level, START), K times in each of three ways: the normal list and the
// mirrored list at full skill, and the normal list at a person's skill.
// Prints one row per level and the mean win rates per difficulty.
//
// Every try is seeded on its own, so a level plays the same wherever it is
// played: with several jobs the levels are dealt out to child processes of
// this program, each playing its share, and their rows are merged here.
class ChallengeValidator {
public:
    static constexpr float HUMAN_SKILL = 0.75f;
    static constexpr long MAX_FRAMES_PER_TRY = 60 * 60;  // a minute of play

    // `options` gives the tries, the jobs, the levels to play and what a
    // child process must be told to play as this one would.
    ChallengeValidator(Autopilot& bot, const Options& options, uint64_t seed);

    // Drives the game before each frame; false once every level is played.
    bool BeforeFrame(long frame);
    void Observe(const Neuron::Raise& raise, long frame);
    // Prints the table; the exit status: 1 when a level cannot be won in
    // either list or the file or its levels have a fault.
    int Report() const;

private:
    enum Mode { NORMAL, MIRROR, HUMAN, MODES };
    struct Level {
        int number = 0;
        std::array<int, MODES> wins{};
        std::array<int, MODES> tries{};
        std::vector<long> winFrames;  // full skill, both lists
    };
    bool Prepare();
    void StartTry();
    // Plays the levels in `jobs` child processes and takes their rows.
    void PlayInChildren(int jobs);
    bool ReadRow(const std::string& line);

    Autopilot& bot_;
    Options options_;
    int tries_;
    uint64_t seed_;
    bool prepared_ = false;
    std::vector<std::string> faults_;
    std::vector<Level> levels_;
    size_t level_ = 0;
    int mode_ = NORMAL;
    int try_ = 0;
    enum class Phase { Start, Playing, Returning } phase_ = Phase::Start;
    long startFrame_ = 0;
    long frame_ = 0;
    bool done_ = false;
};
