#pragma once
#include <cstdio>

#include "core/Neuron.h"

// Writes one JSON line per bus event, at the moment it is raised:
// {"frame":812,"time":13.52,"event":"PassHoop","arg":3,"state":"Playing","score":9}
class EventLog {
public:
    explicit EventLog(std::FILE* out) : out_(out) {}
    void Write(const Neuron::Raise& raise) const;

private:
    std::FILE* out_ = nullptr;
};
