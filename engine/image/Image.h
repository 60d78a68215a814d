#pragma once
#include <cstdint>
#include <vector>

#include "engine/Math.h"

namespace engine {

// A picture in memory, row 0 at the top. Art is drawn into these and
// uploaded as textures; screenshots are read back into them. Most are RGBA8
// with straight (not premultiplied) alpha; a glyph atlas keeps only its
// coverage, one byte a pixel, a quarter of the memory.
struct Image {
    int width = 0;
    int height = 0;
    int channels = 4;           // 4: RGBA; 1: coverage alone (white where covered)
    std::vector<uint8_t> rgba;  // width * height * channels bytes
    // RGBA already multiplied by its alpha (made ready for upload ahead of
    // time), and then whether every pixel is fully opaque.
    bool premultiplied = false;
    bool opaque = false;

    Image() = default;
    Image(int w, int h, int c = 4) : width(w), height(h), channels(c), rgba(size_t(w) * size_t(h) * size_t(c), 0) {}
    bool empty() const { return width <= 0 || height <= 0; }
    uint8_t* Pixel(int x, int y) { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * size_t(channels)]; }
    const uint8_t* Pixel(int x, int y) const { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * size_t(channels)]; }
    uint8_t Alpha(int x, int y) const { return Pixel(x, y)[channels - 1]; }
    Color At(int x, int y) const {
        const uint8_t* p = Pixel(x, y);
        if (channels == 1) return {1, 1, 1, p[0] / 255.0f};
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    }
};

}  // namespace engine
