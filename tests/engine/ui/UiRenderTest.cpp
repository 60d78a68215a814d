#include <gtest/gtest.h>

#include "engine/render/Screen.h"
#include "engine/render/Textures.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/engine/ui/UiTestScene.h"

using namespace engine;

namespace {

// The widgets drawn by the real renderer in an offscreen window of 100 x 200
// pixels: the canvas is 1080 x 2160 units there, 10.8 units a pixel.
class UiRenderTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        if (IsSkipped()) return;
        canvas = &uitest::MakeCanvas("Canvas");
    }
    Canvas* canvas = nullptr;
};

Image Quadrants() {
    // top-left red, top-right green, bottom-left blue, bottom-right white
    Image image(2, 2);
    const uint8_t colors[4][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 4; ++k) image.rgba[size_t(i * 4 + k)] = colors[i][k];
    return image;
}

TEST_F(UiRenderTest, ImagesAndGroupsShowOverTheCamera) {
    ASSERT_EQ(Screen::width(), WIDTH);
    GameObject* page = uitest::MakeFullPanel(&canvas->gameObject(), "Page");
    page->GetComponent<UiImage>()->color = {1, 0, 0, 1};
    auto& group = page->AddComponent<UiGroup>();
    Image frame = Frame();
    EXPECT_TRUE(ColorNear(frame, 50, 100, {1, 0, 0}));
    group.alpha = 0.5f;
    frame = Frame();
    EXPECT_TRUE(ColorNear(frame, 50, 100, {0.5f, 0, 0}, 3.0f / 255));
    group.SetShown(false);
    frame = Frame();
    EXPECT_TRUE(ColorNear(frame, 50, 100, {0, 0, 0}));
}

TEST_F(UiRenderTest, RadialFillShowsTheSweptPartOfThePictureUndistorted) {
    GameObject* ring = uitest::MakeFullPanel(&canvas->gameObject(), "Ring");
    auto* image = ring->GetComponent<UiImage>();
    image->sprite = Sprite::FromTexture(Textures::Add("quadrants", Quadrants(), TextureFilter::Nearest));
    image->fillMethod = FillMethod::Radial360;
    image->fillOrigin = FillOrigin::Top;
    image->fillAmount = 0.375f;  // from twelve o'clock past three, down to the bottom-right diagonal
    Image frame = Frame();
    EXPECT_TRUE(ColorNear(frame, 75, 50, {0, 1, 0}));     // top-right quarter: all of it
    EXPECT_TRUE(ColorNear(frame, 25, 50, {0, 0, 0}));     // top-left: not reached
    EXPECT_TRUE(ColorNear(frame, 95, 110, {1, 1, 1}));    // bottom-right, above its diagonal
    EXPECT_TRUE(ColorNear(frame, 55, 190, {0, 0, 0}));    // bottom-right, below its diagonal
    EXPECT_TRUE(ColorNear(frame, 25, 150, {0, 0, 0}));    // bottom-left: not reached
}

TEST_F(UiRenderTest, TextIsDrawnFromTheGlyphAtlas) {
    GameObject* label = uitest::MakeFullPanel(&canvas->gameObject(), "Label");
    label->GetComponent<UiImage>()->SetEnabled(false);
    auto& text = label->AddComponent<UiText>();
    text.text = "<color=#00ff00>H</color>H";
    text.fontSize = 600;
    text.fontStyle = FontStyle::Bold;
    text.alignment = TextAlignment::MiddleCenter;
    Image frame = Frame();
    int green = 0, white = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            Color c = frame.At(x, y);
            if (c.g > 0.9f && c.r < 0.1f) ++green;
            if (c.r > 0.9f && c.g > 0.9f && c.b > 0.9f) ++white;
        }
    // Each letter covers a good part of its ~40 x 50 pixel box; the left one is green.
    EXPECT_GT(green, 300);
    EXPECT_GT(white, 300);
    EXPECT_TRUE(ColorNear(frame, 50, 5, {0, 0, 0}));  // above the line: nothing
    int leftGreen = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < 50; ++x) leftGreen += frame.At(x, y).g > 0.9f && frame.At(x, y).r < 0.1f;
    EXPECT_EQ(leftGreen, green);
}

// The score's pop-up grows step by step; a frame between two steps draws
// it at the size between them, while pointers hit it at its size now.
TEST_F(UiRenderTest, APopInIsDrawnAtItsSizeBetweenTwoSteps) {
    GameObject* pop = uitest::MakePanel(&canvas->gameObject(), "Pop", {0, 0}, {540, 540});
    pop->GetComponent<UiImage>()->color = {1, 1, 1, 1};
    pop->transform().localScale = {0.5f, 0.5f, 1};
    runtime.drawsBetweenSteps = true;
    runtime.Step(1.0f / 60);
    struct Grower : Component {
        void OnUpdate() override { transform().localScale = {1, 1, 1}; }
    };
    pop->AddComponent<Grower>();
    runtime.Step(1.0f / 60);
    auto litWidth = [](const Image& frame) {
        int n = 0;
        for (int x = 0; x < WIDTH; ++x) n += frame.At(x, HEIGHT / 2).r > 0.5f;
        return n;
    };
    // 540 units are 50 pixels; drawn at half, three quarters and full size.
    for (auto [alpha, pixels] : {std::pair{0.0f, 25}, std::pair{0.5f, 37}, std::pair{1.0f, 50}}) {
        runtime.Draw(alpha);
        EXPECT_NEAR(litWidth(renderer->ReadFrame()), pixels, 1.5) << "alpha " << alpha;
        EXPECT_NEAR(pop->GetComponent<UiRect>()->ScreenRect().w, 50, 0.5) << "pointers see it as it is";
    }
}

