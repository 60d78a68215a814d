#pragma once
#include <string>
#include <vector>

#include "app/Replay.h"
#include "core/Neuron.h"
#include "engine/Runtime.h"

namespace engine { class KeyValueStore; }
struct SkinEntry;

// Plays a replay back in a session of its own: the menu comes up as at any
// start, then the run starts in the frame it started in, from the clock it
// started from, and gets the recorded inputs frame by frame; the player's
// own input is ignored. The session ends once the menu is back.
class ReplayPlayer : public engine::FrameSystem {
public:
    explicit ReplayPlayer(Replay replay);

    const Replay& replay() const { return replay_; }
    // The save the run is watched on: the skins worn and the records as they
    // were before it, in a store of its own.
    void FillStore(engine::KeyValueStore& store, const std::vector<SkinEntry>& catalogue) const;
    // Before a frame's tick. `menuReady`: the menu (or the level's page) is
    // up and takes a start.
    void BeforeFrame(engine::Runtime& runtime, bool menuReady);
    // The run starts where a press on the play button would have started it.
    void ProcessInput() override;
    void Observe(const Neuron::Raise& raise);
    bool Done() const { return done_; }
    // Once done: empty, or how the run went otherwise than it was recorded.
    std::string Divergence() const;

private:
    static constexpr long SETTLE_FRAMES = 30;  // the menu comes in first

    Replay replay_;
    size_t next_ = 0;        // the next input to feed
    long startFrame_ = -1;   // the run's first frame, once started
    bool starting_ = false;  // the run starts in this frame's input step
    bool started_ = false, done_ = false;
    long endFrame_ = 0;
    int endScore_ = 0;
};
