// Cost of one simulated frame of endless runs played by the autopilot, built
// in-process as the headless program builds them, and the allocations made
// per frame once the first run is over (the goal is none: hoops and effects
// come from pools).
//
// Set RUN_FRAME_BENCH_TRAP=1 to call AllocationInMeasuredFrame() at every
// allocation of the measured frames: a debugger's breakpoint there shows
// where each one comes from.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <cstdlib>
#include <new>
#include <vector>

#include <stdexcept>

#include "bench/AllocationCounter.h"
#include "app/Session.h"
#include "core/App.h"
#include "run/Stats.h"

namespace {

// The game exactly as `skyloop --headless --autopilot --seed S` runs it,
// frame by frame.
struct AutopilotGame {
    Session session;
    long runs = 0;  // runs ended
    App::State last = App::State::Menu;

    static Options HeadlessAutopilot(uint64_t seed) {
        Options o;
        o.headless = true;
        o.autopilot = true;
        o.seed = seed;
        o.seedGiven = true;
        o.frames = 1L << 40;
        return o;
    }
    explicit AutopilotGame(uint64_t seed) : session(HeadlessAutopilot(seed)) {
        if (session.Start() != 0) throw std::runtime_error("the game did not start");
    }

    void Frame() {
        session.Frame();
        App::State now = App::GetState();
        if (last == App::State::GameOver && now == App::State::Menu) ++runs;
        last = now;
    }
    static long Passes() { return Stats::i ? Stats::i->GetTotalHoopsPassed() : 0; }
};

void BM_AutopilotRunFrame(benchmark::State& state) {
    AutopilotGame game(uint64_t(state.range(0)));
    // Warm up through the first run, so every pool has been filled once.
    for (int f = 0; f < 200000 && game.runs < 1; ++f) game.Frame();
    for (int f = 0; f < 600; ++f) game.Frame();

    std::vector<double> micros;
    micros.reserve(1 << 20);
    const long passesBefore = AutopilotGame::Passes(), runsBefore = game.runs;
    const bool trap = std::getenv("RUN_FRAME_BENCH_TRAP") != nullptr;
    uint64_t before = bench::Allocations();
    int64_t frames = 0;
    bench::SetAllocationTrap(trap);
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        game.Frame();
        auto end = std::chrono::steady_clock::now();
        if (micros.size() < micros.capacity()) micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        ++frames;
    }
    bench::SetAllocationTrap(false);
    uint64_t allocations = bench::Allocations() - before;

    std::sort(micros.begin(), micros.end());
    auto at = [&](double q) { return micros.empty() ? 0.0 : micros[size_t(q * double(micros.size() - 1))]; };
    state.counters["allocs/frame"] = double(allocations) / double(std::max<int64_t>(frames, 1));
    state.counters["median_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = at(1.0);
    state.counters["hoops"] = double(AutopilotGame::Passes() - passesBefore);
    state.counters["runs"] = double(game.runs - runsBefore);
}
// Long enough to cover several hoops, moving hoops and a run ending.
BENCHMARK(BM_AutopilotRunFrame)->Arg(3)->Arg(11)->Iterations(30000)->Unit(benchmark::kMicrosecond);

}  // namespace
