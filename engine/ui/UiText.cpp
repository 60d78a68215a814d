#include "engine/ui/UiText.h"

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

void UiText::Draw(UiDrawContext& context, const UiLayout& layout, float groupAlpha) {
    Color base = color * tint;
    if (base.a * groupAlpha <= 0) return;
    if (LayoutIn(layout.rect).glyphs.empty()) return;
    if (shadowColor.a > 0) {
        Color shade = shadowColor.WithAlpha(shadowColor.a * base.a);
        DrawGlyphs(context, layout, groupAlpha, shadowOffset, &shade);
    }
    if (outlineColor.a > 0 && outlineWidth > 0) {
        Color edge = outlineColor.WithAlpha(outlineColor.a * base.a);
        // Eight copies around the glyph make an even edge at the sizes texts are drawn.
        const float d = outlineWidth, e = outlineWidth * 0.7071f;
        for (Vec2 offset : {Vec2{d, 0}, Vec2{-d, 0}, Vec2{0, d}, Vec2{0, -d}, Vec2{e, e}, Vec2{-e, e}, Vec2{e, -e},
                            Vec2{-e, -e}})
            DrawGlyphs(context, layout, groupAlpha, offset, &edge);
    }
    DrawGlyphs(context, layout, groupAlpha, {0, 0}, nullptr);
}

void UiText::DrawGlyphs(UiDrawContext& context, const UiLayout& layout, float groupAlpha, Vec2 offset,
                        const Color* solid) {
    const TextLayout& laid = layout_;
    Color base = color * tint;
    Font& font = Font::Get(fontStyle);
    float k = laid.fontSize / Font::RASTER_SIZE;  // the size the text was fitted at
    for (const PlacedGlyph& g : laid.glyphs) {
        const AtlasGlyph& a = font.Glyph(g.codePoint);
        if (a.pixels.w <= 0 || a.pixels.h <= 0) continue;
        const auto& run = runs_[g.run];
        Color c = solid ? *solid
                  : run.color ? Color{run.color->r, run.color->g, run.color->b, run.color->a * color.a} * tint
                              : base;
        c.a *= groupAlpha;
        float left = g.pen.x + offset.x + float(a.x0) * k, right = g.pen.x + offset.x + float(a.x1) * k;
        float top = g.pen.y + offset.y - float(a.y0) * k, bottom = g.pen.y + offset.y - float(a.y1) * k;
        const Vec2 corners[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
        context.AddQuad(layout.toCanvas, corners, Font::Uv(a), c, font.texture(a.page), &GlyphMaterial());
    }
}

}  // namespace engine
