// What a frame pays for saving: one write-out of ten changed keys.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/TempFolder.h"
#include "engine/Log.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"

namespace {

const std::string KEYS[10] = {"Total Hoops Passed", "Total Swishes", "Total Games", "Best Score",
                              "Last Score", "Ball state", "Wings state", "Hoop state",
                              "Flame state", "Challenge 12 progress"};

void ChangeTenKeys(engine::KeyValueStore& store, int frame) {
    for (int k = 0; k < 10; ++k) store.SetInt(KEYS[k], frame * 10 + k);
}

// A store of a played-in size: a couple of hundred keys besides the ten.
void FillStore(engine::KeyValueStore& store) {
    for (int i = 0; i < 200; ++i) store.SetInt("Skin " + std::to_string(i) + " state", i % 3);
    ChangeTenKeys(store, 0);
    store.WriteOut();
}

void BM_SqliteWriteOutOfTenChangedKeys(benchmark::State& state) {
    engine::Log::SetEchoLevel(engine::LogLevel::Warning);
    bench::TempFolder folder("skyloop-store-bench-");
    engine::SqliteStore store((folder.path / "store.sqlite3").string());
    FillStore(store);
    store.Checkpoint();
    int frame = 1;
    for (auto _ : state) {
        state.PauseTiming();
        ChangeTenKeys(store, frame++);
        // A checkpoint is what the game does at quiet moments; keep it out of the frame cost.
        if (frame % 1000 == 0) store.Checkpoint();
        state.ResumeTiming();
        benchmark::DoNotOptimize(store.WriteOut());
    }
    state.counters["forced checkpoints"] = store.forcedCheckpoints();
}
BENCHMARK(BM_SqliteWriteOutOfTenChangedKeys);

// The same with the ten writes inside the measured frame.
void BM_SqliteTenWritesAndWriteOut(benchmark::State& state) {
    engine::Log::SetEchoLevel(engine::LogLevel::Warning);
    bench::TempFolder folder("skyloop-store-bench-");
    engine::SqliteStore store((folder.path / "store.sqlite3").string());
    FillStore(store);
    store.Checkpoint();
    int frame = 1;
    for (auto _ : state) {
        ChangeTenKeys(store, frame++);
        benchmark::DoNotOptimize(store.WriteOut());
        if (frame % 1000 == 0) {
            state.PauseTiming();
            store.Checkpoint();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_SqliteTenWritesAndWriteOut);

// A checkpoint after a thousand frames of writes: what a quiet moment costs.
void BM_SqliteCheckpointAfterAThousandWriteOuts(benchmark::State& state) {
    engine::Log::SetEchoLevel(engine::LogLevel::Warning);
    bench::TempFolder folder("skyloop-store-bench-");
    engine::SqliteStore store((folder.path / "store.sqlite3").string());
    FillStore(store);
    int frame = 1;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 1000; ++i) {
            ChangeTenKeys(store, frame++);
            store.WriteOut();
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(store.Checkpoint());
    }
}
BENCHMARK(BM_SqliteCheckpointAfterAThousandWriteOuts)->Unit(benchmark::kMillisecond);

void BM_MemoryTenWritesAndWriteOut(benchmark::State& state) {
    engine::MemoryStore store;
    FillStore(store);
    int frame = 1;
    for (auto _ : state) {
        ChangeTenKeys(store, frame++);
        benchmark::DoNotOptimize(store.WriteOut());
    }
}
BENCHMARK(BM_MemoryTenWritesAndWriteOut);

}  // namespace
