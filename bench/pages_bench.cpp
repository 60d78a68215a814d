// Cost of the run's and the menu's pages: a steady frame on the menu, the
// menu sliding back in after a run, a swish announcement (new text, its
// layout, the pop-in restarted), a rewrite of the score lines, and a steady
// frame of each page a player sits on. The game is built in-process as the
// headless program builds it. Allocations per operation are counted.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/support/DrawnFrames.h"
#include "bench/support/TempFolder.h"
#include "app/Session.h"
#include "challenges/ChallengeDescriptionPage.h"
#include "challenges/ChallengesPage.h"
#include "core/App.h"
#include "core/Challenge.h"
#include "engine/FrameClock.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiScrollView.h"
#include "engine/ui/UiText.h"
#include "publisher/RewardedVideoCard.h"
#include "skins/Skin.h"
#include "skins/SkinHowToUnlockPage.h"
#include "skins/SkinUnlockedPage.h"
#include "skins/SkinsPage.h"
#include "ui/ConsentPage.h"
#include "ui/ContinuePage.h"
#include "ui/DebugPage.h"
#include "ui/GamePage.h"
#include "ui/MainMenuPage.h"
#include "ui/MenuPage.h"
#include "ui/PausePage.h"

namespace {

struct HeadlessGame {
    Session session;
    // `drawn`: every frame is drawn offscreen too.
    static Options Headless(bool debug = false, bool drawn = false) {
        Options o;
        if (drawn) bench::DrawEveryFrame(o);
        o.debug = debug;
        o.headless = true;
        o.seed = 5;
        o.seedGiven = true;
        o.frames = 1L << 40;
        return o;
    }
    explicit HeadlessGame(bool debug = false, bool drawn = false) : session(Headless(debug, drawn)) {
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

// A page a player sits on: how the game gets there as a player would, what
// says it is up, and the player's input in each of its frames (none: idle).
struct SteadyPage {
    std::string name;
    bool debug;
    std::function<void(HeadlessGame&)> reach;
    std::function<bool()> showing;
    std::function<void(long frame)> input;
    // With input: the page whose list it scrolls.
    std::function<engine::GameObject&()> scrolled = nullptr;
    int settleFrames = 60;  // after reaching it, before the measure
};

void Frames(HeadlessGame& game, int n) {
    for (int f = 0; f < n; ++f) game.session.Frame();
}

void Click(HeadlessGame& game, const char* path) {
    engine::GameObject* widget = engine::GameObject::Find(path);
    if (!widget || !engine::UiEventSystem::ClickAt(*widget)) throw std::runtime_error(std::string("no ") + path);
    Frames(game, 1);
}

// From the menu into a run, past its first tap.
void StartRun(HeadlessGame& game) {
    Click(game, "MenuPage/MainMenuPage/Play");
    engine::Input::QueueTap();
    Frames(game, 30);
    if (App::GetState() != App::State::Playing) throw std::runtime_error("the run did not start");
}

// A locked skin of each kind, its how-to-unlock page open over the skins page.
SteadyPage SkinPreview(const char* name, const char* subpage) {
    return {std::string("skins page, previewing ") + name, false,
            [name, subpage](HeadlessGame& game) {
                MenuPage::i->OpenSkinsPage();
                Frames(game, 30);
                SkinsPage::i->ShowSubpage(subpage);
                Skin& skin = Skin::Get(name);
                skin.SetState(Skin::State::Locked);
                skin.Select();
            },
            [name] { return SkinHowToUnlockPage::i->IsVisible() && SkinHowToUnlockPage::i->GetCurrentSkin() == &Skin::Get(name); },
            nullptr};
}

// Up and down the list: a finger down, drawn 40 frames up, lifted, the list
// left to glide 40 frames, then the same downwards.
void ScrollTheList(long frame) {
    const long phase = frame % 160, leg = phase % 80;
    const float from = phase < 80 ? 760 : 260, to = phase < 80 ? 260 : 760;
    const float y = from + (to - from) * float(std::min<long>(leg, 40)) / 40;
    if (leg == 0) engine::Input::QueuePointer(engine::PointerAction::Down, {270, from});
    else if (leg < 40) engine::Input::QueuePointer(engine::PointerAction::Move, {270, y});
    else if (leg == 40) engine::Input::QueuePointer(engine::PointerAction::Up, {270, to});
}

// How far the list on show under `page` is scrolled (the challenges page
// has one for the normal and one for the mirrored levels).
float ScrollOffset(engine::GameObject& page) {
    std::vector<engine::UiScrollView*> lists;
    page.GetComponentsInChildren(lists);
    for (auto* list : lists)
        if (list->gameObject().activeInHierarchy()) return list->offset();
    return 0;
}

engine::GameObject& ChallengesPageObject() { return ChallengesPage::i->gameObject(); }

const SteadyPage STEADY_PAGES[] = {
    {"challenge list, idle", false, [](HeadlessGame&) { MenuPage::i->OpenChallengesPage(); },
     [] { return ChallengesPage::i->IsVisible(); }, nullptr},
    {"challenge list, scrolled", false, [](HeadlessGame&) { MenuPage::i->OpenChallengesPage(); },
     [] { return ChallengesPage::i->IsVisible(); }, ScrollTheList, ChallengesPageObject},
    {"second-chance offer after a failure", false,
     [](HeadlessGame& game) {
         StartRun(game);
         for (int f = 0; f < 1200 && !ContinuePage::i->IsVisible(); ++f) game.session.Frame();
     },
     [] { return App::GetState() == App::State::GameOver && ContinuePage::i->IsVisible(); }, nullptr},
    {"a rewarded video for a second chance", false,
     [](HeadlessGame& game) {
         StartRun(game);
         for (int f = 0; f < 1200 && !ContinuePage::i->IsVisible(); ++f) game.session.Frame();
         Frames(game, 70);  // past the grace that swallows presses meant for the run
         Click(game, "ContinuePage/Continue");
     },
     [] { return RewardedVideoCard::current() && RewardedVideoCard::current()->IsPlaying(); }, nullptr, nullptr, 20},
    {"a level's description", false,
     [](HeadlessGame& game) {
         MenuPage::i->OpenChallengesPage();
         Frames(game, 30);
         Challenge::Find(1)->Select();
     },
     [] { return ChallengeDescriptionPage::i->IsVisible(); }, nullptr},
    {"waiting for the first tap", false, [](HeadlessGame& game) { Click(game, "MenuPage/MainMenuPage/Play"); },
     [] { return App::GetState() == App::State::WaitForStart; }, nullptr},
    {"a new skin announced", false,
     [](HeadlessGame&) {
         Skin& skin = Skin::Get("poker");
         skin.SetState(Skin::State::Unlocked);
         SkinUnlockedPage::i->ShowSkinUnlocked(&skin);
     },
     [] { return SkinUnlockedPage::i->IsVisible(); }, nullptr},
    {"pause", false,
     [](HeadlessGame& game) {
         StartRun(game);
         Click(game, "GamePage/PauseButton");
     },
     [] { return App::GetState() == App::State::Pause && PausePage::i->IsVisible(); }, nullptr},
    {"privacy settings", false, [](HeadlessGame&) { ConsentPage::i->Show(); },
     [] { return ConsentPage::i->IsVisible(); }, nullptr},
    {"debug page", true,
     [](HeadlessGame& game) {
         Click(game, "Buttons/Control");  // a development build starts on its launcher
         Frames(game, 120);
         Click(game, "MenuPage/MainMenuPage/DebugButton");
     },
     [] { return DebugPage::i && DebugPage::i->IsVisible(); }, nullptr},
    SkinPreview("watermelon", SkinsPage::BALLS),
    SkinPreview("wingRainbow", SkinsPage::WINGS),
    SkinPreview("hoopCheeseBack", SkinsPage::HOOPS),
    SkinPreview("PurpleFever", SkinsPage::FEVERS),
};

// Arguments: an index in STEADY_PAGES, whether the frames are drawn
// (offscreen) too. Every frame is counted once the page has been up for a
// second; it must still be up after the last one.
void BM_SteadyPageFrame(benchmark::State& state) {
    const SteadyPage& page = STEADY_PAGES[state.range(0)];
    state.SetLabel(page.name + (state.range(1) ? ", drawn" : ""));
    HeadlessGame game(page.debug, state.range(1) != 0);
    page.reach(game);
    Frames(game, page.settleFrames);
    if (!page.showing()) throw std::runtime_error(page.name + ": the page is not up");
    // A first pass of the input fills what it needs once.
    long frame = 0;
    for (; page.input && frame < 160; ++frame) {
        page.input(frame);
        game.session.Frame();
    }
    const float scrolledFrom = page.scrolled ? ScrollOffset(page.scrolled()) : 0;
    float scrolledMost = 0;
    // PAGES_BENCH_TRAP=1: a breakpoint on AllocationInMeasuredFrame shows each allocation's caller.
    const bool trap = std::getenv("PAGES_BENCH_TRAP") != nullptr;
    uint64_t allocations = 0;
    for (auto _ : state) {
        // The input counts with the frame: a window queues it as its frame begins.
        const uint64_t before = bench::Allocations();
        bench::SetAllocationTrap(trap);
        if (page.input) page.input(frame++);
        game.session.Frame();
        bench::SetAllocationTrap(false);
        allocations += bench::Allocations() - before;
        if (page.scrolled) scrolledMost = std::max(scrolledMost, std::abs(ScrollOffset(page.scrolled()) - scrolledFrom));
    }
    Report(state, allocations);
    if (!page.showing()) throw std::runtime_error(page.name + ": the page went away");
    if (page.scrolled && scrolledMost < 100) throw std::runtime_error(page.name + ": the list did not scroll");
}
BENCHMARK(BM_SteadyPageFrame)
    ->ArgNames({"page", "drawn"})
    ->ArgsProduct({benchmark::CreateDenseRange(0, int(std::size(STEADY_PAGES)) - 1, 1), {0}})
    ->Iterations(240);
BENCHMARK(BM_SteadyPageFrame)
    ->ArgNames({"page", "drawn"})
    ->ArgsProduct({benchmark::CreateDenseRange(0, int(std::size(STEADY_PAGES)) - 1, 1), {1}})
    ->Iterations(120);

// The mouse on the challenge list, through the window's own events: a wheel
// turn now and then, and a drag up and down with the button held.
void MouseOnTheList(long frame) {
    SDL_Event e{};
    const long phase = frame % 120;
    if (phase == 0 || phase == 60) {
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = phase == 0 ? -2 : 2;
    } else if (phase == 10 || phase == 40) {
        e.type = phase == 10 ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = phase == 10 ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = 90;
        e.button.y = phase == 10 ? 240 : 120;
    } else if (phase > 10 && phase < 40) {
        e.type = SDL_MOUSEMOTION;
        e.motion.state = SDL_BUTTON_LMASK;
        e.motion.x = 90;
        e.motion.y = int(240 - 4 * (phase - 10));
    } else {
        return;
    }
    SDL_PushEvent(&e);
}

// The menu at rest, or the challenge list under the mouse, in a window (the
// offscreen driver's) on a 60 Hz display whose frames take no time: the
// window's loop, its events, its pacing and its drawing, once the work
// handed ahead at start-up is done. Argument: 0 the menu, 1 the list.
void BM_WindowedMenuFrame(benchmark::State& state) {
    bench::TempFolder data;
    engine::InstantDisplayClock display(60);
    Options o;
    o.seed = 5;
    o.seedGiven = true;
    o.frames = 1L << 40;
    o.width = 180;  // small, so drawing is quick
    o.height = 320;
    o.dataDir = data.path.string();
    Session session(o, &display);
    if (session.Start() != 0) throw std::runtime_error("the game did not start");
    for (int f = 0; f < 600; ++f) session.Frame();
    if (!MenuPage::i || !MenuPage::i->IsVisible() || MenuPage::i->IsSliding())
        throw std::runtime_error("the menu is not at rest");
    const bool list = state.range(0) != 0;
    state.SetLabel(list ? "challenge list under the mouse" : "menu at rest");
    long frame = 0;
    if (list) {
        MenuPage::i->OpenChallengesPage();
        for (; frame < 240; ++frame) {  // a first pass fills what the input needs once
            MouseOnTheList(frame);
            session.Frame();
        }
    }
    const float scrolledFrom = list ? ScrollOffset(ChallengesPageObject()) : 0;
    float scrolledMost = 0;
    uint64_t allocations = 0;
    for (auto _ : state) {
        const uint64_t before = bench::Allocations();
        if (list) MouseOnTheList(frame++);
        session.Frame();
        allocations += bench::Allocations() - before;
        if (list) scrolledMost = std::max(scrolledMost, std::abs(ScrollOffset(ChallengesPageObject()) - scrolledFrom));
    }
    Report(state, allocations);
    if (list && !ChallengesPage::i->IsVisible()) throw std::runtime_error("the list went away");
    if (list && scrolledMost < 100) throw std::runtime_error("the list did not scroll");
}
BENCHMARK(BM_WindowedMenuFrame)->Arg(0)->Arg(1)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace
