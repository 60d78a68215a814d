#pragma once
#include <string>
#include <vector>

#include "engine/ui/RichText.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiGraphic.h"

namespace engine {

// A text in its widget's rectangle, in the interface font (see Font.h). UTF-8.
// With richText, "<color=#rrggbb>…</color>" colours parts of it (see
// RichText.h); a mark-up colour replaces the text's colour but keeps its
// opacity, so fading the text fades the coloured parts too. upperCase shows
// the text in capitals without changing `text`.
class UiText : public UiGraphic {
public:
    std::string text;
    float fontSize = 48;
    FontStyle fontStyle = FontStyle::Regular;
    TextAlignment alignment = TextAlignment::TopLeft;
    bool richText = true;
    bool upperCase = false;
    bool wrap = true;
    float lineSpacing = 1;
    // A text too big for its rectangle shrinks down to this size before it
    // wraps (see TextLayout.h); 0 keeps fontSize.
    float minFontSize = 0;
    // Drawn behind the glyphs so the text reads over any background: an edge
    // of outlineWidth canvas units all round, and a copy moved by shadowOffset
    // (canvas units, y up). Nothing is drawn for a clear colour. Both fade
    // with the text.
    Color outlineColor = Color::Clear();
    float outlineWidth = 0;
    Color shadowColor = Color::Clear();
    Vec2 shadowOffset{0, 0};
    // Drawn once into a picture of its own at the window's pixels (shadow,
    // edge and glyphs) and then shown as one quad, drawn again only when
    // what it shows changes (its text, font, colours, size or the window's
    // scale): for a text that mostly stays put, whose edge alone would be
    // eight copies of it every frame. A fade shows the picture fading. The
    // text's first frame is drawn as glyphs, the picture made on its second.
    bool keepsPicture = false;

    // The runs shown: mark-up parsed, capitals applied.
    std::vector<TextRun> Runs() const;
    // The characters shown, without mark-up.
    std::string VisibleText() const;
    // Width of the text on one line (no wrapping), in canvas units.
    float preferredWidth() const;
    // Height of the text wrapped to the current rectangle.
    float preferredHeight();
    // The text laid out in its current rectangle (recomputed only on change).
    const TextLayout& Layout();

    void Draw(UiDrawContext& context, const UiLayout& layout, float groupAlpha) override;

private:
    // The glyphs once, moved by `offset`, in their own colours or all in `solid`.
    void DrawGlyphs(UiDrawContext& context, const UiLayout& layout, float groupAlpha, Vec2 offset,
                    const Color* solid);
    // Calls pass(offset, solid) for the shadow, the edge's copies and the glyphs, in drawing order.
    template <class Pass>
    void ForEachPass(Pass pass) const;
    // A glyph's colour: its run's, or `solid` for a shadow or edge copy.
    Color GlyphColor(const TextRun& run, const Color* solid) const;
    // The glyphs once as window-pixel quads into pictureQuads_, as DrawGlyphs would draw them at full opacity.
    void AddGlyphQuads(const Affine2& toPixels, Vec2 offset, const Color* solid);
    // Shows the kept picture, drawing it first when it is missing or stale;
    // false when the text cannot be kept as a picture (a turned widget).
    bool DrawKeptPicture(UiDrawContext& context, const UiLayout& layout, float groupAlpha);
    const TextLayout& LayoutIn(const Rect& rect);
    TextSettings Settings() const;
    struct Key {
        std::string text;
        float fontSize;
        FontStyle style;
        TextAlignment alignment;
        bool richText, upperCase, wrap;
        float lineSpacing, minFontSize;
        Rect rect;
    };
    void RunsInto(std::vector<TextRun>& runs) const;
    bool hasLayout_ = false;
    Key key_{};
    std::vector<TextRun> runs_;
    TextLayout layout_;
    // The kept picture: its quads (pixels from its top-left), what they were
    // made from, and where its top-left sits in the window.
    std::vector<Quad> pictureQuads_, keptQuads_;
    uint64_t keptVersions_ = 0;
    TextureId picture_ = WHITE_TEXTURE;
    // Its first frame is drawn glyph by glyph: a text shown once, as the
    // start's first frame, costs no picture of its own.
    bool drawnBefore_ = false;
    std::string pictureName_;
};

}  // namespace engine
