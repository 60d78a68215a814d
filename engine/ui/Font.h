#pragma once
#include <memory>
#include <string>

#include "engine/image/Image.h"
#include "engine/render/Rect.h"
#include "engine/render/Textures.h"

namespace engine {

enum class FontStyle { Regular, Bold };

// A glyph's place in the atlas and its box around the pen position, in
// atlas pixels at RASTER_SIZE (y down from the baseline, as in the font).
struct AtlasGlyph {
    int page = 0;         // which atlas texture of the font
    RectInt pixels;       // region of that page; empty for blank glyphs (a space)
    int x0 = 0, y0 = 0;   // top-left of the box relative to the pen
    int x1 = 0, y1 = 0;   // bottom-right
};

// DejaVu Sans and DejaVu Sans Bold, read with stb_truetype. Layout uses the
// metrics only (headless runs measure text without drawing); a glyph is
// rasterised into the style's atlas the first time it is drawn. The atlas is
// a list of fixed-size pages, each a texture of engine::Textures named
// "UiFont/<file name>/<page>"; a full page starts a new one, so a glyph's
// texture coordinates never change once given out. Sizes are in em: a size
// of 48 makes the font's em square 48 units tall.
class Font {
public:
    static constexpr float RASTER_SIZE = 64;  // atlas pixels per em
    static constexpr int PADDING = 2;         // empty pixels around each glyph, against bleeding
    static constexpr int PAGE_SIZE = 1024;    // atlas pages are square

    static Font& Get(FontStyle style);
    // Where the font files are looked for; the Debian fonts-dejavu-core place by default.
    static void SetDirectory(std::string directory);
    static const std::string& directory();
    // Hands every atlas that gained glyphs to engine::Textures.
    static void UploadAtlases();

    ~Font();
    bool loaded() const;
    const std::string& fileName() const { return fileName_; }

    // Metrics in font units; multiply by Scale(size) for a size in em.
    float Scale(float size) const;
    int ascent() const { return ascent_; }
    int descent() const { return descent_; }  // negative: below the baseline
    int lineGap() const { return lineGap_; }
    int Advance(char32_t c);
    int Kerning(char32_t left, char32_t right);
    bool HasGlyph(char32_t c);

    // The glyph's atlas entry, rasterising it on first use.
    const AtlasGlyph& Glyph(char32_t c);
    static Rect Uv(const AtlasGlyph& glyph);  // its region in 0..1 texture coordinates
    // The texture of an atlas page (registered on first use).
    TextureId texture(int page);
    size_t pageCount() const;
    const Image& page(int page) const;
    size_t rasterisedCount() const;

private:
    explicit Font(std::string fileName);
    void Load();
    void Upload();
    void ForgetTextures();
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string fileName_;
    int ascent_ = 0, descent_ = 0, lineGap_ = 0;
};

}  // namespace engine
