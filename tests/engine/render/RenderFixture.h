#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/SpriteRenderer.h"

// A Runtime with an offscreen window, a renderer and a camera whose view is
// 10 units high; skips the test when no GL context can be made.
class RenderFixture : public ::testing::Test {
protected:
    static constexpr int WIDTH = 100, HEIGHT = 200;

    engine::Runtime runtime;
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::GlRenderer> renderer;
    engine::Camera* camera = nullptr;

    void SetUp() override {
        engine::WindowOptions options;
        options.width = WIDTH;
        options.height = HEIGHT;
        options.offscreen = true;
        try {
            window = std::make_unique<engine::Window>(options);
            renderer = std::make_unique<engine::GlRenderer>(*window);
        } catch (const std::exception& e) {
            GTEST_SKIP() << "no offscreen OpenGL context: " << e.what();
        }
        runtime.AddSystem(renderer.get());
        camera = &engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
        camera->orthographicSize = 5;  // 10 units high, 5 wide: 20 pixels per unit
        camera->backgroundColor = engine::Color::Black();
    }
    void TearDown() override {
        if (renderer) runtime.RemoveSystem(renderer.get());
    }

    engine::Image Frame() {
        renderer->RenderFrame(false);
        return renderer->ReadFrame();
    }

    // A plain rectangle at a world position, sizes in world units.
    engine::SpriteRenderer& Box(engine::Vec2 position, engine::Vec2 size, engine::Color color, int order = 0) {
        engine::GameObject* o = engine::GameObject::Create("box");
        o->transform().localPosition = {position, 0};
        auto& r = o->AddComponent<engine::SpriteRenderer>(engine::Sprite::Plain(size), order);
        r.color = color;
        return r;
    }

    // Pixel of a world point in the frame (the camera at the origin).
    static int Px(float worldX) { return int(WIDTH / 2 + worldX * 20); }
    static int Py(float worldY) { return int(HEIGHT / 2 - worldY * 20); }
};

inline ::testing::AssertionResult ColorNear(const engine::Image& image, int x, int y, engine::Color expected,
                                            float tolerance = 2.5f / 255) {
    engine::Color c = image.At(x, y);
    if (std::fabs(c.r - expected.r) <= tolerance && std::fabs(c.g - expected.g) <= tolerance &&
        std::fabs(c.b - expected.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is (" << c.r << ", " << c.g << ", "
                                         << c.b << "), expected (" << expected.r << ", " << expected.g << ", "
                                         << expected.b << ")";
}
