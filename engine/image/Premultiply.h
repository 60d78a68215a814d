#pragma once
#include <cstddef>
#include <cstdint>

namespace engine {

struct Image;

// Straight RGBA8 pixels into premultiplied ones (each colour times alpha,
// rounded to nearest), `bytes` a multiple of 4. Returns whether every pixel
// is fully opaque. `from` and `to` do not overlap.
bool Premultiply(const uint8_t* from, uint8_t* to, size_t bytes);
// The same for a picture of straight RGBA8 in place: sets its flags.
void PremultiplyInPlace(Image& image);

}  // namespace engine
