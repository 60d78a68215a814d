#pragma once
#include <memory>

#include "engine/Component.h"
#include "engine/DrawnValue.h"
#include "engine/render/Material.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Sprite.h"

namespace engine {

// Draws a sprite at its object's transform, tinted by `color`.
// Lower sorting orders are drawn first (further back). Flips mirror the
// picture about its pivot without touching the transform. A null material
// draws with the plain "Sprite" shader.
class SpriteRenderer : public Component, public Drawable {
public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(Sprite s, int order = 0) : sprite(std::move(s)), sortingOrder(order) {}

    Sprite sprite;
    Color color = Color::White();
    int sortingOrder = 0;
    std::shared_ptr<Material> material;
    bool flipX = false;
    bool flipY = false;

    // The material, made on first use when there is none, so parameters can
    // be set right away (like the burn rate of a ring half).
    Material& EnsureMaterial(const std::string& shader = "Sprite");
    // The quad as the frame being drawn shows it (world corners after
    // transform and flips, between the last two steps when drawn between them).
    Quad MakeQuad() const;
    // `color` as drawn: one fading step by step is drawn as far between its
    // last two steps' values as the frame lies between the steps.
    Color DrawnColor() const;

    void OnEnable() override { RenderQueue::Register(this); }
    void OnDisable() override { RenderQueue::Unregister(this); }
    void Draw(RenderQueue& queue) override;

private:
    Quad QuadIn(Color drawn) const;
    DrawnValue<Color> drawnColor_;
};

}  // namespace engine
