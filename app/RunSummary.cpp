/*
 * Tallies runs, hoops, swishes and the best score from game events, and formats the totals as one
 * JSON object. Observe leaves `frames` alone, so it must be set from outside.
 */
#include "app/RunSummary.h"

#include <algorithm>

void RunSummary::Observe(const Neuron::Raise& r, int scoreNow) {
    switch (r.event) {
        case Neuron::Event::NewGame:
            ++runs;
            // Restarts with each run, while hoopsPassed goes on over the session.
            lastRunHoops = 0;
            break;
        case Neuron::Event::PassHoop:
            ++hoopsPassed;
            ++lastRunHoops;
            if (r.swish >= 2) ++swishes;
            // The score is raised by this pass once Stats has run: count it ahead.
            bestScore = std::max(bestScore, scoreNow);
            break;
        case Neuron::Event::GameOver:
            bestScore = std::max(bestScore, scoreNow);
            break;
        default:
            break;
    }
}

std::string RunSummary::Json() const {
    return "{\"summary\":true,\"runs\":" + std::to_string(runs) + ",\"hoops\":" + std::to_string(hoopsPassed) +
           ",\"swishes\":" + std::to_string(swishes) + ",\"bestScore\":" + std::to_string(bestScore) +
           ",\"frames\":" + std::to_string(frames) + "}";
}
