// Cost of the run's and the menu's pages: a steady frame on the menu, the
// menu sliding back in after a run, a swish announcement (new text, its
// layout, the pop-in restarted) and a rewrite of the score lines. The game is
// built in-process as the headless program builds it. Allocations per
// operation are counted.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <stdexcept>

#include "bench/AllocationCounter.h"
#include "app/Session.h"
#include "core/App.h"
#include "engine/GameObject.h"
#include "engine/ui/UiText.h"
#include "ui/GamePage.h"
#include "ui/MainMenuPage.h"
#include "ui/MenuPage.h"

namespace {

struct HeadlessGame {
    Session session;
    static Options Headless() {
        Options o;
        o.headless = true;
        o.seed = 5;
        o.seedGiven = true;
        o.frames = 1L << 40;
        return o;
    }
    HeadlessGame() : session(Headless()) {
        if (session.Start() != 0) throw std::runtime_error("the game did not start");
        for (int f = 0; f < 120; ++f) session.Frame();  // the menu is up and at rest
    }
};

void Report(benchmark::State& state, uint64_t allocations) {
    state.counters["allocs/op"] =
        benchmark::Counter(double(allocations), benchmark::Counter::kAvgIterations);
}

void BM_MenuFrame(benchmark::State& state) {
    HeadlessGame game;
    uint64_t before = bench::Allocations();
    for (auto _ : state) game.session.Frame();
    Report(state, bench::Allocations() - before);
}
BENCHMARK(BM_MenuFrame);

// One return to the menu: the slide from -2000 until it comes to rest.
void BM_MenuSlideIn(benchmark::State& state) {
    HeadlessGame game;
    uint64_t before = bench::Allocations();
    long frames = 0;
    for (auto _ : state) {
        MenuPage::i->Show();
        while (MenuPage::i->IsSliding()) {
            game.session.Frame();
            ++frames;
        }
    }
    Report(state, bench::Allocations() - before);
    state.counters["frames/op"] = benchmark::Counter(double(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MenuSlideIn);

void BM_SwishAnnouncement(benchmark::State& state) {
    HeadlessGame game;
    auto* text = engine::GameObject::Find("GamePage/EventText")->GetComponent<engine::UiText>();
    // The first two announcements make the room every later one reuses.
    for (const char* warm : {"swish!\nx4", "swish!\nx5"}) {
        GamePage::i->PlayEventText(warm, {0.6f, 0.2f, 0, 1});
        benchmark::DoNotOptimize(text->Layout().lineCount);
    }
    uint64_t before = bench::Allocations();
    int n = 0;
    for (auto _ : state) {
        GamePage::i->PlayEventText(n++ % 2 ? "swish!\nx4" : "swish!\nx5", {0.6f, 0.2f, 0, 1});
        benchmark::DoNotOptimize(text->Layout().lineCount);
    }
    Report(state, bench::Allocations() - before);
}
BENCHMARK(BM_SwishAnnouncement);

void BM_ScoreLines(benchmark::State& state) {
    HeadlessGame game;
    auto* best = engine::GameObject::Find("MenuPage/MainMenuPage/BestScore")->GetComponent<engine::UiText>();
    MainMenuPage::i->UpdateScoreTexts();  // the labels are made once
    benchmark::DoNotOptimize(best->Layout().lineCount);
    uint64_t before = bench::Allocations();
    for (auto _ : state) {
        MainMenuPage::i->UpdateScoreTexts();
        benchmark::DoNotOptimize(best->Layout().lineCount);
    }
    Report(state, bench::Allocations() - before);
}
BENCHMARK(BM_ScoreLines);

}  // namespace
