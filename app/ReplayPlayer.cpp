/*
 * Plays a recorded run by setting the clock to the recorded values and queueing each stored input
 * before its frame. Once the menu is ready, BeforeFrame restores the clock and raises a flag,
 * which ProcessInput uses up to start the run. Later BeforeFrame calls feed inputs by their frame
 * number from that start, until Observe sees the menu return or the recorded length is passed.
 * Divergence then compares frames and score with the recorded ones.
 */
#include "app/ReplayPlayer.h"

#include "challenges/ChallengeDescriptionPage.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/store/KeyValueStore.h"
#include "publisher/Calyx.h"
#include "records/GameCenterButton.h"
#include "run/Stats.h"
#include "skins/Skin.h"
#include "skins/SkinCatalogue.h"

ReplayPlayer::ReplayPlayer(Replay replay) : replay_(std::move(replay)) {}

void ReplayPlayer::FillStore(engine::KeyValueStore& store, const std::vector<SkinEntry>& catalogue) const {
    // Every skin of a kind worn in the run is owned but one, so the scene
    // picks that one whatever order it makes them in.
    for (const SkinEntry& skin : catalogue) {
        // The skin's type is the index into `look`, so the enum's order must match the order the
        // recorder writes: ball, wing, hoop, fever. An entry of "-" means none was worn, and that
        // kind is left alone.
        size_t kind = size_t(skin.type);
        bool worn = kind < replay_.look.size() && replay_.look[kind] == skin.name;
        bool kindWorn = kind < replay_.look.size() && replay_.look[kind] != "-";
        if (worn) store.SetInt(Skin::StateKey(skin.name), int(Skin::State::Selected));
        else if (kindWorn && skin.defaultState == Skin::State::Selected)
            store.SetInt(Skin::StateKey(skin.name), int(Skin::State::Unlocked));
    }
    store.SetInt(GameCenterButton::BEST_SCORE, replay_.bestScore);
    store.SetInt(GameCenterButton::HIGHEST_HOOP_STREAK, replay_.bestHoopStreak);
}

void ReplayPlayer::BeforeFrame(engine::Runtime& runtime, bool menuReady) {
    // Only the recorded input plays: the window's own is dropped.
    engine::Input::Clear();
    if (done_) return;
    engine::Clock& clock = runtime.clock;
    if (!started_) {
        // Waits for the menu to settle, unless the clock already stands at the recorded frame: a
        // run recorded that early starts at once.
        if (!menuReady || (clock.frameCount < SETTLE_FRAMES && clock.frameCount != replay_.clock.frame)) return;
        clock.frameCount = replay_.clock.frame;
        clock.time = replay_.clock.time;
        clock.unscaledTime = replay_.clock.unscaledTime;
        clock.fixedTime = replay_.clock.fixedTime;
        clock.physicsAccumulator = replay_.clock.physicsAccumulator;
        if (replay_.videoDecided) Calyx::SetNextVideoOutcome(*replay_.videoDecided);
        started_ = starting_ = true;
        startFrame_ = long(clock.frameCount) + 1;
        return;
    }
    // With a recorded clock of 100 the start frame is 101, so the call made at frame count 101
    // gives 1, the first frame that can hold input.
    const long frame = long(clock.frameCount) + 1 - startFrame_;
    if (frame > replay_.frames) {
        // Past the frame the menu came back in: it has gone otherwise.
        done_ = true;
        return;
    }
    // Relies on inputs sorted by frame: an entry whose frame has passed would never match and
    // would hold back those after it.
    for (; next_ < replay_.inputs.size() && replay_.inputs[next_].frame == frame; ++next_) {
        const Replay::Input& in = replay_.inputs[next_];
        switch (in.kind) {
            case Replay::Input::Kind::Pointer: engine::Input::QueuePointer(in.pointer); break;
            case Replay::Input::Kind::Key: engine::Input::QueueKey(in.key); break;
            case Replay::Input::Kind::Wheel: engine::Input::QueueWheel(in.wheel.screenPosition, in.wheel.notches); break;
            case Replay::Input::Kind::Focus: engine::Input::QueueFocus(in.flag); break;
            case Replay::Input::Kind::Video: Calyx::SetNextVideoOutcome(in.flag); break;
        }
    }
}

void ReplayPlayer::ProcessInput() {
    if (!starting_) return;
    starting_ = false;
    if (replay_.challenge == 0) Neuron::NewGame(nullptr);
    else if (ChallengeDescriptionPage::i) ChallengeDescriptionPage::i->PlayChallenge();
}

void ReplayPlayer::Observe(const Neuron::Raise& raise) {
    if (!started_ || raise.event != Neuron::Event::BackToMenu || done_) return;
    done_ = true;
    // Measured from the start frame as the recorder does it, so the two counts compare directly.
    endFrame_ = long(engine::Time::frameCount()) - startFrame_;
    endScore_ = Stats::i ? Stats::i->GetScore() : 0;
}

std::string ReplayPlayer::Divergence() const {
    if (!done_) return {};
    // Zero is what is left when BeforeFrame gave up, since only Observe sets the end frame.
    if (endFrame_ == 0)
        return "the run did not come back to the menu after " + std::to_string(replay_.frames) +
               " frames, as it was recorded doing";
    if (endFrame_ != replay_.frames || endScore_ != replay_.score)
        return "the run came back to the menu after " + std::to_string(endFrame_) + " frames with " +
               std::to_string(endScore_) + " points; it was recorded doing so after " +
               std::to_string(replay_.frames) + " frames with " + std::to_string(replay_.score) + " points";
    return {};
}
