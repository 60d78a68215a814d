/*
 * Derives the cell side in pixels from the picture's width: 720 over 72 cells gives 10.
 */
#include "engine/render/PixelateFilter.h"

#include <algorithm>

namespace engine {

float PixelateFilter::CellSize(int width) const {
    if (cellsAcross <= 0) return 1;
    return std::max(1.0f, float(width) / cellsAcross);
}

void PixelateFilter::Prepare(int width, int /*height*/) { material().SetFloat("_CellSize", CellSize(width)); }

}  // namespace engine
