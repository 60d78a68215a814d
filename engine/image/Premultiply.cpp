#include "engine/image/Premultiply.h"

#include <bit>
#include <cstring>

namespace engine {

static_assert(std::endian::native == std::endian::little, "pixels are read as little-endian words");

bool Premultiply(const uint8_t* __restrict from, uint8_t* __restrict to, size_t bytes) {
    uint32_t alphas = 0xFF;
    // A pixel at a time as one word, red and blue in two 16-bit lanes and
    // green in a third, with no branch, so the compiler does many at once.
    // c * a / 255 rounded is (x + 1 + (x >> 8)) >> 8 for x = c * a + 127.
    for (size_t i = 0; i + 3 < bytes; i += 4) {
        uint32_t p;
        std::memcpy(&p, from + i, 4);
        const uint32_t a = p >> 24;
        alphas &= a;
        uint32_t rb = (p & 0x00FF00FFu) * a + 0x007F007Fu;
        rb = ((rb + 0x00010001u + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
        uint32_t g = ((p >> 8) & 0xFFu) * a + 0x7Fu;
        g = ((g + 1 + (g >> 8)) >> 8) & 0xFFu;
        const uint32_t out = rb | (g << 8) | (a << 24);
        std::memcpy(to + i, &out, 4);
    }
    return alphas == 0xFF;
}

}  // namespace engine
