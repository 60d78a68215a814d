/*
 * Keeps one generator state for the whole process and derives floats and integers from its 32-bit
 * draws. Seed spreads a 64-bit seed over the four state words and restarts the draw count; Next
 * advances the words and counts.
 */
#include "engine/Random.h"

namespace engine {
namespace {
struct State { uint32_t s[4]; uint64_t draws; };
State& S() { static State st{{0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x71374491u}, 0}; return st; }
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}

void Random::Seed(uint64_t seed) {
    auto& st = S();
    uint64_t x = seed;
    uint64_t a = SplitMix(x), b = SplitMix(x);
    st.s[0] = uint32_t(a); st.s[1] = uint32_t(a >> 32); st.s[2] = uint32_t(b); st.s[3] = uint32_t(b >> 32);
    // A state of four zeros would stay zero under shifts and xors, and each draw would be 0.
    if ((st.s[0] | st.s[1] | st.s[2] | st.s[3]) == 0) st.s[0] = 1;
    st.draws = 0;
}

uint32_t Random::Next() {
    auto& st = S();
    ++st.draws;
    uint32_t* s = st.s;
    const uint32_t result = Rotl(s[1] * 5, 7) * 9;
    const uint32_t t = s[1] << 9;
    s[2] ^= s[0]; s[3] ^= s[1]; s[1] ^= s[2]; s[0] ^= s[3];
    s[2] ^= t; s[3] = Rotl(s[3], 11);
    return result;
}

// Keeps the top 24 bits, which a float holds exactly; dividing by 2^24 - 1 makes 1 reachable.
float Random::Value() { return float(Next() >> 8) / float((1u << 24) - 1); }
float Random::Range(float min, float max) { return min + Value() * (max - min); }
int Random::Range(int min, int max) {
    // An empty range costs no draw, so the sequence does not advance.
    if (max <= min) return min;
    uint32_t span = uint32_t(max - min);
    // Scales by the high half of the product: a draw of 0x80000000 with span 6 gives 3.
    return min + int(uint64_t(Next()) * span >> 32);
}
uint64_t Random::Draws() { return S().draws; }

}  // namespace engine
