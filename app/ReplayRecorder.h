#pragma once
#include <memory>
#include <optional>
#include <string>

#include "app/Replay.h"
#include "app/ReplayFolder.h"
#include "core/Neuron.h"
#include "engine/Time.h"

// Watches the runs of a session and keeps each finished one as a replay in
// the data folder. A run starts with its NewGame and finishes when the menu
// is back; one cut off by the end of the program is not kept.
class ReplayRecorder {
public:
    // `dataDir`: the data folder, ending with a separator.
    ReplayRecorder(std::string dataDir, bool videoAvailable);

    // The clock before a frame's tick: a run that starts in that frame starts from it.
    void BeforeTick(const engine::Clock& clock) { beforeTick_ = clock; }
    // At a NewGame raise, before its receivers: the run's seed is already in use.
    void RunStarted(uint64_t seed, Challenge* challenge);
    // A rewarded video's outcome decided before frame `frame`'s tick.
    void VideoDecided(long frame, bool finished);
    void Observe(const Neuron::Raise& raise);
    // After frame `frame`'s tick: takes its input, and keeps the run that finished in it.
    void AfterTick(long frame);

private:
    void Keep();

    ReplayFolder folder_;
    bool videoAvailable_;
    engine::Clock beforeTick_;
    std::optional<Replay> run_;
    long startFrame_ = 0;
    bool finished_ = false;
    bool warned_ = false;
    std::string endlessContent_, challengeContent_;
};

// The fingerprint of what a run of this kind plays by here: the difficulty
// table, and the level file for a challenge.
std::string RunContent(bool challenge);
// Each run of a session has its own seed, known from the session's and the
// run's place in it, so a run replays alone whatever came before it.
uint64_t RunSeed(uint64_t sessionSeed, long runIndex);
