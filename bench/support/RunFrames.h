#pragma once
// Times the frames of a game played in-process and counts their allocations,
// a run's steady frames apart from the others. A steady frame starts and ends
// inside a run (waiting for the first tap, or playing): the frame that starts
// a run, the one that ends it and the pages between runs are counted apart,
// since loading a page, the analytics lines and the end-of-run records may
// allocate. Every steady frame must not.
//
// Include bench/AllocationCounter.h before it, from the benchmark's one file.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/App.h"

namespace bench {

// The number of the frame being measured, for a debugger to print beside
// each allocation's caller; the steady frames that allocate are listed by
// number on stderr when the trap is set.
inline int64_t measuredFrame = 0;

inline bool InRun(App::State s) { return s == App::State::WaitForStart || s == App::State::Playing; }

class RunFrames {
public:
    // `trapVariable`: when that environment variable is set, every allocation
    // of a measured frame calls AllocationInMeasuredFrame(), for a debugger's
    // breakpoint to show where it comes from.
    explicit RunFrames(const char* trapVariable) : trap_(std::getenv(trapVariable) != nullptr) {
        micros_.reserve(1 << 20);
    }

    template <class Frame>
    void Measure(Frame&& frame) {
        const bool wasInRun = InRun(App::GetState());
        const uint64_t before = Allocations();
        SetAllocationTrap(trap_);
        const auto start = std::chrono::steady_clock::now();
        frame();
        const auto end = std::chrono::steady_clock::now();
        SetAllocationTrap(false);
        const uint64_t made = Allocations() - before;
        if (wasInRun && InRun(App::GetState())) {
            if (trap_ && made) std::fprintf(stderr, "steady frame %lld allocated %llu times\n", (long long)measuredFrame, (unsigned long long)made);
            steadyAllocations_ += made;
            ++steadyFrames_;
        } else {
            otherAllocations_ += made;
            ++otherFrames_;
        }
        ++measuredFrame;
        if (micros_.size() < micros_.capacity())
            micros_.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }

    void Report(benchmark::State& state) {
        std::sort(micros_.begin(), micros_.end());
        auto at = [&](double q) { return micros_.empty() ? 0.0 : micros_[size_t(q * double(micros_.size() - 1))]; };
        state.counters["steady allocs/frame"] = double(steadyAllocations_) / double(std::max<int64_t>(steadyFrames_, 1));
        state.counters["steady frames"] = double(steadyFrames_);
        state.counters["other allocs/frame"] = double(otherAllocations_) / double(std::max<int64_t>(otherFrames_, 1));
        state.counters["median_us"] = at(0.5);
        state.counters["p99_us"] = at(0.99);
        state.counters["max_us"] = at(1.0);
    }

    int64_t steadyFrames() const { return steadyFrames_; }

private:
    bool trap_;
    std::vector<double> micros_;
    int64_t steadyFrames_ = 0, otherFrames_ = 0;
    uint64_t steadyAllocations_ = 0, otherAllocations_ = 0;
};

}  // namespace bench
