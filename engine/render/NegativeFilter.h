#pragma once

#include "engine/render/ImageFilter.h"

namespace engine {

// Inverts every colour of the picture (1 - r, 1 - g, 1 - b).
class NegativeFilter : public ImageFilter {
public:
    NegativeFilter() : ImageFilter("Negative") {}
    bool pointwise() const override { return true; }
};

}  // namespace engine
