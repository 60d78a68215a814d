/*
 * Turns characters into glyph measures and into pixels on shared atlas pages, for one regular and
 * one bold font. Get() reads the font files at first use; Entry() then finds the face for a
 * character and caches its measures, and Glyph() draws it once, at RASTER_SIZE, into the current
 * page. Later faces fill gaps in the first, whose font units the advances and kerning are
 * converted to. Upload() passes changed pages to the texture registry, so many new glyphs cost one
 * transfer per page. Reset() throws all of this away, along with what references from Glyph()
 * point to.
 */
#include "engine/ui/Font.h"
#include "engine/ui/FontCheck.h"

#include <stb/stb_truetype.h>

#if defined(__unix__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#endif

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>
#include <filesystem>
#include <fstream>
#include <unordered_map>
#include <vector>

#include "engine/Log.h"
#include "engine/PerRun.h"
#include "engine/ui/Utf8.h"

namespace engine {
namespace {

// A font file followed by FONT_PADDING zero bytes for stb_truetype to read
// past a checked place into. The padding is never written: mapped as fresh
// zero pages it is not resident, where zeroing it would touch two megabytes
// a face.
class PaddedFile {
public:
    PaddedFile() = default;
    PaddedFile(const std::vector<unsigned char>& bytes, size_t padding) : size_(bytes.size() + padding) {
#if defined(__unix__) && !defined(__EMSCRIPTEN__)
        void* p = ::mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) throw std::bad_alloc();
        data_ = static_cast<unsigned char*>(p);
#else
        data_ = static_cast<unsigned char*>(std::calloc(size_, 1));
        if (!data_) throw std::bad_alloc();
#endif
        std::memcpy(data_, bytes.data(), bytes.size());
    }
    // The block keeps its address and the source is left empty, so pointers stb_truetype holds
    // into the file survive a move of the Face.
    PaddedFile(PaddedFile&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}
    PaddedFile& operator=(PaddedFile&& other) noexcept {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        return *this;
    }
    ~PaddedFile() {
        if (!data_) return;
#if defined(__unix__) && !defined(__EMSCRIPTEN__)
        ::munmap(data_, size_);
#else
        std::free(data_);
#endif
    }
    const unsigned char* data() const { return data_; }

private:
    unsigned char* data_ = nullptr;
    size_t size_ = 0;
};

// Opened at the end, so that the position is the size. A missing, empty or partly read file gives
// an empty vector, which Load() reports as unreadable.
std::vector<unsigned char> ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return {};
    const std::streamoff size = in.tellg();
    if (size <= 0) return {};
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return {};
    return bytes;
}

// Not kept per run: DefaultFaces() goes on using a directory that was set, also when a run ends
// and Instance() restores the defaults.
std::string& Directory() {
    static std::string dir = "/usr/share/fonts/truetype/dejavu";
    return dir;
}

