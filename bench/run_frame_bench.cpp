// Cost of one simulated frame of endless runs played by the autopilot, built
// in-process as the headless program builds them, and the allocations made
// per frame once the first run is over.
//
// "steady allocs/frame" counts the frames in the middle of a run (see
// bench/support/RunFrames.h): hoops and effects come from pools, texts are
// built in place, and the store keeps room for new keys. The frames that
// start or end a run and the pages between are counted apart ("other
// allocs/frame").
//
// Set RUN_FRAME_BENCH_TRAP=1 to call AllocationInMeasuredFrame() at every
// allocation of the measured frames: a debugger's breakpoint there shows
// where each one comes from.
#include <benchmark/benchmark.h>

#include <stdexcept>

#include "bench/AllocationCounter.h"
#include "bench/support/RunFrames.h"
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

    static Options HeadlessAutopilot(uint64_t seed, float skill, const char* language) {
        Options o;
        o.headless = true;
        o.autopilot = true;
        o.skill = skill;
        o.language = language;
        o.seed = seed;
        o.seedGiven = true;
        o.frames = 1L << 40;
        return o;
    }
    AutopilotGame(uint64_t seed, float skill, const char* language)
        : session(HeadlessAutopilot(seed, skill, language)) {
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

const char* const LANGUAGES[] = {"", "russian", "japanese"};

// Arguments: the seed, the bot's skill in percent, the language (an index in LANGUAGES).
void BM_AutopilotRunFrame(benchmark::State& state) {
    const char* language = LANGUAGES[state.range(2)];
    AutopilotGame game(uint64_t(state.range(0)), float(state.range(1)) / 100.0f, language);
    state.SetLabel(*language ? language : "default language");
    // Warm up through the first run, so every pool has been filled once.
    for (int f = 0; f < 200000 && game.runs < 1; ++f) game.Frame();
    for (int f = 0; f < 600; ++f) game.Frame();

    const long passesBefore = AutopilotGame::Passes(), runsBefore = game.runs;
    bench::RunFrames frames("RUN_FRAME_BENCH_TRAP");
    for (auto _ : state) frames.Measure([&] { game.Frame(); });
    frames.Report(state);
    state.counters["hoops"] = double(AutopilotGame::Passes() - passesBefore);
    state.counters["runs"] = double(game.runs - runsBefore);
}
// Long enough to cover several hoops, moving hoops and a run ending. The bot
// at full skill swishes every hoop: seed 11 is one long run with the fever
// burning and the chain's number climbing past 200. At lower skill chains
// break and start again and runs end and begin. The translated swish word of
// the other languages is too long for a string's own small buffer.
BENCHMARK(BM_AutopilotRunFrame)
    ->ArgNames({"seed", "skill", "language"})
    ->Args({3, 100, 0})
    ->Args({11, 100, 0})
    ->Args({5, 60, 0})
    ->Args({7, 80, 1})
    ->Args({2, 100, 2})
    ->Iterations(30000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
