// Reading the level file into the sixty level objects, and one frame of a
// challenge run played by the bot as `skyloop --headless --challenge N
// --autopilot` plays it, with the allocations made per frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "app/Session.h"
#include "bench/AllocationCounter.h"
#include "bench/support/DrawnFrames.h"
#include "bench/support/RunFrames.h"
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
    // `drawn`: every frame is drawn offscreen too.
    static Options Of(int level, bool drawn) {
        Options o;
        if (drawn) bench::DrawEveryFrame(o);
        o.headless = true;
        o.autopilot = true;
        o.seed = 3;
        o.seedGiven = true;
        o.frames = 1L << 40;
        o.challenge = level;
        return o;
    }
    ChallengeGame(int level, bool drawn) : session(Of(level, drawn)) {
        if (session.Start() != 0) throw std::runtime_error("the game did not start");
    }
};

void BM_ChallengeRunFrame(benchmark::State& state) {
    ChallengeGame game(int(state.range(0)), state.range(1) != 0);
    // A first run fills every pool once. Back in the list, the level is
    // started again as its button and START do, whenever the last run is
    // over: the measure covers whole runs, the finish line and its
    // celebration included, and the frames back in the list between them
    // (counted apart, as the frames that start or end a run).
    const int level = int(state.range(0));
    auto inList = [] { return App::GetState() == App::State::Menu && ChallengesPage::i && ChallengesPage::i->IsVisible(); };
    for (int f = 0; f < 600 && App::GetState() != App::State::Playing; ++f) game.session.Frame();
    for (int f = 0; f < 6000 && !inList(); ++f) game.session.Frame();
    if (!inList()) throw std::runtime_error("the first run did not end back in the list");
    // CHALLENGES_BENCH_TRAP=1: a breakpoint on AllocationInMeasuredFrame shows each allocation's caller.
    bench::RunFrames frames("CHALLENGES_BENCH_TRAP");
    int64_t playing = 0, runs = 0, framesInList = 0;
    for (auto _ : state) {
        if (inList() && ++framesInList >= 60) {
            framesInList = 0;
            Challenge::Find(level)->Select();
            ChallengeDescriptionPage::i->PlayChallenge();
            ++runs;
        }
        frames.Measure([&] { game.session.Frame(); });
        playing += App::GetState() == App::State::Playing;
    }
    frames.Report(state);
    if (App::GetChallenge() != Challenge::Find(level)) throw std::runtime_error("another level was played");
    state.SetLabel(Challenge::Find(level)->description);
    state.counters["share playing"] = double(playing) / double(std::max<int64_t>(state.iterations(), 1));
    state.counters["runs started"] = double(runs);
}
// An easy level, one of each rule (upside down, narrow, mirrored, pixelated,
// invisible ball, gravity to the middle, taps pushing down below the
// middle), a moving one with its changes at each hoop, and the last one.
BENCHMARK(BM_ChallengeRunFrame)
    ->ArgNames({"level", "drawn"})
    ->Args({1, 0})->Args({3, 0})->Args({5, 0})->Args({6, 0})->Args({8, 0})->Args({10, 0})->Args({11, 0})
    ->Args({13, 0})->Args({57, 0})->Args({60, 0})
    ->Iterations(3000)
    ->Unit(benchmark::kMicrosecond);
// The rules that change the picture, drawn: upside down and mirrored, pixelated, the invisible ball.
BENCHMARK(BM_ChallengeRunFrame)
    ->ArgNames({"level", "drawn"})
    ->Args({27, 1})->Args({8, 1})->Args({10, 1})
    ->Iterations(1200)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
