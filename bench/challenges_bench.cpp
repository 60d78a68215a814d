// Reading the level file into the sixty level objects, and one frame of a
// challenge run played by the bot as `skyloop --headless --challenge N
// --autopilot` plays it, with the allocations made per frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/Session.h"
#include "bench/AllocationCounter.h"
#include "challenges/ChallengeDescriptionPage.h"
#include "challenges/ChallengeParser.h"
#include "challenges/ChallengesPage.h"
#include "core/App.h"
#include "core/Challenge.h"
#include "core/Data.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"

namespace {

void BM_ReadLevelFile(benchmark::State& state) {
    engine::Runtime runtime;
    runtime.BeginConstruction();
    engine::GameObject::Create("SYSTEM_OBJECT Data Auto Saver")->AddComponent<Data>();
    for (int n = 1; n <= 60; ++n) engine::GameObject::Create(std::to_string(n))->AddComponent<Challenge>();
    runtime.EndConstruction();
    const std::string text = engine::Resources::LoadText("challenges");
    int hoops = 0;
    for (auto _ : state) {
        // Each read appends the hoops again; the objects are refilled from scratch.
        state.PauseTiming();
        for (int n = 1; n <= 60; ++n) Challenge::Find(n)->ClearHoops();
        ChallengeParser::Unload();
        state.ResumeTiming();
        ChallengeParser::LoadFromText(text, "challenges");
        hoops = Challenge::Find(60)->GetHoopCount();
    }
    state.counters["levels"] = 60;
    state.counters["hoops of level 60"] = hoops;
    state.counters["file bytes"] = double(text.size());
}
BENCHMARK(BM_ReadLevelFile)->Unit(benchmark::kMicrosecond);

// The bot playing level N over and over, as the program runs it.
struct ChallengeGame {
    Session session;
    static Options Of(int level) {
        Options o;
        o.headless = true;
        o.autopilot = true;
        o.seed = 3;
        o.seedGiven = true;
        o.frames = 1L << 40;
        o.challenge = level;
        return o;
    }
    explicit ChallengeGame(int level) : session(Of(level)) {
        if (session.Start() != 0) throw std::runtime_error("the game did not start");
    }
};

void BM_ChallengeRunFrame(benchmark::State& state) {
    ChallengeGame game(int(state.range(0)));
    // A first run fills every pool once; back in the list after the win, the
    // level is started again as its button and START do, and the measure
    // begins a second into that run. Every level measured here lasts longer
    // than the measured frames.
    const int level = int(state.range(0));
    auto inList = [] { return App::GetState() == App::State::Menu && ChallengesPage::i && ChallengesPage::i->IsVisible(); };
    for (int f = 0; f < 600 && App::GetState() != App::State::Playing; ++f) game.session.Frame();
    for (int f = 0; f < 4000 && !inList(); ++f) game.session.Frame();
    if (!inList()) throw std::runtime_error("the first run did not end in a win");
    for (int f = 0; f < 120; ++f) game.session.Frame();
    Challenge::Find(level)->Select();
    ChallengeDescriptionPage::i->PlayChallenge();
    for (int f = 0; f < 60; ++f) game.session.Frame();
    std::vector<double> micros;
    micros.reserve(1 << 20);
    // Only frames inside the run count: one that ends it (the finish) may allocate.
    auto inRun = [] { return App::GetState() == App::State::WaitForStart || App::GetState() == App::State::Playing; };
    uint64_t allocations = 0;
    int64_t frames = 0, playing = 0, steadyFrames = 0;
    // CHALLENGES_BENCH_TRAP=1: a breakpoint on AllocationInMeasuredFrame shows each allocation's caller.
    bench::SetAllocationTrap(std::getenv("CHALLENGES_BENCH_TRAP") != nullptr);
    for (auto _ : state) {
        const bool wasInRun = inRun();
        const uint64_t before = bench::Allocations();
        auto start = std::chrono::steady_clock::now();
        game.session.Frame();
        auto end = std::chrono::steady_clock::now();
        if (wasInRun && inRun()) {
            allocations += bench::Allocations() - before;
            ++steadyFrames;
        }
        if (micros.size() < micros.capacity()) micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        ++frames;
        playing += App::GetState() == App::State::Playing;
    }
    bench::SetAllocationTrap(false);
    std::sort(micros.begin(), micros.end());
    auto at = [&](double q) { return micros.empty() ? 0.0 : micros[size_t(q * double(micros.size() - 1))]; };
    state.counters["allocations/frame"] = steadyFrames ? double(allocations) / double(steadyFrames) : 0;
    state.counters["p50 us"] = at(0.5);
    state.counters["p99 us"] = at(0.99);
    state.counters["share playing"] = frames ? double(playing) / double(frames) : 0;
}
// An easy level, a moving one with its changes at each hoop, and the last one.
BENCHMARK(BM_ChallengeRunFrame)->Arg(1)->Arg(57)->Arg(60)->Iterations(500)->Unit(benchmark::kMicrosecond);

}  // namespace
