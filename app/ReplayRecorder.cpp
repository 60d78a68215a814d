/*
 * Builds a replay while a run is played and hands it to the folder when the run is over.
 * RunStarted copies the starting state, with the clock saved by BeforeTick, into a fresh replay;
 * VideoDecided and AfterTick then append inputs numbered from the start frame. Observe fills in
 * the result when the menu returns but only marks the run finished, and AfterTick stores it after
 * adding that frame's input.
 */
#include "app/ReplayRecorder.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "challenges/ChallengeParser.h"
#include "core/Challenge.h"
#include "core/Data.h"
#include "engine/Input.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/render/Screen.h"
#include "publisher/Calyx.h"
#include "records/GameCenterButton.h"
#include "run/Stats.h"
#include "skins/Skin.h"

std::string RunContent(bool challenge) {
    std::vector<std::string> texts{engine::Resources::LoadText("difficulty")};
    if (challenge) {
        if (ChallengeParser::File().empty()) {
            texts.push_back(engine::Resources::LoadText("challenges"));
        } else {
            std::ifstream in(ChallengeParser::File(), std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            texts.push_back(text.str());
        }
    }
    return ContentFingerprint(texts);
}

// The same pair gives the same seed each time, as the arithmetic is unsigned 64-bit and wraps. The
// +1 keeps run 0 from mixing the bare session seed.
uint64_t RunSeed(uint64_t sessionSeed, long runIndex) {
    // SplitMix64 of the pair: neighbouring runs get unrelated seeds.
    uint64_t z = sessionSeed + 0x9e3779b97f4a7c15ull * uint64_t(runIndex + 1);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

ReplayRecorder::ReplayRecorder(std::string dataDir, bool videoAvailable)
    : folder_(std::move(dataDir)), videoAvailable_(videoAvailable) {}

void ReplayRecorder::RunStarted(uint64_t seed, Challenge* challenge) {
    Replay r;
    r.game = SKYLOOP_VERSION;
    std::string& content = challenge ? challengeContent_ : endlessContent_;
    try {
        // Read once for each kind of run and reused later; a failed read is remembered as well,
        // since "unreadable" is not empty.
        if (content.empty()) content = RunContent(challenge != nullptr);
    } catch (const std::exception&) {
        content = "unreadable";
    }
    r.content = content;
    r.width = engine::Screen::width();
    r.height = engine::Screen::height();
    r.seed = seed;
    if (challenge) {
        r.challenge = std::atoi(challenge->Name().c_str() + std::string("Challenge ").size());
        r.mirror = *Challenge::playingMirrored;
    }
    for (Skin::SkinType type : {Skin::SkinType::Ball, Skin::SkinType::Wing, Skin::SkinType::Hoop, Skin::SkinType::Fever}) {
        // The position in `look` tells the kind, so a kind with no skin worn still needs its
        // entry.
        Skin* worn = Skin::GetSelected(type);
        r.look.push_back(worn ? worn->Name() : "-");
    }
    r.bestScore = Data::LoadInt(GameCenterButton::BEST_SCORE, 0);
    r.bestHoopStreak = Data::LoadInt(GameCenterButton::HIGHEST_HOOP_STREAK, 0);
    r.videoAvailable = videoAvailable_;
    r.videoDecided = Calyx::NextVideoOutcome();
    // The clock from before this tick, not the current one: the player sets these values before
    // its own tick, so both ticks begin from the same point.
    r.clock = {beforeTick_.frameCount, beforeTick_.time, beforeTick_.unscaledTime, beforeTick_.fixedTime,
               beforeTick_.physicsAccumulator};
    r.inputs.reserve(4096);  // room for a long run, so taps do not allocate
    run_ = std::move(r);
    startFrame_ = long(engine::Time::frameCount());
    finished_ = false;
}

void ReplayRecorder::VideoDecided(long frame, bool finished) {
    // An outcome decided up to the start frame is left to videoDecided; only later ones become
    // inputs.
    if (!run_ || frame <= startFrame_) return;
    Replay::Input in;
    in.frame = frame - startFrame_;
    in.kind = Replay::Input::Kind::Video;
    in.flag = finished;
    run_->inputs.push_back(in);
}

void ReplayRecorder::Observe(const Neuron::Raise& raise) {
    if (!run_ || raise.event != Neuron::Event::BackToMenu) return;
    run_->score = Stats::i ? Stats::i->GetScore() : 0;
    run_->hoops = Stats::i ? Stats::i->GetLastHoopsPassed() : 0;
    run_->frames = long(engine::Time::frameCount()) - startFrame_;
    finished_ = true;
}

void ReplayRecorder::AfterTick(long frame) {
    if (!run_) return;
    // The start frame's own input is left out, because the player starts the run itself. With a
    // start at frame 500, input of frame 501 is stored as 1.
    if (frame > startFrame_) {
        Replay::Input in;
        in.frame = frame - startFrame_;
        in.kind = Replay::Input::Kind::Pointer;
        for (const engine::PointerInput& p : engine::Input::Pointers()) {
            in.pointer = p;
            run_->inputs.push_back(in);
        }
        in.kind = Replay::Input::Kind::Wheel;
        for (const engine::WheelInput& w : engine::Input::Wheels()) {
            in.wheel = w;
            run_->inputs.push_back(in);
        }
        in.kind = Replay::Input::Kind::Key;
        for (const std::string& key : engine::Input::Keys()) {
            in.key = key;
            run_->inputs.push_back(in);
        }
        in.kind = Replay::Input::Kind::Focus;
        // Loss and gain within one frame become a single entry with the flag set, so the gain
        // wins.
        if (engine::Input::FocusLost() || engine::Input::FocusGained()) {
            in.flag = engine::Input::FocusGained();
            run_->inputs.push_back(in);
        }
    }
    if (finished_) Keep();
}

// The run is dropped whether or not the write worked, so AfterTick does not try it again.
void ReplayRecorder::Keep() {
    finished_ = false;
    try {
        folder_.Keep(*run_);
    } catch (const std::exception& e) {
        // The game goes on; the player hears of it once.
        if (!warned_) std::fprintf(stderr, "skyloop: the run was not kept as a replay: %s\n", e.what());
        warned_ = true;
    }
    run_.reset();
}
