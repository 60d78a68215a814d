#pragma once
#include <array>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class UiImage;
class UiRect;
class UiText;
}

// A progress bar with a label "value / max". Its fill runs from orange
// through yellow to green as it fills, and turns cyan when full.
class ProgressionBar : public engine::Component {
public:
    engine::UiImage* fill = nullptr;  // set by the scene
    engine::UiText* amount = nullptr;
    // Shows the rate as the fill image's filled fraction; otherwise the fill
    // is a capsule that grows from a round cap at the left end.
    bool isNewDesign = false;

    static const std::array<engine::Color, 3>& colorGradient();
    static engine::Color SampleColor(float rate);

    void OnCreate() override;
    // Expects max >= 1.
    void SetValue(int value, int max);

private:
    engine::UiRect* barRect = nullptr;
    engine::UiRect* fillRect = nullptr;
};
