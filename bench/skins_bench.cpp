// Cost of the skins: an autopilot run frame with a skinned ball, wings,
// hoops and flame, a frame of the skins page with its sixty entries, and a
// selection that dresses every picture of its type. Built in-process as the
// headless program builds the game; allocations per operation are counted
// (the goal for frames is none), and for the run, per steady frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <stdexcept>

#include "app/Session.h"
#include "bench/AllocationCounter.h"
#include "bench/support/DrawnFrames.h"
#include "bench/support/RunFrames.h"
#include "core/App.h"
#include "engine/particles/ParticleSystem.h"
#include "run/Fever.h"
#include "skins/Skin.h"
#include "skins/SkinsPage.h"
#include "ui/MenuPage.h"

namespace {

struct Game {
    Session session;
    // `drawn`: every frame is drawn offscreen too.
    static Options Headless(bool autopilot, bool drawn = false) {
        Options o;
        if (drawn) bench::DrawEveryFrame(o);
        o.headless = true;
        o.autopilot = autopilot;
        o.seed = 5;
        o.seedGiven = true;
        o.frames = 1L << 40;
        return o;
    }
    explicit Game(bool autopilot, bool drawn = false) : session(Headless(autopilot, drawn)) {
        if (session.Start() != 0) throw std::runtime_error("the game did not start");
        session.Frame();
    }
    static void Wear(const char* name) {
        Skin& skin = Skin::Get(name);
        skin.SetState(Skin::State::Unlocked);
        skin.Select();
    }
};

void Report(benchmark::State& state, uint64_t allocations) {
    state.counters["allocs/op"] = benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
}

// Argument: whether the frames are drawn (offscreen) too.
void BM_SkinnedRunFrame(benchmark::State& state) {
    Game game(true, state.range(0) != 0);
    for (const char* name : {"watermelon", "wingRainbow", "hoopCheeseBack", "PurpleFever"}) Game::Wear(name);
    // Through the first run and into the second, so every pool is filled.
    bool sawGameOver = false;
    for (int f = 0; f < 200000; ++f) {
        game.session.Frame();
        if (App::GetState() == App::State::GameOver) sawGameOver = true;
        if (sawGameOver && App::GetState() == App::State::Playing) break;
    }
    for (int f = 0; f < 600; ++f) game.session.Frame();
    // Won again in the measured frames: a chain of four swishes earns it in the middle of a run.
    Skin::Get("purple").SetState(Skin::State::Locked);
    // SKINS_BENCH_TRAP=1: a breakpoint on AllocationInMeasuredFrame shows each allocation's caller.
    bench::RunFrames frames("SKINS_BENCH_TRAP");
    int64_t burning = 0;
    for (auto _ : state) {
        frames.Measure([&] { game.session.Frame(); });
        burning += Fever::i && Fever::i->Core() && Fever::i->Core()->isPlaying();
    }
    frames.Report(state);
    if (Skin::Get("purple").GetState() < Skin::State::Unlocked) throw std::runtime_error("no skin was won in a run");
    state.counters["share burning"] = double(burning) / double(std::max<int64_t>(state.iterations(), 1));
}
BENCHMARK(BM_SkinnedRunFrame)->ArgName("drawn")->Arg(0)->Iterations(20000);
BENCHMARK(BM_SkinnedRunFrame)->ArgName("drawn")->Arg(1)->Iterations(1500)->Unit(benchmark::kMicrosecond);

void BM_SkinsPageFrame(benchmark::State& state) {
    Game game(false);
    for (int f = 0; f < 120; ++f) game.session.Frame();  // the menu at rest
    MenuPage::i->OpenSkinsPage();
    for (int f = 0; f < 30; ++f) game.session.Frame();
    if (!SkinsPage::i->IsVisible()) throw std::runtime_error("the skins page did not open");
    uint64_t before = bench::Allocations();
    for (auto _ : state) game.session.Frame();
    Report(state, bench::Allocations() - before);
}
BENCHMARK(BM_SkinsPageFrame);

// Selecting a ball: every ball picture (the run's ball, the menu's logo) changes.
void BM_SelectBall(benchmark::State& state) {
    Game game(false);
    Skin& green = Skin::Get("green");
    Skin& normal = Skin::Get("normal");
    green.SetState(Skin::State::Unlocked);
    uint64_t before = bench::Allocations();
    bool flip = false;
    for (auto _ : state) (flip = !flip) ? green.Select() : normal.Select();
    Report(state, bench::Allocations() - before);
}
BENCHMARK(BM_SelectBall);

}  // namespace
