#pragma once
#include <cstdint>
#include <string>

#include "engine/image/Image.h"

namespace engine {

// Handle of a registered texture. 0 is the built-in plain white texture, so a
// quad without a texture draws in its colour alone.
using TextureId = uint32_t;
constexpr TextureId WHITE_TEXTURE = 0;

enum class TextureFilter { Linear, Nearest };

// Every texture of the game by name, kept as an Image on the CPU. The GL
// renderer uploads a texture the first time it is drawn and again whenever
// its version changes (Add or Update under an existing name).
class Textures {
public:
    // Registers (or replaces) the picture under `name` and returns its handle.
    // Replacing keeps the handle and bumps the version.
    static TextureId Add(const std::string& name, Image image, TextureFilter filter = TextureFilter::Linear);
    static void Update(TextureId id, Image image);
    // 0 when no texture bears the name.
    static TextureId Find(const std::string& name);
    // Throws std::out_of_range when no texture bears the name.
    static TextureId Get(const std::string& name);

    // The picture of a handle; the white texture is a 1 x 1 white image.
    // Unknown handles give nullptr.
    static const Image* GetImage(TextureId id);
    static const std::string& Name(TextureId id);
    static TextureFilter Filter(TextureId id);
    static int Width(TextureId id);
    static int Height(TextureId id);
    // Changes on every Add/Update; never repeats within the program, even
    // across a Clear, so a cached upload can tell it is stale.
    static uint64_t Version(TextureId id);
    static size_t Count();  // registered textures, not counting the white one

    static void Clear();    // also run when the Runtime shuts down
};

}  // namespace engine
