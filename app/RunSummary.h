#pragma once
#include <string>

#include "core/Neuron.h"

// Counts what the runs of a headless session did, from the bus events.
struct RunSummary {
    long runs = 0;
    long hoopsPassed = 0;
    long swishes = 0;
    int bestScore = 0;
    long frames = 0;
    int lastRunHoops = 0;

    void Observe(const Neuron::Raise& raise, int scoreNow);
    std::string Json() const;
};
