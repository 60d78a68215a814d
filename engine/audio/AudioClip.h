#pragma once
#include <string>
#include <vector>

namespace engine {

// A short sound in memory: mono float samples in -1..1.
struct AudioClip {
    static constexpr int SAMPLE_RATE = 44100;

    std::string name;
    int sampleRate = SAMPLE_RATE;
    std::vector<float> samples;

    float duration() const { return sampleRate > 0 ? float(samples.size()) / float(sampleRate) : 0.0f; }
    float Peak() const;  // largest absolute sample
    float Rms() const;   // loudness over the whole clip
};

}  // namespace engine
