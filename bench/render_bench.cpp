// Render time per frame at 540 x 960: the demo scene (sky, ground, the winged
// ball on fire, three hoops, a particle burst, a marked-up text) with 0, 1 or
// 2 image filters, and a crowd of sprites over it. A frame is timed until the
// GL has finished it. The window is offscreen, so frames are not copied out
// to it. "allocs/frame" counts the C++ allocations of a frame (goal: none).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <new>

#include "bench/AllocationCounter.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/platform/Window.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/NegativeFilter.h"
#include "engine/render/PixelateFilter.h"
#include "tests/engine/render/DemoScene.h"

namespace {

using namespace engine;

struct Stage {
    Runtime runtime;
    std::unique_ptr<Window> window;
    std::unique_ptr<GlRenderer> renderer;

    bool Open(benchmark::State& state) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WindowOptions options;
        options.offscreen = true;
        try {
            window = std::make_unique<Window>(options);
            renderer = std::make_unique<GlRenderer>(*window);
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return false;
        }
        // Each frame is drawn: a frozen scene shown again from its copy would time the copy.
        renderer->SetReuseStillFrames(false);
        runtime.AddSystem(renderer.get());
        return true;
    }
    ~Stage() {
        if (renderer) runtime.RemoveSystem(renderer.get());
    }
    void Time(benchmark::State& state) {
        uint64_t frames = 0, before = bench::Allocations();
        for (auto _ : state) {
            renderer->RenderFrame(true);
            renderer->Finish();
            ++frames;
        }
        state.counters["allocs/frame"] = double(bench::Allocations() - before) / double(frames ? frames : 1);
        state.counters["quads"] = double(renderer->stats().worldQuads + renderer->stats().overlayQuads);
        state.counters["draws"] = double(renderer->stats().drawCalls);
    }
};

void AddFilters(Camera& camera, int filters) {
    if (filters >= 1) camera.gameObject().AddComponent<PixelateFilter>();
    if (filters >= 2) camera.gameObject().AddComponent<NegativeFilter>();
}

void BM_DemoScene(benchmark::State& state) {
    Log::SetEchoLevel(LogLevel::Warning);
    Stage stage;
    if (!stage.Open(state)) return;
    Random::Seed(7);
    demo::DemoScene scene = demo::BuildDemoScene();
    AddFilters(*scene.camera, int(state.range(0)));
    for (int i = 0; i < 12; ++i) stage.runtime.Tick(1.0f / 60);  // the burst in flight
    stage.Time(state);
}
BENCHMARK(BM_DemoScene)->Arg(0)->Arg(1)->Arg(2)->ArgName("filters")->Unit(benchmark::kMillisecond);

// Several hundred sprites of one atlas over the demo scene.
void BM_SpriteCrowd(benchmark::State& state) {
    Log::SetEchoLevel(LogLevel::Warning);
    Stage stage;
    if (!stage.Open(state)) return;
    Random::Seed(11);
    demo::DemoScene scene = demo::BuildDemoScene();
    const char* pictures[] = {"ball", "spark", "hoopFront", "smoke"};
    for (int i = 0; i < state.range(0); ++i) {
        auto& r = demo::Place(pictures[i % 4], {Random::Range(-5.5f, 5.5f), Random::Range(-9.5f, 9.5f)}, 30 + i % 3);
        r.transform().localScale = {0.5f, 0.5f, 1};
        r.transform().localEulerAngles = {0, 0, Random::Range(0.0f, 360.0f)};
    }
    for (int i = 0; i < 12; ++i) stage.runtime.Tick(1.0f / 60);
    stage.Time(state);
}
BENCHMARK(BM_SpriteCrowd)->Arg(300)->Arg(1000)->ArgName("sprites")->Unit(benchmark::kMillisecond);

}  // namespace
