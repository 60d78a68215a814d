#include "engine/image/Premultiply.h"

#include <bit>
#include <cstring>

#include "engine/image/Image.h"

namespace engine {

static_assert(std::endian::native == std::endian::little, "pixels are read as little-endian words");

namespace {
// A pixel as one word, red and blue in two 16-bit lanes and green in a
// third, with no branch, so the compiler does many at once.
// c * a / 255 rounded is (x + 1 + (x >> 8)) >> 8 for x = c * a + 127.
inline uint32_t PremultipliedWord(uint32_t p) {
    const uint32_t a = p >> 24;
    uint32_t rb = (p & 0x00FF00FFu) * a + 0x007F007Fu;
    rb = ((rb + 0x00010001u + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    uint32_t g = ((p >> 8) & 0xFFu) * a + 0x7Fu;
    g = ((g + 1 + (g >> 8)) >> 8) & 0xFFu;
    return rb | (g << 8) | (a << 24);
}
}  // namespace

bool Premultiply(const uint8_t* __restrict from, uint8_t* __restrict to, size_t bytes) {
    uint32_t alphas = 0xFF;
    for (size_t i = 0; i + 3 < bytes; i += 4) {
        uint32_t p;
        std::memcpy(&p, from + i, 4);
        alphas &= p >> 24;
        const uint32_t out = PremultipliedWord(p);
        std::memcpy(to + i, &out, 4);
    }
    return alphas == 0xFF;
}

void PremultiplyInPlace(Image& image) {
    if (image.premultiplied || image.channels != 4) return;
    uint8_t* pixels = image.rgba.data();
    uint32_t alphas = 0xFF;
    for (size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
        uint32_t p;
        std::memcpy(&p, pixels + i, 4);
        alphas &= p >> 24;
        p = PremultipliedWord(p);
        std::memcpy(pixels + i, &p, 4);
    }
    image.premultiplied = true;
    image.opaque = alphas == 0xFF;
}

}  // namespace engine
