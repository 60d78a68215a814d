#pragma once
#include "engine/art/ArtRecipe.h"
#include "engine/image/Image.h"

namespace engine {

// Draws a recipe into a picture with smooth (area-coverage) edges and
// straight alpha. `scale` resizes the result: 0.5 gives half the pixels.
// Fully transparent pixels take the colour of their drawn neighbours so that
// filtered textures show no dark fringe. The recipe must have no unresolved
// "use" (ArtLibrary resolves them); otherwise std::logic_error.
Image Rasterize(const ArtRecipe& recipe, float scale = 1.0f);
// The size in pixels Rasterize gives, without drawing.
struct PixelSize {
    int width, height;
};
PixelSize RasterizedSize(const ArtRecipe& recipe, float scale = 1.0f);

}  // namespace engine
