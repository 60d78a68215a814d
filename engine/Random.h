#pragma once
#include <cstdint>

namespace engine {

// The one random source of the game. Every draw goes through it so a seed
// reproduces a run. The generator is our own (xoshiro128**) so that the same
// seed gives the same numbers on every platform and standard library.
class Random {
public:
    static void Seed(uint64_t seed);
    // Uniform in [0, 1].
    static float Value();
    // Uniform float in [min, max].
    static float Range(float min, float max);
    // Uniform integer in [min, max) (max exclusive), like a dice of max-min faces.
    static int Range(int min, int max);
    static uint64_t Draws();  // draws since the last seed
private:
    static uint32_t Next();
};

}  // namespace engine
