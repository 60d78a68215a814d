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
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "bench/AllocationCounter.h"
#include "bench/support/RunFrames.h"
#include "bench/support/TempFolder.h"
#include "app/Session.h"
#include "core/App.h"
#include "engine/FrameClock.h"
#include "run/Stats.h"

namespace {

// The game exactly as `skyloop --headless --autopilot --seed S` runs it,
// frame by frame.
struct AutopilotGame {
    Session session;
    long runs = 0;  // runs ended
    App::State last = App::State::Menu;

    // `dataDir`: the folder of the save and the replays, as a player's game
    // has one; empty: an in-memory store and no replays.
    static Options HeadlessAutopilot(uint64_t seed, float skill, const char* language, const std::string& dataDir) {
        Options o;
        o.dataDir = dataDir;
        o.headless = true;
        o.autopilot = true;
        o.skill = skill;
        o.language = language;
        o.seed = seed;
        o.seedGiven = true;
        o.frames = 1L << 40;
        return o;
    }
    AutopilotGame(uint64_t seed, float skill, const char* language, const std::string& dataDir = "")
        : session(HeadlessAutopilot(seed, skill, language, dataDir)) {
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

// Arguments: the seed, the bot's skill in percent, the language (an index in
// LANGUAGES), and whether the game has a data folder (a save file written
// out as the run goes, each run recorded as a replay).
void BM_AutopilotRunFrame(benchmark::State& state) {
    const char* language = LANGUAGES[state.range(2)];
    std::optional<bench::TempFolder> data;
    if (state.range(3)) data.emplace();
    AutopilotGame game(uint64_t(state.range(0)), float(state.range(1)) / 100.0f, language, data ? data->path.string() : "");
    state.SetLabel(std::string(*language ? language : "default language") + (data ? ", saved and recorded" : ""));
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
    ->ArgNames({"seed", "skill", "language", "saved"})
    ->Args({3, 100, 0, 0})
    ->Args({11, 100, 0, 0})
    ->Args({5, 60, 0, 0})
    ->Args({7, 80, 1, 0})
    ->Args({2, 100, 2, 0})
    ->Args({5, 60, 0, 1})
    ->Iterations(30000)
    ->Unit(benchmark::kMicrosecond);

// The autopilot in a window (the offscreen driver's), as `skyloop
// --autopilot` plays it with a data folder, on a display of the given rate:
// a frame is one drawn frame with the fixed steps its time holds, none at
// all for some at 144 Hz, where the picture is drawn between two steps.
// A finger put on the window and lifted a few frames later, a new finger
// each time, as a touch screen reports them: the window's own input path.
void TouchNow(long frame) {
    const long phase = frame % 100;
    if (phase != 0 && phase != 4) return;
    SDL_Event e{};
    e.type = phase == 0 ? SDL_FINGERDOWN : SDL_FINGERUP;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 100 + (frame / 100) % 7;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.7f;
    e.tfinger.pressure = 1;
    SDL_PushEvent(&e);
}

// Arguments: the display's rate in Hz, whether a finger taps now and then
// (besides the bot's own taps).
void BM_WindowedRunFrame(benchmark::State& state) {
    bench::TempFolder data;
    engine::InstantDisplayClock display(double(state.range(0)));
    Options o;
    o.autopilot = true;
    o.skill = 0.6f;  // runs that end soon and start again
    o.seed = 5;
    o.seedGiven = true;
    o.frames = 1L << 40;
    o.width = 180;  // small, so drawing is quick; the run is the same
    o.height = 320;
    o.dataDir = data.path.string();
    Session session(o, &display);
    if (session.Start() != 0) throw std::runtime_error("the game did not start");
    bool sawGameOver = false;
    for (int f = 0; f < 200000 && !(sawGameOver && App::GetState() == App::State::Menu); ++f) {
        session.Frame();
        sawGameOver |= App::GetState() == App::State::GameOver;
    }
    if (!sawGameOver) throw std::runtime_error("the first run did not end");
    bench::RunFrames frames("RUN_FRAME_BENCH_TRAP");
    const bool touch = state.range(1) != 0;
    long frame = 0;
    for (auto _ : state)
        frames.Measure([&] {
            if (touch) TouchNow(frame++);
            session.Frame();
        });
    frames.Report(state);
}
BENCHMARK(BM_WindowedRunFrame)
    ->ArgNames({"hz", "touch"})
    ->Args({60, 0})
    ->Args({144, 0})
    ->Args({60, 1})
    ->Iterations(2000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
