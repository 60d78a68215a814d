#pragma once

#include "engine/render/ImageFilter.h"

namespace engine {

// Shows the picture as coarse square cells, each the colour at its centre.
// The shader reads "_CellSize" (cell side in pixels); the renderer draws the
// picture at one pixel a cell for it when it comes first.
class PixelateFilter : public ImageFilter {
public:
    PixelateFilter() : ImageFilter("Pixelate") {}
    explicit PixelateFilter(float cells) : ImageFilter("Pixelate"), cellsAcross(cells) {}

    // Cells across the picture's width; the cells stay square, so the same
    // look holds at any window size.
    float cellsAcross = 72;

    float CellSize(int width) const;
    float CellSize(int width, int /*height*/) const override { return CellSize(width); }
    void Prepare(int width, int height) override;
};

}  // namespace engine
