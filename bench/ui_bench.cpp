// Cost of the interface in a steady frame: putting a menu's widgets into the
// render queue, the controls' per-frame work, hit testing a press, and laying
// out a changed text. Allocations per steady frame are counted (the goal is none).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <string>

#include "bench/AllocationCounter.h"
#include "engine/Runtime.h"
#include "engine/render/RenderQueue.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"

using namespace engine;

namespace {

// A menu like the game's: pages (groups) of buttons, each an image with a label.
Canvas& BuildMenu(int buttons) {
    GameObject* root = GameObject::Create("Canvas");
    auto& canvas = root->AddComponent<Canvas>();
    root->AddComponent<UiRect>();
    const int perPage = 10;
    GameObject* page = nullptr;
    for (int i = 0; i < buttons; ++i) {
        if (i % perPage == 0) {
            page = GameObject::Create("Page" + std::to_string(i / perPage), root);
            page->AddComponent<UiRect>().Stretch();
            page->AddComponent<UiGroup>();
            page->AddComponent<UiImage>().color = Color{1, 1, 1, 0.2f};
        }
        GameObject* b = GameObject::Create("Button" + std::to_string(i), page);
        auto& rect = b->AddComponent<UiRect>();
        rect.anchoredPosition = {0, float(i % perPage) * 150 - 700};
        rect.sizeDelta = {600, 120};
        b->AddComponent<UiImage>();
        b->AddComponent<UiButton>();
        GameObject* label = GameObject::Create("Label", b);
        label->AddComponent<UiRect>().Stretch();
        auto& text = label->AddComponent<UiText>();
        text.text = "<color=#ff8800>PLAY</color> " + std::to_string(i);
        text.alignment = TextAlignment::MiddleCenter;
        text.raycastTarget = false;
    }
    return canvas;
}

void BM_UiDrawMenu(benchmark::State& state) {
    Runtime runtime;
    Canvas& canvas = BuildMenu(int(state.range(0)));
    RenderQueue queue;
    canvas.Draw(queue);  // warm up: glyphs, layouts, buffers
    queue.Clear();
    canvas.Draw(queue);
    uint64_t before = bench::Allocations();
    size_t quads = 0;
    for (auto _ : state) {
        queue.Clear();
        canvas.Draw(queue);
        quads = queue.overlay().size();
        benchmark::DoNotOptimize(quads);
    }
    state.counters["quads"] = double(quads);
    state.counters["allocs/frame"] = double(bench::Allocations() - before) / double(state.iterations());
}
BENCHMARK(BM_UiDrawMenu)->Arg(20)->Arg(100);

// A whole headless frame with the controls' every-frame work (tint refresh).
void BM_UiFrameWithButtons(benchmark::State& state) {
    Runtime runtime;
    UiEventSystem events;
    BuildMenu(int(state.range(0)));
    for (int i = 0; i < 3; ++i) runtime.Tick(1.0f / 60.0f);
    uint64_t before = bench::Allocations();
    for (auto _ : state) runtime.Tick(1.0f / 60.0f);
    state.counters["allocs/frame"] = double(bench::Allocations() - before) / double(state.iterations());
}
BENCHMARK(BM_UiFrameWithButtons)->Arg(20)->Arg(100);

void BM_UiRaycast(benchmark::State& state) {
    Runtime runtime;
    UiEventSystem events;
    BuildMenu(int(state.range(0)));
    Vec2 point{270, 700};
    for (auto _ : state) benchmark::DoNotOptimize(events.Raycast(point));
}
BENCHMARK(BM_UiRaycast)->Arg(20)->Arg(100);

// A score line changing every frame: parse, upper-case, lay out.
void BM_UiTextChange(benchmark::State& state) {
    Runtime runtime;
    Canvas& canvas = BuildMenu(1);
    GameObject* o = GameObject::Create("Score", &canvas.gameObject());
    o->AddComponent<UiRect>().sizeDelta = {800, 200};
    auto& text = o->AddComponent<UiText>();
    text.upperCase = true;
    int score = 0;
    for (auto _ : state) {
        text.text = "<color=#ff8800>new best:</color> " + std::to_string(++score);
        benchmark::DoNotOptimize(text.Layout().glyphs.size());
    }
}
BENCHMARK(BM_UiTextChange);

}  // namespace
