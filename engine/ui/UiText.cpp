#include "engine/ui/UiText.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/GameObject.h"
#include "engine/render/Material.h"
#include "engine/ui/Utf8.h"

namespace engine {
namespace {
// The glyph atlases hold coverage alone, which the "Text" shader reads.
const Material& GlyphMaterial() {
    static const Material material("Text");
    return material;
}
}  // namespace

std::vector<TextRun> UiText::Runs() const {
    std::vector<TextRun> runs;
    RunsInto(runs);
    return runs;
}

void UiText::RunsInto(std::vector<TextRun>& runs) const {
    if (richText) {
        richtext::ParseInto(text, runs);
    } else {
        runs.resize(text.empty() ? 0 : 1);
        if (!text.empty()) {
            runs[0].text.assign(text);
            runs[0].color.reset();
        }
    }
    // Capitals after parsing, so the mark-up itself is never changed.
    if (upperCase)
        for (TextRun& r : runs) r.text = utf8::ToUpper(r.text);
}

std::string UiText::VisibleText() const {
    std::string out;
    for (const TextRun& r : Runs()) out += r.text;
    return out;
}

TextSettings UiText::Settings() const { return {fontStyle, fontSize, alignment, wrap, lineSpacing, minFontSize}; }

float UiText::preferredWidth() const { return TextLayout::PreferredWidth(Runs(), Settings()); }

float UiText::preferredHeight() { return Layout().height; }

const TextLayout& UiText::LayoutIn(const Rect& rect) {
    // Compared field by field so an unchanged text costs no parsing.
    bool same = hasLayout_ && key_.text == text && key_.fontSize == fontSize && key_.style == fontStyle &&
                key_.alignment == alignment && key_.richText == richText && key_.upperCase == upperCase &&
                key_.wrap == wrap && key_.lineSpacing == lineSpacing && key_.minFontSize == minFontSize &&
                key_.rect == rect;
    if (!same) {
        // Field by field too, so that the kept text's room is reused.
        key_.text.assign(text);
        key_.fontSize = fontSize;
        key_.style = fontStyle;
        key_.alignment = alignment;
        key_.richText = richText;
        key_.upperCase = upperCase;
        key_.wrap = wrap;
        key_.lineSpacing = lineSpacing;
        key_.minFontSize = minFontSize;
        key_.rect = rect;
        RunsInto(runs_);
        TextLayout::BuildInto(layout_, runs_, Settings(), rect);
        hasLayout_ = true;
    }
    return layout_;
}

const TextLayout& UiText::Layout() {
    const UiRect* r = gameObject().GetComponent<UiRect>();
    return LayoutIn(r ? r->rect() : Rect{});
}

template <class Pass>
void UiText::ForEachPass(Pass pass) const {
    Color base = color * tint;
    if (shadowColor.a > 0) {
        Color shade = shadowColor.WithAlpha(shadowColor.a * base.a);
        pass(shadowOffset, &shade);
    }
    if (outlineColor.a > 0 && outlineWidth > 0) {
        Color edge = outlineColor.WithAlpha(outlineColor.a * base.a);
        // Eight copies around the glyph make an even edge at the sizes texts are drawn.
        const float d = outlineWidth, e = outlineWidth * 0.7071f;
        for (Vec2 offset : {Vec2{d, 0}, Vec2{-d, 0}, Vec2{0, d}, Vec2{0, -d}, Vec2{e, e}, Vec2{-e, e}, Vec2{e, -e},
                            Vec2{-e, -e}})
            pass(offset, &edge);
    }
    pass(Vec2{0, 0}, static_cast<const Color*>(nullptr));
}

void UiText::Draw(UiDrawContext& context, const UiLayout& layout, float groupAlpha) {
    Color base = color * tint;
    if (base.a * groupAlpha <= 0) return;
    if (LayoutIn(layout.rect).glyphs.empty()) return;
    const bool again = std::exchange(drawnBefore_, true);
    if (keepsPicture && again && DrawKeptPicture(context, layout, groupAlpha)) return;
    ForEachPass([&](Vec2 offset, const Color* solid) { DrawGlyphs(context, layout, groupAlpha, offset, solid); });
}

namespace {
// A glyph's corners in its widget's space: top-left, top-right, bottom-right, bottom-left.
void GlyphCorners(const PlacedGlyph& g, const AtlasGlyph& a, float k, Vec2 offset, Vec2 (&corners)[4]) {
    float left = g.pen.x + offset.x + float(a.x0) * k, right = g.pen.x + offset.x + float(a.x1) * k;
    float top = g.pen.y + offset.y - float(a.y0) * k, bottom = g.pen.y + offset.y - float(a.y1) * k;
    corners[0] = {left, top};
    corners[1] = {right, top};
    corners[2] = {right, bottom};
    corners[3] = {left, bottom};
}

bool SameQuads(const std::vector<Quad>& a, const std::vector<Quad>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Quad& p, const Quad& q) {
        return std::equal(std::begin(p.corners), std::end(p.corners), std::begin(q.corners)) && p.uv == q.uv &&
               p.texture == q.texture && p.color == q.color;
    });
}
}  // namespace

