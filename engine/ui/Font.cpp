#include "engine/ui/Font.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <unordered_map>
#include <vector>

#include "engine/Log.h"
#include "engine/Runtime.h"

namespace engine {
namespace {

std::string& Directory() {
    static std::string dir = "/usr/share/fonts/truetype/dejavu";
    return dir;
}

}  // namespace

struct Font::Impl {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    bool loaded = false;
    bool triedLoading = false;
    struct GlyphEntry {
        int index = 0;
        int advance = 0;
        bool rasterised = false;
        AtlasGlyph atlas;
    };
    std::unordered_map<char32_t, GlyphEntry> glyphs;
    size_t rasterised = 0;
    struct Page {
        Image image;
        TextureId texture;
        bool changed;
    };
    std::vector<Page> pages;
    // Shelf packing: glyphs go left to right in rows as tall as their tallest.
    int penX = 0, penY = 0, rowHeight = 0;

    GlyphEntry& Entry(char32_t c) {
        auto it = glyphs.find(c);
        if (it != glyphs.end()) return it->second;
        GlyphEntry e;
        if (loaded) {
            e.index = stbtt_FindGlyphIndex(&info, int(c));
            int lsb = 0;
            stbtt_GetGlyphHMetrics(&info, e.index, &e.advance, &lsb);
        }
        return glyphs.emplace(c, e).first->second;
    }
};

Font& Font::Get(FontStyle style) {
    static Font regular("DejaVuSans.ttf");
    static Font bold("DejaVuSans-Bold.ttf");
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        // The texture registry is emptied when a Runtime ends; register the atlases again next time.
        Runtime::OnShutdown([] {
            regular.ForgetTextures();
            bold.ForgetTextures();
        });
    }
    Font& font = style == FontStyle::Bold ? bold : regular;
    if (!font.impl_->triedLoading) font.Load();
    return font;
}

void Font::SetDirectory(std::string directory) { Directory() = std::move(directory); }
const std::string& Font::directory() { return Directory(); }

void Font::UploadAtlases() {
    for (FontStyle style : {FontStyle::Regular, FontStyle::Bold}) Get(style).Upload();
}

Font::Font(std::string fileName) : impl_(std::make_unique<Impl>()), fileName_(std::move(fileName)) {}
Font::~Font() = default;

void Font::Load() {
    impl_->triedLoading = true;
    std::string path = Directory() + "/" + fileName_;
    std::ifstream in(path, std::ios::binary);
    impl_->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    int offset = impl_->data.empty() ? -1 : stbtt_GetFontOffsetForIndex(impl_->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&impl_->info, impl_->data.data(), offset)) {
        Log::Error("cannot read the font " + path + "; texts will be empty");
        impl_->data.clear();
        return;
    }
    impl_->loaded = true;
    stbtt_GetFontVMetrics(&impl_->info, &ascent_, &descent_, &lineGap_);
}

bool Font::loaded() const { return impl_->loaded; }

float Font::Scale(float size) const {
    return impl_->loaded ? stbtt_ScaleForMappingEmToPixels(&impl_->info, size) : 0.0f;
}

int Font::Advance(char32_t c) { return impl_->Entry(c).advance; }

int Font::Kerning(char32_t left, char32_t right) {
    if (!impl_->loaded) return 0;
    return stbtt_GetGlyphKernAdvance(&impl_->info, impl_->Entry(left).index, impl_->Entry(right).index);
}

bool Font::HasGlyph(char32_t c) { return impl_->Entry(c).index != 0; }

size_t Font::rasterisedCount() const { return impl_->rasterised; }

const AtlasGlyph& Font::Glyph(char32_t c) {
    Impl::GlyphEntry& e = impl_->Entry(c);
    if (e.rasterised || !impl_->loaded) return e.atlas;
    e.rasterised = true;
    float scale = Scale(RASTER_SIZE);
    int x0, y0, x1, y1;
    stbtt_GetGlyphBitmapBox(&impl_->info, e.index, scale, scale, &x0, &y0, &x1, &y1);
    e.atlas.x0 = x0; e.atlas.y0 = y0; e.atlas.x1 = x1; e.atlas.y1 = y1;
    int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0 || stbtt_IsGlyphEmpty(&impl_->info, e.index)) return e.atlas;
    int cellW = w + 2 * PADDING, cellH = h + 2 * PADDING;
    if (cellW > PAGE_SIZE || cellH > PAGE_SIZE) return e.atlas;

    auto& pages = impl_->pages;
    if (!pages.empty() && impl_->penX + cellW > PAGE_SIZE) {
        impl_->penX = 0;
        impl_->penY += impl_->rowHeight;
        impl_->rowHeight = 0;
    }
    if (pages.empty() || impl_->penY + cellH > PAGE_SIZE) {
        pages.push_back({Image(PAGE_SIZE, PAGE_SIZE), WHITE_TEXTURE, true});
        impl_->penX = impl_->penY = impl_->rowHeight = 0;
    }
    Impl::Page& page = pages.back();
    std::vector<unsigned char> coverage(size_t(w) * size_t(h));
    stbtt_MakeGlyphBitmap(&impl_->info, coverage.data(), w, h, w, scale, scale, e.index);
    int ox = impl_->penX + PADDING, oy = impl_->penY + PADDING;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = page.image.Pixel(ox + x, oy + y);
            p[0] = p[1] = p[2] = 255;
            p[3] = coverage[size_t(y) * size_t(w) + size_t(x)];
        }
    }
    e.atlas.page = int(pages.size() - 1);
    e.atlas.pixels = {ox, oy, w, h};
    impl_->penX += cellW;
    impl_->rowHeight = std::max(impl_->rowHeight, cellH);
    ++impl_->rasterised;
    page.changed = true;
    return e.atlas;
}

Rect Font::Uv(const AtlasGlyph& g) {
    constexpr float size = float(PAGE_SIZE);
    return {float(g.pixels.x) / size, float(g.pixels.y) / size, float(g.pixels.w) / size, float(g.pixels.h) / size};
}

size_t Font::pageCount() const { return impl_->pages.size(); }
const Image& Font::page(int page) const { return impl_->pages.at(size_t(page)).image; }

TextureId Font::texture(int index) {
    auto& pages = impl_->pages;
    if (index < 0 || size_t(index) >= pages.size()) return WHITE_TEXTURE;
    Impl::Page& page = pages[size_t(index)];
    if (page.texture == WHITE_TEXTURE) {
        page.texture = Textures::Add("UiFont/" + fileName_ + "/" + std::to_string(index), page.image);
        page.changed = false;
    }
    return page.texture;
}

void Font::Upload() {
    for (size_t i = 0; i < impl_->pages.size(); ++i) {
        Impl::Page& page = impl_->pages[i];
        if (!page.changed) continue;
        if (page.texture == WHITE_TEXTURE) texture(int(i));
        else Textures::Update(page.texture, page.image);
        page.changed = false;
    }
}

void Font::ForgetTextures() {
    for (Impl::Page& page : impl_->pages) {
        page.texture = WHITE_TEXTURE;
        page.changed = true;
    }
}

}  // namespace engine
