// Start-up cost of the game's own content (drawing every picture, making
// every sound) and the audio thread's cost of mixing one buffer.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/art/ArtLibrary.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/Mixer.h"

namespace {

void BM_DrawAllArt(benchmark::State& state) {
    std::string dir = engine::ArtLibrary::DefaultDirectory();
    size_t pixels = 0;
    for (auto _ : state) {
        auto images = engine::ArtLibrary::LoadAll(dir);
        // Starts again with each load, so the counter holds the pixels of one full set of
        // pictures, not a sum over the iterations.
        pixels = 0;
        for (auto& [name, image] : images) pixels += size_t(image.width) * size_t(image.height);
        benchmark::DoNotOptimize(images);
    }
    state.counters["pixels"] = double(pixels);
    state.SetLabel("every resources/art picture, parse and draw");
}
BENCHMARK(BM_DrawAllArt)->Unit(benchmark::kMillisecond);

void BM_SynthesizeAllSounds(benchmark::State& state) {
    std::string dir = engine::AudioClips::DefaultDirectory();
    // Passing the result to DoNotOptimize keeps the compiler from treating the loading as unused
    // work.
    for (auto _ : state) benchmark::DoNotOptimize(engine::AudioClips::LoadAll(dir));
    state.SetLabel("every resources/sounds clip");
}
BENCHMARK(BM_SynthesizeAllSounds)->Unit(benchmark::kMillisecond);

// One device buffer (512 stereo frames) with eight sounds playing.
void BM_MixOneBuffer(benchmark::State& state) {
    // Loaded ahead of the loop, so the clip can be fetched by name below and loading stays out of
    // the measured time.
    engine::AudioClips::LoadAll(engine::AudioClips::DefaultDirectory());
    engine::Mixer mixer;
    auto clip = engine::AudioClips::Get("fail");
    // Two samples per frame: 512 * 2 = 1024 floats, the room Render is given for 512 frames of 2
    // channels.
    std::vector<float> out(512 * 2);
    for (auto _ : state) {
        // The clock stands still while the eight sounds are restarted, so every timed Render
        // begins from the same set instead of one that grows by eight each iteration.
        state.PauseTiming();
        mixer.StopAll();
        for (int i = 0; i < 8; ++i) mixer.Play(clip, 0.5f, true);
        state.ResumeTiming();
        mixer.Render(out.data(), 512, 2);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_MixOneBuffer)->Unit(benchmark::kMicrosecond);

}  // namespace
