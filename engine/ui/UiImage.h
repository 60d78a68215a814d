#pragma once
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/ui/ImageFill.h"
#include "engine/ui/UiGraphic.h"

namespace engine {

// A picture filling its widget's rectangle, tinted by its colour. Without a
// sprite it is a plain rectangle of its colour. It can be drawn partly
// filled (a progress bar, a countdown ring); hit testing always uses the
// whole rectangle.
class UiImage : public UiGraphic {
public:
    Sprite sprite;  // the default is the plain white texture
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;  // 0..1
    FillOrigin fillOrigin = FillOrigin::Left;
    bool fillClockwise = true;
    // Keeps the sprite's proportions, centred in the rectangle.
    bool preserveAspect = false;

    // The named sprite from engine::Sprites; throws std::out_of_range if there is none.
    void SetSprite(const std::string& name);

    // Where the picture is drawn inside `rect` (differs only with preserveAspect).
    Rect DrawnRect(const Rect& rect) const;
    // The pieces drawn for this rectangle, in the widget's own space.
    void BuildPieces(const Rect& rect, std::vector<FillPiece>& out) const;

    void Draw(UiDrawContext& context, const UiLayout& layout, float groupAlpha) override;

private:
    std::vector<FillPiece> pieces_;
};

}  // namespace engine
