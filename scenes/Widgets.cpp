/*
 * Builds interface objects in two steps: Widget and FullScreen create a GameObject with its
 * rectangle, then Text, Label, Picture and Icon add a drawn component to an object and return it
 * for further adjustment. Label builds on Text and Icon on Picture, so a change to either base
 * reaches both. RoundedPanel makes a sprite instead of an object, and looks for an existing
 * texture by name before it registers a new drawing.
 */
#include "scenes/Widgets.h"

#include <algorithm>
#include <cmath>

#include "core/TextTraduction.h"
#include "engine/image/Image.h"
#include "engine/render/Textures.h"
#include "engine/GameObject.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiRect.h"
#include "scenes/Art.h"

namespace widgets {

engine::Sprite RoundedPanel(int width, int height, float radius) {
    std::string name = "uiPanel" + std::to_string(width) + "x" + std::to_string(height);
    engine::TextureId id = engine::Textures::Find(name);
    if (!id) {
        // Drawn when first shown: most panels sit on pages not open yet. A
        // panel is white, so its picture is the shape's coverage alone: a
        // quarter of the memory, here, on disk and in the driver.
        id = art::AddKeptDrawing(name, width, height, [width, height, radius] {
            engine::Image image(width, height, 1);
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    // Distance outside the rounded rectangle, from the pixel's centre.
                    float px = std::fabs(x + 0.5f - width / 2.0f) - (width / 2.0f - radius);
                    float py = std::fabs(y + 0.5f - height / 2.0f) - (height / 2.0f - radius);
                    // Signed distance to the edge: hypot measures beyond the corner's centre, the
                    // min term measures inside. For a 100 by 40 panel with radius 10, pixel (99,
                    // 20) has px 9.5 and py -9.5, so outside is -0.5 and the pixel is full, 255.
                    // The corner pixel (99, 0) has px and py 9.5, so outside is about 3.4 and it
                    // stays 0.
                    float outside = std::hypot(std::max(px, 0.0f), std::max(py, 0.0f)) +
                                    std::min(std::max(px, py), 0.0f) - radius;
                    *image.Pixel(x, y) = uint8_t(std::lround(255 * engine::Clamp01(0.5f - outside)));
                }
            }
            return image;
        });
    }
    engine::Sprite sprite = engine::Sprite::FromTexture(id);
    sprite.name = name;
    return sprite;
}


GameObject* Widget(const std::string& name, GameObject* parent, Vec2 position, Vec2 size) {
    return Widget(name, parent, CENTRE, position, size);
}

GameObject* Widget(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 position, Vec2 size) {
    GameObject* o = GameObject::Create(name, parent);
    auto& rect = o->AddComponent<engine::UiRect>();
    // With both anchors on one point the widget doesn't stretch with its parent, so sizeDelta
    // below is its whole size.
    rect.SetAnchors(anchor, anchor);
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return o;
}

GameObject* FullScreen(const std::string& name, GameObject* parent) {
    GameObject* o = GameObject::Create(name, parent);
    o->AddComponent<engine::UiRect>().Stretch();
    o->AddComponent<engine::UiGroup>();
    return o;
}

engine::UiText& Text(GameObject* o, const std::string& text, float fontSize, Color color, engine::FontStyle style) {
    auto& t = o->AddComponent<engine::UiText>();
    t.text = text;
    t.fontSize = fontSize;
    t.minFontSize = fontSize * 0.7f;  // a longer translation shrinks a little before it wraps
    t.fontStyle = style;
    t.alignment = engine::TextAlignment::MiddleCenter;
    t.color = color;
    t.raycastTarget = false;
    return t;
}

engine::UiText& Label(GameObject* o, const std::string& text, float fontSize, Color color, bool caps) {
    auto& t = Text(o, text, fontSize, color);
    // Text has already run, so the object carries its UiText with the untranslated string when
    // this component joins it.
    o->AddComponent<TextTraduction>().caps = caps;
    return t;
}

engine::UiImage& Picture(GameObject* o, const std::string& picture, Color color, bool catchesPresses) {
    auto& image = o->AddComponent<engine::UiImage>();
    if (!picture.empty()) image.sprite = art::SpriteOf(picture, 1);
    image.color = color;
    image.raycastTarget = catchesPresses;
    return image;
}

engine::UiImage& Icon(GameObject* o, const std::string& picture, Color color) {
    auto& image = Picture(o, picture, color);
    image.preserveAspect = true;
    return image;
}

}  // namespace widgets
