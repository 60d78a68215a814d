/*
 * Ticks the demo scene through its first frames, captures the picture and counts pixels of
 * expected colours in chosen areas, then saves the picture as a PNG. The fixture opens an
 * offscreen window, puts a renderer on it and registers that with the runtime, whose ticks make
 * the frames the test captures. Where no OpenGL context can be made, the test is skipped instead
 * of failing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/Random.h"
#include "engine/platform/Window.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Screenshot.h"
#include "tests/engine/render/DemoScene.h"

using namespace engine;

namespace {

// The demo scene at the window's default size, a few frames after the burst.
class DemoSceneTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order: the renderer before the window it was built on, and
    // the runtime last.
    Runtime runtime;
    std::unique_ptr<Window> window;
    std::unique_ptr<GlRenderer> renderer;

    void SetUp() override {
        WindowOptions options;
        options.offscreen = true;
        try {
            window = std::make_unique<Window>(options);
            renderer = std::make_unique<GlRenderer>(*window);
        } catch (const std::exception& e) {
            // The skip returns from SetUp, so the null renderer is never registered below.
            GTEST_SKIP() << "no offscreen OpenGL context: " << e.what();
        }
        runtime.AddSystem(renderer.get());
    }
    void TearDown() override {
        // TearDown still runs after a skipped SetUp, when the renderer may be null.
        if (renderer) runtime.RemoveSystem(renderer.get());
    }
};

// The area is cut to the image, so a rectangle partly outside counts only its visible pixels and
// one fully outside gives 0. The matcher is a plain function pointer: only lambdas without
// captures fit.
int CountIn(const Image& image, Rect area, bool (*match)(Color)) {
    int n = 0;
    for (int y = std::max(0, int(area.y)); y < std::min(image.height, int(area.y + area.h)); ++y)
        for (int x = std::max(0, int(area.x)); x < std::min(image.width, int(area.x + area.w)); ++x)
            n += match(image.At(x, y)) ? 1 : 0;
    return n;
}

Rect Around(const Camera& camera, Vec2 world, float halfPixels) {
    Vec2 p = camera.WorldToScreenPoint(world);
    return {p.x - halfPixels, p.y - halfPixels, 2 * halfPixels, 2 * halfPixels};
}

TEST_F(DemoSceneTest, RendersTheSceneAndWritesDemoPng) {
    Random::Seed(7);
    demo::DemoScene scene = demo::BuildDemoScene();
    // Twelve ticks of 1/60 s put the capture 0.2 s into the scene.
    for (int i = 0; i < 12; ++i) runtime.Tick(1.0f / 60);
    Image frame = Screenshot::Capture();
    ASSERT_EQ(frame.width, 540);
    ASSERT_EQ(frame.height, 960);

    auto orange = [](Color c) { return c.r > 0.75f && c.g > 0.3f && c.g < 0.75f && c.b < 0.35f; };
    auto sky = [](Color c) { return c.b > c.r + 0.1f && c.b > 0.6f; };
    auto spark = [](Color c) { return c.r > 0.95f && c.g > 0.7f; };
    const Camera& camera = *scene.camera;
    EXPECT_GT(CountIn(frame, Around(camera, scene.ballAt, 30), orange), 1000);
    // Asks for more than 32400 of the strip's 54000 pixels, or 60 percent.
    EXPECT_GT(CountIn(frame, {0, 0, 540, 100}, sky), 540 * 60);  // some of it is clouds
    EXPECT_EQ(CountIn(frame, {0, 920, 540, 40}, sky), 0);  // the ground covers the bottom
    EXPECT_GT(CountIn(frame, Around(camera, scene.burstAt, 150), spark), 100);
    EXPECT_GT(renderer->stats().worldQuads, 100u);
    // The banner: marked-up letters in their colour, the rest in white.
    auto mark = [](Color c) { return c.r > 0.95f && std::fabs(c.g - 0.82f) < 0.03f && c.b < 0.3f; };
    auto white = [](Color c) { return c.r > 0.97f && c.g > 0.97f && c.b > 0.97f; };
    Rect banner{0, 0, 540, 200};
    EXPECT_GT(CountIn(frame, banner, mark), 500);
    EXPECT_GT(CountIn(frame, {370, 0, 170, 200}, white), 100);
    EXPECT_EQ(CountIn(frame, {370, 0, 170, 200}, mark), 0);  // "x3" is not marked up
    EXPECT_GT(renderer->stats().overlayQuads, 6u);

    std::filesystem::path out = std::filesystem::path(SKYLOOP_RESOURCE_DIR).parent_path() / "test-output";
    std::filesystem::create_directories(out);
    Screenshot::SavePng(frame, (out / "demo.png").string());
    EXPECT_TRUE(std::filesystem::exists(out / "demo.png"));
}

}  // namespace
