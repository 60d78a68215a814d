/*
 * Follows sprites and other drawables on their way to the screen: a component turns its transform
 * and sprite into a quad, and Collect gathers the quads into a sorted world list and a separate
 * overlay list. The tests read those lists directly, so no window or renderer is needed. Textures,
 * sprites and drawables are looked up in static registries whose contents last no longer than the
 * fixture's runtime. Colours drawn between two steps also depend on the order of calls: Step, then
 * Draw with a fraction, then Collect.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/render/Textures.h"

using namespace engine;

namespace {

// The tolerance absorbs the rounding that rotation and scaling leave in the corners.
void ExpectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

class RenderQueueTest : public ::testing::Test {
protected:
    // Declared before the queue, so it is constructed first and destroyed last; SetUp can then
    // fill the registries.
    Runtime runtime;
    RenderQueue queue;
    TextureId atlas = 0;
    void SetUp() override { atlas = Textures::Add("atlas", Image(200, 100)); }
    // Leaves the pivot at its default, the centre, so this 2 x 1 unit sprite reaches 1 unit to
    // either side of its position.
    SpriteRenderer& MakeSprite(const char* name, Vec3 position, int order = 0) {
        GameObject* o = GameObject::Create(name);
        o->transform().localPosition = position;
        Sprite s;
        s.name = name;
        s.texture = atlas;
        s.rect = {100, 0, 100, 50};  // the right half, top half
        s.pixelsPerUnit = 50;
        return o->AddComponent<SpriteRenderer>(s, order);
    }
};

TEST_F(RenderQueueTest, SpriteQuadFollowsPivotScaleAndRotation) {
    auto& r = MakeSprite("a", {10, 5, 0});
    r.sprite.pivot = {0, 0};  // bottom-left
    r.transform().localScale = {2, 2, 1};
    Quad q = r.MakeQuad();
    // 100 x 50 pixels at 50 per unit: 2 x 1 units, doubled.
    ExpectNear(q.corners[3], {10, 5});   // bottom-left on the position
    // With the pivot at the bottom-left, the whole doubled size lies up and right of the position:
    // 10 + 2 * 2 = 14 and 5 + 1 * 2 = 7.
    ExpectNear(q.corners[1], {14, 7});   // top-right
    // Texture coordinates are fractions of the atlas: 100 / 200 across and 50 / 100 down.
    EXPECT_FLOAT_EQ(q.uv.x, 0.5f);
    EXPECT_FLOAT_EQ(q.uv.w, 0.5f);
    EXPECT_FLOAT_EQ(q.uv.h, 0.5f);

    r.transform().localScale = {1, 1, 1};
    r.transform().localEulerAngles = {0, 0, 90};
    q = r.MakeQuad();
    // A positive angle turns counterclockwise, so the offset (2, 1) from the pivot becomes (-1,
    // 2).
    ExpectNear(q.corners[1], {10 - 1, 5 + 2});  // top-right turned a quarter
}

TEST_F(RenderQueueTest, FlipXMirrorsAboutThePivot) {
    auto& r = MakeSprite("a", {0, 0, 0});
    r.sprite.pivot = {0, 0.5f};
    Quad plain = r.MakeQuad();
    r.flipX = true;
    Quad flipped = r.MakeQuad();
    // The picture's left edge now lies at the pivot's right side.
    ExpectNear(plain.corners[0], {0, 0.5f});
    // Corners stay tied to the picture, not to the screen: corner 0 is still the picture's
    // top-left after a flip. It lies on the pivot's x and so does not move, while corner 1 goes
    // from 2 to -2.
    ExpectNear(flipped.corners[0], {0, 0.5f});
    ExpectNear(plain.corners[1], {2, 0.5f});
    ExpectNear(flipped.corners[1], {-2, 0.5f});
    r.flipY = true;
    ExpectNear(r.MakeQuad().corners[0], {0, -0.5f});
}

TEST_F(RenderQueueTest, CollectSortsByOrderThenFarFirstThenAddition) {
    MakeSprite("front", {0, 0, 0}, 5);
    MakeSprite("far", {0, 0, 3}, 1);
    MakeSprite("near", {0, 0, -1}, 1);
    MakeSprite("first of equals", {1, 0, 0}, 1);
    MakeSprite("second of equals", {2, 0, 0}, 1);
    MakeSprite("back", {0, 0, 0}, -2);
    queue.Collect();
    ASSERT_EQ(queue.world().size(), 6u);
    // back, far (z 3), the two equals in addition order, near (z -1), front
    EXPECT_EQ(queue.world()[0].sortingOrder, -2);
    EXPECT_FLOAT_EQ(queue.world()[1].z, 3);
    // World quads are told apart by position here: the left corner is the sprite's x less half its
    // width of 2, giving 0 for the first of the equals and 1 for the second.
    EXPECT_NEAR(queue.world()[2].corners[3].x, 1 - 1, 1e-4f);
    EXPECT_NEAR(queue.world()[3].corners[3].x, 2 - 1, 1e-4f);
    EXPECT_FLOAT_EQ(queue.world()[4].z, -1);
    EXPECT_EQ(queue.world()[5].sortingOrder, 5);
}

// Three separate switches hide a sprite: a disabled component, an inactive object and an alpha of
// 0. Enabling the first again brings back just that one.
TEST_F(RenderQueueTest, HiddenOrDisabledSpritesEmitNothing) {
    auto& a = MakeSprite("a", {0, 0, 0});
    auto& b = MakeSprite("b", {0, 0, 0});
    auto& c = MakeSprite("c", {0, 0, 0});
    a.SetEnabled(false);
    b.gameObject().SetActive(false);
    c.color.a = 0;
    queue.Collect();
    EXPECT_TRUE(queue.world().empty());
    a.SetEnabled(true);
    queue.Collect();
    EXPECT_EQ(queue.world().size(), 1u);
}

TEST_F(RenderQueueTest, OverlayKeepsAdditionOrderWithinASortingOrder) {
    struct Panel : Drawable {
        void Draw(RenderQueue& q) override {
            // Added first but with the higher sorting order, so it must end up last; the other two
            // keep the default order and their sequence.
            Quad top = Quad::FromPixels({0, 0, 10, 10});
            top.sortingOrder = 1;
            q.AddOverlay(top);
            q.AddOverlay(Quad::FromPixels({1, 0, 10, 10}));
            q.AddOverlay(Quad::FromPixels({2, 0, 10, 10}));
        }
    } panel;
    RenderQueue::Register(&panel);
    queue.Collect();
    ASSERT_EQ(queue.overlay().size(), 3u);
    EXPECT_EQ(queue.overlay()[0].corners[0].x, 1);
    EXPECT_EQ(queue.overlay()[1].corners[0].x, 2);
    EXPECT_EQ(queue.overlay()[2].corners[0].x, 0);
    // Overlay quads are in pixels with y growing downwards, so corner 2, the bottom-right, is (2 +
    // 10, 0 + 10).
    ExpectNear(queue.overlay()[1].corners[2], {12, 10});
    RenderQueue::Unregister(&panel);
}

TEST_F(RenderQueueTest, TexturesAndSpritesByName) {
    EXPECT_EQ(Textures::Find("atlas"), atlas);
    // Find falls back to the white texture for an unknown name, where Get throws.
    EXPECT_EQ(Textures::Find("missing"), WHITE_TEXTURE);
    EXPECT_THROW(Textures::Get("missing"), std::out_of_range);
    uint64_t v = Textures::Version(atlas);
    EXPECT_EQ(Textures::Add("atlas", Image(4, 4)), atlas);  // replaced in place
    // The id survives a replacement, so sprites holding it stay valid; the raised version is what
    // shows that the pixels changed.
    EXPECT_GT(Textures::Version(atlas), v);
    EXPECT_EQ(Textures::Width(atlas), 4);
    EXPECT_EQ(Textures::GetImage(WHITE_TEXTURE)->rgba[3], 255);

    Sprite s = Sprite::FromTexture(atlas, 2);
    s.name = "Ball";
    Sprites::Add(s);
    // The replaced image is 4 pixels wide, and at 2 pixels per unit that makes 2 units.
    EXPECT_FLOAT_EQ(Sprites::Get("Ball").size().x, 2);
    EXPECT_THROW(Sprites::Get("Wing"), std::out_of_range);
}

// Depends on running after the previous test in the same process; run alone, it passes without
// proving that "Ball" was dropped.
TEST_F(RenderQueueTest, RegistriesAreEmptyInTheNextRuntime) {
    // Follows the test above, which registered "Ball".
    EXPECT_EQ(Sprites::Find("Ball"), nullptr);
    EXPECT_EQ(Textures::Count(), 1u);  // only this fixture's atlas
    EXPECT_EQ(RenderQueue::RegisteredCount(), 0u);
}

// A hoop fading out at 144 Hz: a frame between two steps draws it as faded
// as it was at that moment, learnt from the frames drawn at the step before.
TEST_F(RenderQueueTest, AFadingSpriteIsDrawnBetweenItsLastTwoStepsColours) {
    struct Case {
        const char* name;
        bool drawnBefore;  // a frame was drawn at the step before (not two steps in one frame)
        float from, to;    // alpha at the two steps
        float drawnAtHalf;
    };
    const Case cases[] = {
        {"fading", true, 1, 0.5f, 0.75f},
        {"faded out in the step", true, 0.4f, 0, 0.2f},
        {"the step before left undrawn", false, 1, 0.5f, 0.5f},
    };
    struct Fader : Component {
        float to = 0;
        // Changes the alpha inside the step, as game code would, so the colour differs between one
        // step and the next.
        void OnUpdate() override { gameObject().GetComponent<SpriteRenderer>()->color.a = to; }
    };
    runtime.drawsBetweenSteps = true;
    auto drawnAlpha = [&](float alpha) {
        // Draw sets how far the frame lies between the two steps, so it has to come before
        // Collect. An empty list counts as alpha 0, because fully transparent sprites emit no
        // quad.
        runtime.Draw(alpha);
        queue.Collect();
        return queue.world().empty() ? 0.0f : queue.world()[0].color.a;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& sprite = MakeSprite(c.name, {0, 0, 0});
        sprite.color = {1, 0.5f, 0.25f, c.from};
        runtime.Step(1.0f / 60);
        // This frame is what makes the starting colour known. With no earlier step to blend from,
        // the fraction 0.7 has no effect.
        if (c.drawnBefore) EXPECT_FLOAT_EQ(drawnAlpha(0.7f), c.from);
        sprite.gameObject().AddComponent<Fader>().to = c.to;
        runtime.Step(1.0f / 60);
        // Halfway from 1 to 0.5 is 0.75, and from 0.4 to 0 is 0.2, so a sprite already at alpha 0
        // is still drawn here. Without the earlier frame there is nothing to blend from, and the
        // new 0.5 shows at once.
        EXPECT_NEAR(drawnAlpha(0.5f), c.drawnAtHalf, 1e-6f);
        EXPECT_FLOAT_EQ(queue.world()[0].color.g, 0.5f) << "an unchanged channel stays as it is";
        EXPECT_EQ(sprite.color.a, c.to) << "the game reads the colour it set";
        EXPECT_EQ(drawnAlpha(1), c.to);
        // Removed before the next case, which expects its own sprite at index 0.
        GameObject::Destroy(&sprite.gameObject());
        runtime.Step(1.0f / 60);
    }
}

}  // namespace