// A page sliding in moves step by step; a frame between two steps draws it
// on its way, unless the step placed it (it was hidden, or went too far).
TEST_F(UiRenderTest, APageSlidingInIsDrawnOnItsWayBetweenTwoSteps) {
    struct Case {
        const char* name;
        bool hiddenBefore;  // hidden through the step before this one
        float from, to;     // anchored x at the two steps, canvas units
        float drawnAtHalf;
    };
    const Case cases[] = {
        {"sliding", false, -300, -200, -250},
        {"placed far off", false, 0, -800, -800},
        {"shown in this step", true, -300, -200, -200},
    };
    runtime.drawsBetweenSteps = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* page = uitest::MakePanel(&canvas->gameObject(), "Page", {c.from, 0}, {540, 540});
        auto& group = page->AddComponent<UiGroup>();
        group.alpha = c.hiddenBefore ? 0 : 1;
        auto& rect = *page->GetComponent<UiRect>();
        runtime.Tick(1.0f / 60, 0.5f);
        struct Slide : Component {
            float to = 0;
            void OnUpdate() override {
                gameObject().GetComponent<UiRect>()->anchoredPosition.x = to;
                gameObject().GetComponent<UiGroup>()->alpha = 1;
            }
        };
        page->AddComponent<Slide>().to = c.to;
        runtime.Tick(1.0f / 60, 0.5f);  // the window's frame: a step drawn half way to it
        ASSERT_EQ(renderer->queue().overlay().size(), 1u);
        // The canvas is 1080 units over 100 pixels; its centre at pixel 50.
        const float perPixel = 1080.0f / WIDTH;
        auto drawnCentre = [&] {
            const Quad& q = renderer->queue().overlay()[0];
            return ((q.corners[0].x + q.corners[1].x) / 2 - WIDTH / 2.0f) * perPixel;
        };
        EXPECT_NEAR(drawnCentre(), c.drawnAtHalf, 1);
        EXPECT_NEAR((rect.ScreenCenter().x - WIDTH / 2.0f) * perPixel, c.to, 1) << "pointers see it where it is";
        runtime.Draw(1);
        EXPECT_NEAR(drawnCentre(), c.to, 1);
        GameObject::Destroy(page);
        runtime.Step(1.0f / 60);
    }
}

// A page fading in changes its group's opacity step by step; a frame between
// two steps draws it at the opacity between them, inside any group around it.
TEST_F(UiRenderTest, AFadeIsDrawnAtItsOpacityBetweenTwoSteps) {
    struct Case {
        const char* name;
        float around;  // a group around the page that does not change
        float from, to, drawnAtHalf;
    };
    const Case cases[] = {
        {"fading in", 1, 0.2f, 0.6f, 0.4f},
        {"fading out inside a half-seen group", 0.5f, 1, 0.5f, 0.375f},
        {"shown in this step", 1, 0, 1, 0.5f},
    };
    runtime.drawsBetweenSteps = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* holder = uitest::MakePanel(&canvas->gameObject(), "Holder", {0, 0}, {1080, 2160});
        holder->GetComponent<UiImage>()->SetEnabled(false);
        holder->AddComponent<UiGroup>().alpha = c.around;
        GameObject* page = uitest::MakePanel(holder, "Page", {0, 0}, {540, 540});
        page->GetComponent<UiImage>()->color = {1, 1, 1, 1};
        page->AddComponent<UiGroup>().alpha = c.from;
        runtime.Tick(1.0f / 60, 1);
        struct Fade : Component {
            float to = 0;
            void OnUpdate() override { gameObject().GetComponent<UiGroup>()->alpha = to; }
        };
        page->AddComponent<Fade>().to = c.to;
        runtime.Tick(1.0f / 60, 0.5f);  // the window's frame: a step drawn half way to it
        ASSERT_EQ(renderer->queue().overlay().size(), 1u);
        EXPECT_NEAR(renderer->queue().overlay()[0].color.a, c.drawnAtHalf, 1e-4f);
        EXPECT_EQ(UiGroup::StateOf(*page).alpha, c.around * c.to) << "the game sees it as it is";
        runtime.Draw(1);
        EXPECT_NEAR(renderer->queue().overlay()[0].color.a, c.around * c.to, 1e-4f);
        GameObject::Destroy(holder);
        runtime.Step(1.0f / 60);
    }
}

}  // namespace
