#pragma once
#include <array>
#include <string>
#include <vector>

#include "core/Neuron.h"

class Autopilot;

// Plays every level with the bot, as a player reaches them (the list, the
// level, START), K times in each of three ways: the normal list and the
// mirrored list at full skill, and the normal list at a person's skill.
// Prints one row per level and the mean win rates per difficulty.
class ChallengeValidator {
public:
    static constexpr float HUMAN_SKILL = 0.75f;
    static constexpr long MAX_FRAMES_PER_TRY = 60 * 60;  // a minute of play

    ChallengeValidator(Autopilot& bot, int tries, uint64_t seed) : bot_(bot), tries_(tries), seed_(seed) {}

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

    Autopilot& bot_;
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