std::vector<FontFace> DefaultFaces(FontStyle style) {
    return {{Directory() + (style == FontStyle::Bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf"), 0}};
}

}  // namespace

// What is derived from the faces lives here, so that replacing the object clears the glyph cache,
// the pages and the packing position together.
struct Font::Impl {
    struct Face {
        PaddedFile data;  // the info points into it
        stbtt_fontinfo info{};
        // With 2048 units per em in the first face and 1000 in this one the factor is 2.048, and
        // an advance of 500 becomes 1024.
        float toFirstUnits = 1;  // this face's font units in the first face's
    };
    std::vector<Face> faces;  // the ones that could be read, in order
    bool loaded = false;
    // Separate from loaded, so a font that failed is not read and logged again at each Get().
    bool triedLoading = false;
    struct GlyphEntry {
        int face = -1;  // -1: no face has it
        int index = 0;
        float advance = 0;
        bool rasterised = false;
        AtlasGlyph atlas;
    };
    std::unordered_map<char32_t, GlyphEntry> glyphs;
    size_t rasterised = 0;
    struct Page {
        std::shared_ptr<Image> image;  // shared with the texture registry, which keeps no copy
        TextureId texture;
        bool changed;
    };
    std::vector<Page> pages;
    // Shelf packing: glyphs go left to right in rows as tall as their tallest.
    int penX = 0, penY = 0, rowHeight = 0;

    // Misses are cached too. An unordered_map keeps its elements in place when it grows, so the
    // returned reference outlives later insertions; Kerning() holds two at once.
    GlyphEntry& Entry(char32_t c) {
        auto it = glyphs.find(c);
        if (it != glyphs.end()) return it->second;
        GlyphEntry e;
        for (size_t f = 0; f < faces.size(); ++f) {
            int index = stbtt_FindGlyphIndex(&faces[f].info, int(c));
            // Index 0 is the font's missing-glyph box: try the next face, and accept it only from
            // the last one. With no faces the entry keeps face -1 and advance 0.
            if (index == 0 && f + 1 < faces.size()) continue;
            int advance = 0, lsb = 0;
            stbtt_GetGlyphHMetrics(&faces[f].info, index, &advance, &lsb);
            // A character no face has shows the first face's empty box.
            e.face = index == 0 ? 0 : int(f);
            if (index == 0 && e.face != int(f)) stbtt_GetGlyphHMetrics(&faces[0].info, 0, &advance, &lsb);
            e.index = index;
            e.advance = float(advance) * faces[size_t(e.face)].toFirstUnits;
            break;
        }
        return glyphs.emplace(c, e).first->second;
    }
};

Font& Font::Instance(FontStyle style) {
    static Font regular(DefaultFaces(FontStyle::Regular));
    static Font bold(DefaultFaces(FontStyle::Bold));
    // The fonts outlive a run; the textures of their atlases do not, and the
    // faces a game chose were its own: the next run starts from the defaults.
    static PerRun<std::array<Font*, 2>> fonts{{&regular, &bold}, +[](std::array<Font*, 2>& both) {
        // A font still on its default file keeps its drawn glyphs and only registers new textures;
        // one given other files goes back to the defaults.
        for (FontStyle s : {FontStyle::Regular, FontStyle::Bold}) {
            Font& font = *both[s == FontStyle::Bold ? 1 : 0];
            if (font.faces_.size() != 1 || font.faces_[0].path != DefaultFaces(s)[0].path)
                font.Reset(DefaultFaces(s));
            else
                font.ForgetTextures();
        }
    }};
    (void)fonts;
    return style == FontStyle::Bold ? bold : regular;
}

Font& Font::Get(FontStyle style) {
    Font& font = Instance(style);
    if (!font.impl_->triedLoading) font.Load();
    return font;
}

// The directory has to change first, as DefaultFaces() builds its paths from it. Faces chosen with
// UseFaces() are replaced too.
void Font::SetDirectory(std::string directory) {
    Directory() = std::move(directory);
    for (FontStyle style : {FontStyle::Regular, FontStyle::Bold}) UseFaces(style, DefaultFaces(style));
}
const std::string& Font::directory() { return Directory(); }

void Font::UseFaces(FontStyle style, std::vector<FontFace> faces) {
    Instance(style).Reset(std::move(faces));
}

void Font::UploadAtlases() {
    for (FontStyle style : {FontStyle::Regular, FontStyle::Bold}) Get(style).Upload();
}

Font::Font(std::vector<FontFace> faces) : impl_(std::make_unique<Impl>()) { Reset(std::move(faces)); }
Font::~Font() = default;

void Font::Reset(std::vector<FontFace> faces) {
    // New pages register under the old pages' names, which replaces those textures.
    impl_ = std::make_unique<Impl>();
    faces_ = std::move(faces);
    fileName_ = faces_.empty() ? std::string() : std::filesystem::path(faces_[0].path).filename().string();
    ascent_ = descent_ = lineGap_ = 0;
}

void Font::Load() {
    impl_->triedLoading = true;
    for (size_t f = 0; f < faces_.size(); ++f) {
        const FontFace& face = faces_[f];
        Impl::Face loaded;
        const std::vector<unsigned char> bytes = ReadWhole(face.path);
        const std::string consequence = f == 0 ? "; texts will be empty" : "; its characters will be missing";
        // stb_truetype believes the file: a damaged one is refused before it reads it.
        FontCheck check = bytes.empty() ? FontCheck{"it is empty or cannot be read"} : CheckFont(bytes, face.index);
        if (!check.problem.empty()) {
            Log::Error("the font " + face.path + " is damaged (" + check.problem + ")" + consequence);
            // Without the first face there is no common unit for measures, so the later ones are
            // not tried; a bad later face is just left out.
            if (f == 0) return;
            continue;
        }
        loaded.data = PaddedFile(bytes, FONT_PADDING);
        if (!stbtt_InitFont(&loaded.info, loaded.data.data(), check.offset)) {
            Log::Error("cannot read the font " + face.path + consequence);
            if (f == 0) return;
            continue;
        }
        if (check.dropPairKerning) {
            loaded.info.gpos = 0;
            Log::Warning("the font " + face.path + " has a damaged kerning table; its letters keep their own widths");
        }
        impl_->faces.push_back(std::move(loaded));  // the info points into the data, which stays where it is
    }
    if (impl_->faces.empty()) return;
    impl_->loaded = true;
    const stbtt_fontinfo& first = impl_->faces[0].info;
    stbtt_GetFontVMetrics(&first, &ascent_, &descent_, &lineGap_);
    float firstPerEm = stbtt_ScaleForMappingEmToPixels(&first, 1);
    for (Impl::Face& face : impl_->faces) face.toFirstUnits = stbtt_ScaleForMappingEmToPixels(&face.info, 1) / firstPerEm;
}

bool Font::loaded() const { return impl_->loaded; }

// Pixels per font unit of the first face. At size 32 with 2048 units per em that is 0.015625,
// making an advance of 1024 units 16 pixels; 0 without a font.
float Font::Scale(float size) const {
    return impl_->loaded ? stbtt_ScaleForMappingEmToPixels(&impl_->faces[0].info, size) : 0.0f;
}

float Font::Advance(char32_t c) { return impl_->Entry(c).advance; }

float Font::Kerning(char32_t left, char32_t right) {
    if (!impl_->loaded) return 0;
    const Impl::GlyphEntry& a = impl_->Entry(left);
    const Impl::GlyphEntry& b = impl_->Entry(right);
    if (a.face < 0 || a.face != b.face) return 0;
    const Impl::Face& face = impl_->faces[size_t(a.face)];
    return float(stbtt_GetGlyphKernAdvance(&face.info, a.index, b.index)) * face.toFirstUnits;
}

bool Font::HasGlyph(char32_t c) { return impl_->Entry(c).index != 0; }

size_t Font::rasterisedCount() const { return impl_->rasterised; }

void Font::Warm(const std::string& text) {
    for (size_t pos = 0; pos < text.size();) Glyph(utf8::Next(text, pos));
}

const AtlasGlyph& Font::Glyph(char32_t c) {
    Impl::GlyphEntry& e = impl_->Entry(c);
    if (e.rasterised || !impl_->loaded || e.face < 0) return e.atlas;
    // Set before the early returns below, so a blank or oversized glyph is not tried again. It has
    // its box but no place on a page, and is not counted.
    e.rasterised = true;
    const stbtt_fontinfo& info = impl_->faces[size_t(e.face)].info;
    float scale = stbtt_ScaleForMappingEmToPixels(&info, RASTER_SIZE);
    int x0, y0, x1, y1;
    // The box is relative to the pen position on the baseline with y down, so y0 is negative for
    // what rises above it.
    stbtt_GetGlyphBitmapBox(&info, e.index, scale, scale, &x0, &y0, &x1, &y1);
    e.atlas.x0 = x0; e.atlas.y0 = y0; e.atlas.x1 = x1; e.atlas.y1 = y1;
    int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0 || stbtt_IsGlyphEmpty(&info, e.index)) return e.atlas;
    int cellW = w + 2 * PADDING, cellH = h + 2 * PADDING;
    if (cellW > PAGE_SIZE || cellH > PAGE_HEIGHT) return e.atlas;

    auto& pages = impl_->pages;
    // The row is full: the next one starts below its tallest cell. This comes before the page
    // test, which needs the new penY.
    if (!pages.empty() && impl_->penX + cellW > PAGE_SIZE) {
        impl_->penX = 0;
        impl_->penY += impl_->rowHeight;
        impl_->rowHeight = 0;
    }
    // Packing goes on only in the last page; room left in an earlier one is not used again.
    if (pages.empty() || impl_->penY + cellH > PAGE_HEIGHT) {
        pages.push_back({std::make_shared<Image>(PAGE_SIZE, PAGE_HEIGHT, 1), WHITE_TEXTURE, true});
        impl_->penX = impl_->penY = impl_->rowHeight = 0;
    }
    Impl::Page& page = pages.back();
    int ox = impl_->penX + PADDING, oy = impl_->penY + PADDING;
    // The page holds coverage only, so the glyph is drawn straight into it.
    stbtt_MakeGlyphBitmap(&info, page.image->Pixel(ox, oy), w, h, PAGE_SIZE, scale, scale, e.index);
    e.atlas.page = int(pages.size() - 1);
    e.atlas.pixels = {ox, oy, w, h};
    impl_->penX += cellW;
    impl_->rowHeight = std::max(impl_->rowHeight, cellH);
    ++impl_->rasterised;
    // Only a flag here: the page may already be a texture, and Upload() refreshes it once however
    // many glyphs were added.
    page.changed = true;
    return e.atlas;
}

Rect Font::Uv(const AtlasGlyph& g) {
    constexpr float width = float(PAGE_SIZE), height = float(PAGE_HEIGHT);
    return {float(g.pixels.x) / width, float(g.pixels.y) / height, float(g.pixels.w) / width, float(g.pixels.h) / height};
}

size_t Font::pageCount() const { return impl_->pages.size(); }
const Image& Font::page(int page) const { return *impl_->pages.at(size_t(page)).image; }

// An index without a page gives the plain white texture. Registration waits for the first request
// or Upload(), whichever comes first.
TextureId Font::texture(int index) {
    auto& pages = impl_->pages;
    if (index < 0 || size_t(index) >= pages.size()) return WHITE_TEXTURE;
    Impl::Page& page = pages[size_t(index)];
    if (page.texture == WHITE_TEXTURE) {
        page.texture = Textures::AddShared("UiFont/" + fileName_ + "/" + std::to_string(index), page.image);
        page.changed = false;
    }
    return page.texture;
}

void Font::Upload() {
    for (size_t i = 0; i < impl_->pages.size(); ++i) {
        Impl::Page& page = impl_->pages[i];
        if (!page.changed) continue;
        if (page.texture == WHITE_TEXTURE) texture(int(i));
        else Textures::Changed(page.texture);
        page.changed = false;
    }
}

// The pixels stay, so no glyph is drawn again; the cleared handle and the flag make the next
// Upload() register each page anew.
void Font::ForgetTextures() {
    for (Impl::Page& page : impl_->pages) {
        page.texture = WHITE_TEXTURE;
        page.changed = true;
    }
}

}  // namespace engine
