#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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
//
// A picture may also be registered as the way to draw it: it is drawn the
// first time its pixels are asked for, so nothing that is never shown costs
// anything, and once uploaded its pixels can be dropped and drawn again if
// ever needed.
class Textures {
public:
    // Registers (or replaces) the picture under `name` and returns its handle.
    // Replacing keeps the handle and bumps the version.
    static TextureId Add(const std::string& name, Image image, TextureFilter filter = TextureFilter::Linear);
    // Registers (or replaces) a picture whose pixels its owner shares, changes
    // in place and then calls Changed: the registry keeps no copy of its own.
    static TextureId AddShared(const std::string& name, std::shared_ptr<const Image> pixels,
                               TextureFilter filter = TextureFilter::Linear);
    // A shared picture's pixels changed: the renderer uploads them again.
    static void Changed(TextureId id);
    // Registers a picture of this size that `draw` makes when first needed.
    // `draw` may run on any thread and must give the size promised.
    static TextureId AddDrawn(const std::string& name, int width, int height, std::function<Image()> draw,
                              TextureFilter filter = TextureFilter::Linear);
    // Registers (or resizes) a picture the GL renderer draws itself, from
    // quads given to RenderQueue::DrawInto; it has no pixels on the CPU.
    static TextureId AddRendered(const std::string& name, int width, int height);
    static bool IsRendered(TextureId id);
    // Drops the pixels of a picture registered with AddDrawn (the renderer
    // does so once they are uploaded); other pictures keep theirs.
    static void ReleaseImage(TextureId id);
    // One task per picture never drawn yet, each drawing it if it still is
    // not by then; the tasks may run on worker threads while the game goes on.
    static std::vector<std::function<void()>> PendingDrawings();
    // True when the picture's pixels are in memory now.
    static bool IsDrawn(TextureId id);
    // How many times pictures registered with AddDrawn have been drawn in
    // this program, redraws included.
    static uint64_t Drawings();
    // Bytes of pixels that pictures registered with AddDrawn hold now: drawn
    // and not let go (by the renderer once uploaded). Any thread may ask.
    static size_t HeldBytes();
    static void Update(TextureId id, Image image);
    // 0 when no texture bears the name.
    static TextureId Find(const std::string& name);
    // Throws std::out_of_range when no texture bears the name.
    static TextureId Get(const std::string& name);

    // The picture of a handle, drawn now if it was not yet; the white
    // texture is a 1 x 1 white image. Unknown handles give nullptr.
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
