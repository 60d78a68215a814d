/*
 * Shows a value against its maximum as a coloured fill and a label. OnCreate finds the rectangles
 * that SetValue later needs to size the capsule form, and SetValue takes the fill's colour from
 * SampleColor.
 */
#include "core/ProgressionBar.h"

#include <algorithm>
#include <string>

#include "engine/GameObject.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"

const std::array<engine::Color, 3>& ProgressionBar::colorGradient() {
    static const std::array<engine::Color, 3> colors{
        engine::Color{0.9059f, 0.6118f, 0.1294f, 1},  // orange
        engine::Color{0.8902f, 0.9137f, 0.3059f, 1},  // yellow
        engine::Color{0.4667f, 0.9137f, 0.3098f, 1},  // green
    };
    return colors;
}

engine::Color ProgressionBar::SampleColor(float rate) {
    const auto& c = colorGradient();
    // Each half of the range is stretched to 0..1: a rate of 0.25 lies midway between orange and
    // yellow, 0.75 midway between yellow and green.
    if (rate < 0.5f) return engine::Lerp(c[0], c[1], engine::Clamp01(2 * rate));
    if (rate < 1) return engine::Lerp(c[1], c[2], engine::Clamp01(2 * (rate - 0.5f)));
    return {0, 1, 1, 1};  // a full bar stands out from the ramp
}

void ProgressionBar::OnCreate() {
    barRect = gameObject().GetComponent<engine::UiRect>();
    if (fill) fillRect = fill->gameObject().GetComponent<engine::UiRect>();
}

void ProgressionBar::SetValue(int value, int max) {
    // The fill is switched off because a capsule at rate 0 would still be as wide as its round
    // cap.
    if (value <= 0) {
        if (fill) fill->SetEnabled(false);
        if (amount) amount->text = "0 / " + std::to_string(max);
        return;
    }
    value = std::min(value, max);
    float rate = float(value) / float(max);
    if (fill) {
        fill->color = SampleColor(rate);
        fill->SetEnabled(true);
        if (isNewDesign) {
            fill->fillAmount = rate;
        } else if (barRect && fillRect) {
            engine::Vec2 bar = barRect->size();
            // Moves the centre by half of what the width gains, which keeps the left end in place.
            // For a 100 by 20 bar at rate 0.5, h is 40, the offset -20 and the width 60; at rate 1
            // they are 0 and 100.
            float h = (bar.x - bar.y) / 2;
            fillRect->anchoredPosition.x = rate * h - h;
            fillRect->SetSize({bar.y + rate * (bar.x - bar.y), fillRect->size().y});
        }
    }
    if (amount) amount->text = std::to_string(value) + " / " + std::to_string(max);
}