Color UiText::GlyphColor(const TextRun& run, const Color* solid) const {
    if (solid) return *solid;
    return run.color ? Color{run.color->r, run.color->g, run.color->b, run.color->a * color.a} * tint : color * tint;
}

void UiText::DrawGlyphs(UiDrawContext& context, const UiLayout& layout, float groupAlpha, Vec2 offset,
                        const Color* solid) {
    const TextLayout& laid = layout_;
    Font& font = Font::Get(fontStyle);
    float k = laid.fontSize / Font::RASTER_SIZE;  // the size the text was fitted at
    for (const PlacedGlyph& g : laid.glyphs) {
        const AtlasGlyph& a = font.Glyph(g.codePoint);
        if (a.pixels.w <= 0 || a.pixels.h <= 0) continue;
        Color c = GlyphColor(runs_[g.run], solid);
        c.a *= groupAlpha;
        Vec2 corners[4];
        GlyphCorners(g, a, k, offset, corners);
        context.AddQuad(layout.toCanvas, corners, Font::Uv(a), c, font.texture(a.page), &GlyphMaterial());
    }
}

void UiText::AddGlyphQuads(const Affine2& toPixels, Vec2 offset, const Color* solid) {
    Font& font = Font::Get(fontStyle);
    float k = layout_.fontSize / Font::RASTER_SIZE;
    for (const PlacedGlyph& g : layout_.glyphs) {
        const AtlasGlyph& a = font.Glyph(g.codePoint);
        if (a.pixels.w <= 0 || a.pixels.h <= 0) continue;
        Quad q;
        q.color = GlyphColor(runs_[g.run], solid);
        if (q.color.a <= 0) continue;
        Vec2 corners[4];
        GlyphCorners(g, a, k, offset, corners);
        for (int i = 0; i < 4; ++i) q.corners[i] = toPixels.Apply(corners[i]);
        q.uv = Font::Uv(a);
        q.texture = font.texture(a.page);
        q.material = &GlyphMaterial();
        pictureQuads_.push_back(q);
    }
}

bool UiText::DrawKeptPicture(UiDrawContext& context, const UiLayout& layout, float groupAlpha) {
    const Affine2 toPixels = context.canvasToScreen * layout.toCanvas;
    // Kept at the window's pixels, so only an upright text can be: a turned
    // one would need its picture turned and filtered.
    if (toPixels.b != 0 || toPixels.c != 0) return false;
    pictureQuads_.clear();
    ForEachPass([&](Vec2 offset, const Color* solid) { AddGlyphQuads(toPixels, offset, solid); });
    if (pictureQuads_.empty()) return true;
    Vec2 low = pictureQuads_[0].corners[0], high = low;
    for (const Quad& q : pictureQuads_)
        for (const Vec2& c : q.corners) {
            low = {std::min(low.x, c.x), std::min(low.y, c.y)};
            high = {std::max(high.x, c.x), std::max(high.y, c.y)};
        }
    // Whole pixels from the window's, so every glyph covers the same pixels
    // and samples the atlas where it would be drawn straight; a pixel spare all round.
    const Vec2 origin{std::floor(low.x) - 1, std::floor(low.y) - 1};
    const int width = int(std::ceil(high.x - origin.x)) + 1, height = int(std::ceil(high.y - origin.y)) + 1;
    uint64_t versions = 0;
    for (Quad& q : pictureQuads_) {
        for (Vec2& c : q.corners) c = c - origin;
        versions += Textures::Version(q.texture);  // an atlas page that gained glyphs since
    }
    // A registry cleared since (a new Runtime) has forgotten the picture.
    const bool registered = picture_ != WHITE_TEXTURE && Textures::IsRendered(picture_) &&
                            Textures::Name(picture_) == pictureName_;
    // The picture only grows, in steps, so a text that pops in at a growing
    // size does not make a new one every frame; it is drawn in its top-left corner.
    constexpr int STEP = 64;
    auto grown = [](int have, int need) { return have >= need ? have : (need + STEP - 1) / STEP * STEP; };
    if (!registered || Textures::Width(picture_) < width || Textures::Height(picture_) < height) {
        static uint64_t made = 0;
        if (pictureName_.empty()) pictureName_ = "UiText/picture " + std::to_string(++made);
        const int w = registered ? grown(Textures::Width(picture_), width) : grown(0, width);
        const int h = registered ? grown(Textures::Height(picture_), height) : grown(0, height);
        picture_ = Textures::AddRendered(pictureName_, w, h);
        keptQuads_.clear();
    }
    if (keptQuads_.empty() || versions != keptVersions_ || !SameQuads(pictureQuads_, keptQuads_)) {
        context.queue.DrawInto(picture_, pictureQuads_);
        keptQuads_.assign(pictureQuads_.begin(), pictureQuads_.end());
        keptVersions_ = versions;
    }
    const float w = float(width), h = float(height);
    const float u = w / float(Textures::Width(picture_)), v = h / float(Textures::Height(picture_));
    const Vec2 corners[4] = {origin, {origin.x + w, origin.y}, {origin.x + w, origin.y + h}, {origin.x, origin.y + h}};
    context.AddPixelQuad(corners, {0, 1, u, -v}, Color{1, 1, 1, groupAlpha}, picture_);  // kept bottom row first
    return true;
}

}  // namespace engine
