// Picture recipes: read, then drawn small (the limits keep the full size
// affordable, but a fuzzer wants many inputs a second).
#include <algorithm>

#include "engine/art/ArtRecipe.h"
#include "engine/art/Rasterizer.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    try {
        engine::ArtRecipe recipe = engine::ArtRecipe::Parse(fuzz::Text(data, size));
        if (!recipe.UsedNames().empty()) return 0;  // drawn only once the library resolves them
        float scale = std::min(1.0f, 48.0f / float(std::max(recipe.width, recipe.height)));
        engine::Rasterize(recipe, scale);
    } catch (const engine::ArtError&) {
    }
    return 0;
}
