// Cost of particle systems and object animations in a steady frame, and the
// allocations they make there (the goal is none: particles live in pools).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>

#include "bench/AllocationCounter.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/anim/ObjectAnimation.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/RenderQueue.h"

using namespace engine;

namespace {
constexpr float DT = 1.0f / 60.0f;

// A trail like the ball's smoke and flame: world space, moving emitter,
// steady rate, with a child system.
void AddTrail(GameObject* parent, int index) {
    GameObject* o = GameObject::Create("trail" + std::to_string(index), parent);
    // The object stays inactive until all settings are in place, so the system first becomes
    // active fully configured.
    o->SetActive(false);
    // At 90 particles a second living at most 1.2 s, about 108 are alive at once, which stays
    // under the 150 given here.
    auto& ps = o->AddComponent<ParticleSystem>(150);
    ps.rateOverTime = 90;
    ps.startLifetime = FloatRange(0.6f, 1.2f);
    ps.startSpeed = FloatRange(0.5f, 2);
    ps.startSize = FloatRange(0.2f, 0.5f);
    ps.startColor = ColorRange(Color{1, 0.6f, 0.1f, 1}, Color{1, 0.2f, 0, 1});
    ps.shape = EmissionShape::Cone(25, 0.2f);
    ps.SetSizeOverLifetime(1, 0.2f);
    ps.SetColorOverLifetime(Color::White(), Color{1, 1, 1, 0});
    ps.gravityModifier = -0.2f;
    ps.simulationSpace = SimulationSpace::World;
    o->SetActive(true);
}

void BM_ParticleFrame(benchmark::State& state) {
    const int systems = int(state.range(0));
    Runtime runtime;
    // A fixed seed, set before any trail exists, keeps the random draws repeatable between runs.
    Random::Seed(1);
    GameObject* ball = GameObject::Create("ball");
    for (int i = 0; i < systems; ++i) AddTrail(ball, i);
    RenderQueue queue;
    // 120 ticks of 1/60 s are 2 s, longer than the longest lifetime of 1.2 s, so particles are
    // already dying as fast as they are born.
    for (int i = 0; i < 120; ++i) {  // warm up: pools and the queue reach their steady size
        ball->transform().localPosition.x += 0.08f;
        runtime.Tick(DT);
        queue.Collect();
    }
    // Read after the warm-up, so that building the scene and first growth stay out of the
    // per-frame figure.
    uint64_t before = bench::Allocations();
    int64_t frames = 0;
    for (auto _ : state) {
        ball->transform().localPosition.x += 0.08f;
        runtime.Tick(DT);
        queue.Collect();
        benchmark::DoNotOptimize(queue.world().data());
        ++frames;
    }
    state.counters["allocs/frame"] = double(bench::Allocations() - before) / double(frames);
    // The size left by the last Collect, not an average over the frames.
    state.counters["quads"] = double(queue.world().size());
}
BENCHMARK(BM_ParticleFrame)->Arg(1)->Arg(3)->Arg(10)->Unit(benchmark::kMicrosecond);

void BM_ObjectAnimationFrame(benchmark::State& state) {
    const int count = int(state.range(0));
    Runtime runtime;
    for (int i = 0; i < count; ++i) {
        auto& anim = GameObject::Create("w")->AddComponent<ObjectAnimation>();
        AnimationClip clip = AnimationClip::PopIn("pop", 0.5f);
        // Looping keeps every clip busy: played once, 0.5 s would be over after 30 ticks and the
        // rest would time idle objects.
        clip.wrap = WrapMode::Loop;
        clip.localRotationZ.Add(0, 0).Add(0.5f, 30, Ease::InOut);
        anim.AddClip(std::move(clip));
        anim.Play();
    }
    // One tick outside the count takes the work of a first update.
    runtime.Tick(DT);
    uint64_t before = bench::Allocations();
    int64_t frames = 0;
    for (auto _ : state) {
        runtime.Tick(DT);
        ++frames;
    }
    state.counters["allocs/frame"] = double(bench::Allocations() - before) / double(frames);
}
BENCHMARK(BM_ObjectAnimationFrame)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
