// Cost of one frame of the ball's looks: wings settling, the shader fire
// easing, the smoke trails and the fever flame, with the ball flying along.
// Also counts allocations per frame once the systems are warm (goal: none,
// every particle lives in its system's reserved pool).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>

#include "bench/AllocationCounter.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/audio/AudioClips.h"
#include "engine/particles/ParticleSystem.h"
#include "run/BobbleAnimation.h"
#include "run/DifficultyTable.h"
#include "run/Fever.h"
#include "run/Parameters.h"
#include "scenes/Art.h"
#include "scenes/BallLooks.h"
#include "scenes/RunTemplates.h"

namespace {

constexpr float FRAME = 1.0f / 60;

struct BallOnly {
    engine::Runtime runtime;
    engine::GameObject* ball = nullptr;

    BallOnly() {
        art::RegisterTextures();
        engine::AudioClips::LoadAll(engine::AudioClips::DefaultDirectory());
        RegisterRunTemplates(runtime);
        runtime.BeginConstruction();
        engine::GameObject::Create("Parameters")->AddComponent<Parameters>().parameters = LoadDifficultyTable();
        ball = engine::GameObject::Create("Bobble");
        BuildBallLooks(*ball);
        runtime.EndConstruction();
    }
    // The ball flies along at the scroll speed, flapping now and then.
    void Frame(long k) {
        auto& p = ball->transform().localPosition;
        p.x += 5 * FRAME;
        p.y = 3 * float((k % 40) - 20) / 20;
        if (k % 40 == 0) BobbleAnimation::i->Flap();
        runtime.Tick(FRAME);
    }
};

void Measure(benchmark::State& state, BallOnly& game) {
    long k = 0;
    for (int f = 0; f < 300; ++f) game.Frame(k++);  // every system at its steady count
    uint64_t before = bench::Allocations();
    int64_t frames = 0;
    for (auto _ : state) {
        game.Frame(k++);
        ++frames;
    }
    state.counters["allocs/frame"] = double(bench::Allocations() - before) / double(frames ? frames : 1);
    int particles = 0;
    std::vector<engine::ParticleSystem*> systems;
    game.ball->GetComponentsInChildren(systems);
    for (auto* s : systems) particles += s->particleCount();
    state.counters["particles"] = particles;
}

void BM_BallLooksFlying(benchmark::State& state) {
    BallOnly game;
    Measure(state, game);
}
BENCHMARK(BM_BallLooksFlying)->Unit(benchmark::kMicrosecond);

void BM_BallLooksSmoking(benchmark::State& state) {
    BallOnly game;
    BobbleAnimation::i->SetOnFire(2);
    Measure(state, game);
}
BENCHMARK(BM_BallLooksSmoking)->Unit(benchmark::kMicrosecond);

void BM_BallLooksOnFire(benchmark::State& state) {
    BallOnly game;
    BobbleAnimation::i->SetOnFire(2);
    BobbleAnimation::i->SetOnFire(3);
    Measure(state, game);
}
BENCHMARK(BM_BallLooksOnFire)->Unit(benchmark::kMicrosecond);

}  // namespace
