#pragma once
#include <memory>
#include <string>
#include <vector>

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

// One font file a style draws from: its path, and which face of a
// collection (.ttc) it is.
struct FontFace {
    std::string path;
    int index = 0;
};

// The interface's two styles, read with stb_truetype. A style draws from a
// list of faces: each character comes from the first face that has it (so a
// Latin face can be followed by one for Japanese), and the first face gives
// the line metrics. By default a style is DejaVu Sans (or Bold) from
// directory(); UseFaces changes that until the Runtime ends. Layout uses the
// metrics only (headless runs measure text without drawing); a glyph is
// rasterised into the style's atlas the first time it is drawn or warmed.
// The atlas is a list of fixed-size pages of coverage (one byte a pixel,
// drawn with the "Text" shader), each a texture of engine::Textures
// named "UiFont/<first face's file name>/<page>"; a full page starts a new
// one, so a glyph's texture coordinates never change once given out. Sizes
// are in em: a size of 48 makes the font's em square 48 units tall.
class Font {
public:
    static constexpr float RASTER_SIZE = 64;  // atlas pixels per em
    static constexpr int PADDING = 2;         // empty pixels around each glyph, against bleeding
    static constexpr int PAGE_SIZE = 1024;    // atlas pages are this wide
    // and half as tall: the Latin and Cyrillic letters of a style fill one,
    // and a page costs its megabyte twice (here and in the driver).
    static constexpr int PAGE_HEIGHT = 512;

    static Font& Get(FontStyle style);
    // Where the default font files are looked for; the Debian fonts-dejavu-core place by default.
    static void SetDirectory(std::string directory);
    static const std::string& directory();
    // The faces a style draws from, in order. Forgets every glyph measured or
    // drawn so far; the files are read when the style is next used.
    static void UseFaces(FontStyle style, std::vector<FontFace> faces);
    // Hands every atlas that gained glyphs to engine::Textures.
    static void UploadAtlases();

    ~Font();
    bool loaded() const;  // the first face could be read
    const std::string& fileName() const { return fileName_; }  // of the first face
    const std::vector<FontFace>& faces() const { return faces_; }

    // Metrics in the first face's font units; multiply by Scale(size) for a size in em.
    float Scale(float size) const;
    int ascent() const { return ascent_; }
    int descent() const { return descent_; }  // negative: below the baseline
    int lineGap() const { return lineGap_; }
    float Advance(char32_t c);
    float Kerning(char32_t left, char32_t right);  // within one face; none across faces
    bool HasGlyph(char32_t c);  // some face has it

    // Rasterises every character of a UTF-8 text ahead of its first draw.
    void Warm(const std::string& text);
    // The glyph's atlas entry, rasterising it on first use.
    const AtlasGlyph& Glyph(char32_t c);
    static Rect Uv(const AtlasGlyph& glyph);  // its region in 0..1 texture coordinates
    // The texture of an atlas page (registered on first use).
    TextureId texture(int page);
    size_t pageCount() const;
    const Image& page(int page) const;
    size_t rasterisedCount() const;

private:
    explicit Font(std::vector<FontFace> faces);
    static Font& Instance(FontStyle style);  // without reading its files
    void Load();
    void Reset(std::vector<FontFace> faces);
    void Upload();
    void ForgetTextures();
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::vector<FontFace> faces_;
    std::string fileName_;
    int ascent_ = 0, descent_ = 0, lineGap_ = 0;
};

}  // namespace engine
