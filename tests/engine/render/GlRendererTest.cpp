/*
 * Renders small scenes offscreen and compares single pixels, pixel counts and the renderer's
 * statistics with values worked out by hand. Most tests place boxes or textured sprites, call
 * Frame and probe the picture through Px and Py, which turn world units into pixels: 20 to a unit
 * in a window of 100 x 200. The cases go from blending, textures and materials through camera
 * filters, projection and viewport to batching, the overlay and presenting. Some replace the
 * fixture's renderer with one on a wrapping surface, to count presented frames or spoil the back
 * buffer after a swap.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "engine/render/GraphicsSurface.h"
#include "engine/render/Material.h"
#include "engine/render/NegativeFilter.h"
#include "engine/render/PixelateFilter.h"
#include "engine/render/Textures.h"
#include "engine/render/gl/GlApi.h"
#include "tests/engine/render/RenderFixture.h"

using namespace engine;

namespace {

Quad Coloured(Rect pixels, Color color) {
    Quad quad = Quad::FromPixels(pixels);
    quad.color = color;
    return quad;
}

// Quads in the overlay, drawn every frame while it lives.
class OverlayQuads : public Drawable {
public:
    // Registers its own address with the queue, so the object must stay where it is built; tests
    // keep it as a named local and end its scope to end the drawing.
    explicit OverlayQuads(std::vector<Quad> quads) : quads_(std::move(quads)) { RenderQueue::Register(this); }
    void Draw(RenderQueue& queue) override {
        for (const Quad& quad : quads_) queue.AddOverlay(quad);
    }

private:
    std::vector<Quad> quads_;
};

using GlRendererTest = RenderFixture;

Image Checker2x2() {
    // top-left red, top-right green, bottom-left blue, bottom-right white
    Image image(2, 2);
    // One row per texel, left to right from the top. Texel i starts at byte i * 4, so the 255 of
    // the green texel lands at byte 5.
    const uint8_t colors[4][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 4; ++k) image.rgba[size_t(i * 4 + k)] = colors[i][k];
    return image;
}

TEST_F(GlRendererTest, SpriteColourAndAlphaBlendOverTheBackground) {
    camera->backgroundColor = {0, 0, 1, 1};
    Box({-1.25f, 0}, {2, 2}, {1, 0, 0, 1});
    // Half-opaque green over blue gives 0.5 * green + 0.5 * blue, the {0, 0.5, 0.5} expected
    // below.
    Box({1.25f, 0}, {2, 2}, {0, 1, 0, 0.5f});
    Image frame = Frame();
    ASSERT_EQ(frame.width, WIDTH);
    ASSERT_EQ(frame.height, HEIGHT);
    EXPECT_TRUE(ColorNear(frame, Px(-1.25f), Py(0), {1, 0, 0}));
    EXPECT_TRUE(ColorNear(frame, Px(1.25f), Py(0), {0, 0.5f, 0.5f}));
    EXPECT_TRUE(ColorNear(frame, 2, 2, {0, 0, 1}));
    EXPECT_EQ(frame.Pixel(2, 2)[3], 255);
}

TEST_F(GlRendererTest, TextureKeepsItsOrientationAndHigherOrderDrawsOnTop) {
    TextureId checker = Textures::Add("checker", Checker2x2(), TextureFilter::Nearest);
    auto& r = GameObject::Create("checker")->AddComponent<SpriteRenderer>(Sprite::FromTexture(checker, 0.5f));
    (void)r;  // 2 texels at 0.5 per unit: 4 x 4 units around the origin
    Image frame = Frame();
    EXPECT_TRUE(ColorNear(frame, Px(-1), Py(1), {1, 0, 0}));
    EXPECT_TRUE(ColorNear(frame, Px(1), Py(1), {0, 1, 0}));
    EXPECT_TRUE(ColorNear(frame, Px(-1), Py(-1), {0, 0, 1}));
    EXPECT_TRUE(ColorNear(frame, Px(1), Py(-1), {1, 1, 1}));

    Box({1, 1}, {1, 1}, {1, 1, 0, 1}, 1);     // in front of the checker
    // The opaque checker hides this box completely, so its blue texel must still show at that
    // point.
    Box({-1, -1}, {1, 1}, {1, 0, 1, 1}, -1);  // behind it
    frame = Frame();
    EXPECT_TRUE(ColorNear(frame, Px(1), Py(1), {1, 1, 0}));
    EXPECT_TRUE(ColorNear(frame, Px(-1), Py(-1), {0, 0, 1}));
}

TEST_F(GlRendererTest, ReplacedTextureIsUploadedAgain) {
    Image red(1, 1);
    red.rgba = {255, 0, 0, 255};
    TextureId id = Textures::Add("swatch", red);
    GameObject::Create("s")->AddComponent<SpriteRenderer>(Sprite::FromTexture(id, 0.25f));
    // This frame makes the renderer upload the red pixels. Without it the update below would come
    // before the first upload and prove nothing about replacing a texture.
    EXPECT_TRUE(ColorNear(Frame(), Px(0), Py(0), {1, 0, 0}));
    Image green(1, 1);
    green.rgba = {0, 255, 0, 255};
    Textures::Update(id, green);
    EXPECT_TRUE(ColorNear(Frame(), Px(0), Py(0), {0, 1, 0}));
}

TEST_F(GlRendererTest, DissolveRateBurnsTheRingAway) {
    // A ring half: a textured shape so the burn noise has texels to work on.
    Image ringImage(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            uint8_t* p = ringImage.Pixel(x, y);
            p[0] = 200; p[1] = 40; p[2] = 40; p[3] = 255;
        }
    TextureId ring = Textures::Add("ring", ringImage);
    auto& half = GameObject::Create("front")->AddComponent<SpriteRenderer>(Sprite::FromTexture(ring, 16));
    half.material = std::make_shared<Material>("Dissolve");
    // The sprite is 80 pixels wide and high; the counted square of 72 leaves 4 pixels free on each
    // side, so the outline does not disturb the counts.
    Rect area{float(Px(-1.8f)), float(Py(1.8f)), 72, 72};

    auto count = [&](const Image& frame, auto predicate) {
        int n = 0;
        for (int y = int(area.y); y < int(area.y + area.h); ++y)
            for (int x = int(area.x); x < int(area.x + area.w); ++x) n += predicate(frame.At(x, y)) ? 1 : 0;
        return n;
    };
    auto intact = [](Color c) { return std::fabs(c.r - 200 / 255.0f) < 0.02f && c.g < 0.2f && c.b < 0.2f; };
    // Burnt texels let the black background through, which is what this matches.
    auto burnt = [](Color c) { return c.r < 0.01f && c.g < 0.01f && c.b < 0.01f; };
    auto glowing = [](Color c) { return c.r > 0.9f && c.g > 0.25f && c.b < c.g; };
    const int all = int(area.w * area.h);

    half.material->SetFloat("_DissolveRate", 0);
    Image whole = Frame();
    EXPECT_EQ(count(whole, intact), all);

    half.material->SetFloat("_DissolveRate", 0.5f);
    Image halfway = Frame();
    int gone = count(halfway, burnt), kept = count(halfway, intact), edge = count(halfway, glowing);
    // The square has 5184 pixels, so at half rate more than 518 must be gone and more than 518
    // untouched.
    EXPECT_GT(gone, all / 10);
    EXPECT_GT(kept, all / 10);
    EXPECT_GT(edge, 0);

    half.material->SetFloat("_DissolveRate", 1);
    Image none = Frame();
    EXPECT_EQ(count(none, burnt), all);
}

// A hoop burning away at 144 Hz: a frame between two steps burns the ring
// as far as the rate had come at that moment, not to the latest step's.
TEST_F(GlRendererTest, ABurnBetweenTwoStepsIsDrawnAtTheRateOfItsMoment) {
    Image ringImage(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            uint8_t* p = ringImage.Pixel(x, y);
            p[0] = 200; p[1] = 40; p[2] = 40; p[3] = 255;
        }
    auto& half = GameObject::Create("front")->AddComponent<SpriteRenderer>(
        Sprite::FromTexture(Textures::Add("burning ring", ringImage), 16));
    half.material = std::make_shared<Material>("Dissolve");
    // Lets the test call Step and Draw separately and choose the moment of the step that is drawn.
    runtime.drawsBetweenSteps = true;
    // Set before a step, a rate is drawn as it is at any moment of it.
    auto burntTo = [&](float rate) {
        // Both ends of the coming step then hold the same rate, so the alpha passed to Draw makes
        // no difference and the picture can serve as a reference.
        half.material->SetFloat("_DissolveRate", rate);
        runtime.Step(1.0f / 60);
        runtime.Draw(0.3f);
        return renderer->ReadFrame();
    };
    const Image at3 = burntTo(0.3f), at5 = burntTo(0.5f), at7 = burntTo(0.7f);
    struct Burner : Component {
        std::shared_ptr<Material> material;
        // Changes the rate inside the step, which gives that step a different rate at its start
        // and its end.
        void OnUpdate() override { material->SetFloat("_DissolveRate", 0.7f); }
    };
    half.material->SetFloat("_DissolveRate", 0.3f);
    // Settles the rate at 0.3 before the burner exists. Were the burner added first, this step
    // would already end at 0.7 and the next one would have nothing to interpolate.
    runtime.Step(1.0f / 60);
    half.gameObject().AddComponent<Burner>().material = half.material;
    // This step goes from 0.3 to 0.7, so alpha 0, 0.5 and 1 must look like the references at 0.3,
    // 0.5 and 0.7.
    runtime.Step(1.0f / 60);
    auto differing = [](const Image& a, const Image& b) {
        int n = 0;
        // Counts a pixel once if its red or green differs; blue and alpha are not compared.
        for (size_t i = 0; i < a.rgba.size(); i += 4) n += a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1];
        return n;
    };
    // Guards the comparison below: if the references hardly differed, a frame drawn at the wrong
    // rate would pass too.
    ASSERT_GT(differing(at3, at5), 200) << "the rates look alike: the test shows nothing";
    ASSERT_GT(differing(at5, at7), 200) << "the rates look alike: the test shows nothing";
    const std::pair<float, const Image*> moments[] = {{0, &at3}, {0.5f, &at5}, {1, &at7}};
    for (auto [alpha, expected] : moments) {
        runtime.Draw(alpha);
        // Leaves room for a few pixels, as an interpolated rate need not equal the directly set
        // one to the last bit.
        EXPECT_LE(differing(renderer->ReadFrame(), *expected), 4) << "alpha " << alpha;
    }
}

TEST_F(GlRendererTest, NegativeFilterInvertsTheWorldButNotTheOverlay) {
    camera->backgroundColor = {0.2f, 0.4f, 0.6f, 1};
    // A 10 x 10 pixel panel in the top-left corner, probed at (5, 5), while (50, 150) shows the
    // bare background.
    OverlayQuads panel({Coloured({0, 0, 10, 10}, {1, 0.5f, 0, 1})});
    camera->gameObject().AddComponent<NegativeFilter>();
    Image frame = Frame();
    EXPECT_TRUE(ColorNear(frame, 50, 150, {0.8f, 0.6f, 0.4f}));
    EXPECT_TRUE(ColorNear(frame, 5, 5, {1, 0.5f, 0}));
    EXPECT_EQ(renderer->stats().filterPasses, 1u);

    // The overlay now goes through the filter as well, and {1, 0.5, 0} turns into {0, 0.5, 1}.
    camera->filterOverlay = true;
    frame = Frame();
    EXPECT_TRUE(ColorNear(frame, 5, 5, {0, 0.5f, 1}));

    camera->gameObject().GetComponent<NegativeFilter>()->SetEnabled(false);
    frame = Frame();
    EXPECT_TRUE(ColorNear(frame, 50, 150, {0.2f, 0.4f, 0.6f}));
    // A disabled filter must cost no pass, not merely leave the colours alone.
    EXPECT_EQ(renderer->stats().filterPasses, 0u);
}

TEST_F(GlRendererTest, TwoFiltersRunOneAfterTheOther) {
    camera->backgroundColor = {0.25f, 0.5f, 0.75f, 1};
    camera->gameObject().AddComponent<NegativeFilter>();
    camera->gameObject().AddComponent<NegativeFilter>();
    Image frame = Frame();
    EXPECT_TRUE(ColorNear(frame, 50, 100, {0.25f, 0.5f, 0.75f}));
    // Two inversions cancel out, so the colour alone would look the same with no filter running.
    // The pass count shows that both ran.
    EXPECT_EQ(renderer->stats().filterPasses, 2u);
}

TEST_F(GlRendererTest, PixelateShowsSquareCellsOfOneColour) {
    // A horizontal gradient: every column differs before the filter.
    Image gradient(WIDTH, 1);
    for (int x = 0; x < WIDTH; ++x) {
        uint8_t* p = gradient.Pixel(x, 0);
        // Red climbs by 2 or 3 from one column to the next, such as 25 at x = 10 and 28 at x = 11,
        // and blue falls by as much.
        p[0] = uint8_t(x * 255 / (WIDTH - 1)); p[1] = 128; p[2] = uint8_t(255 - p[0]); p[3] = 255;
    }
    TextureId id = Textures::Add("gradient", gradient, TextureFilter::Nearest);
    Sprite s = Sprite::FromTexture(id, 20);
    // 100 texels at 20 per unit fill the 5 units of the window's width. The single row is one
    // pixel high, and the scale of 200 stretches it over the full height.
    GameObject::Create("g")->AddComponent<SpriteRenderer>(s).transform().localScale = {1, 200, 1};
    Image plain = Frame();
    EXPECT_NE(plain.At(10, 100), plain.At(11, 100));

    camera->gameObject().AddComponent<PixelateFilter>(10.0f);  // 10 cells across: 10 x 10 pixels each
    Image frame = Frame();
    std::set<uint32_t> cellColours;
    for (int cy = 0; cy < HEIGHT / 10; ++cy)
        for (int cx = 0; cx < WIDTH / 10; ++cx) {
            Color first = frame.At(cx * 10, cy * 10);
            for (int y = 0; y < 10; ++y)
                for (int x = 0; x < 10; ++x)
                    ASSERT_EQ(frame.At(cx * 10 + x, cy * 10 + y), first) << "cell " << cx << "," << cy;
            // One row of cells is enough, since the gradient only changes across. Ten distinct
            // reds show that the cells were not merged into larger ones.
            if (cy == 10) cellColours.insert(uint32_t(first.r * 255));
        }
    EXPECT_EQ(cellColours.size(), 10u);  // neighbouring cells still differ
}

// Each cell of a pixelated frame has the colour the plain frame has at the
// cell's centre, however the picture reaches it: drawn at one pixel a cell
// when pixelate comes first, sampled from the full frame after another filter.
TEST_F(GlRendererTest, PixelatedCellsShowTheColourAtTheirCentreWhateverComesBefore) {
    // The negative shader in a filter that does not say it only maps colours.
    struct UnknownNegative : ImageFilter {
        // Uses the same shader by name but without the NegativeFilter type, so the renderer has to
        // assume it may move pixels.
        UnknownNegative() : ImageFilter("Negative") {}
    };
    // Bytes of one RGBA target: 800 at one pixel a cell, against 80000 for the full window.
    constexpr size_t CELLS = 10 * 20 * 4, FRAME = size_t(WIDTH) * HEIGHT * 4;
    // Edges 3 pixels off the cell lines, so each centre is clearly inside or out.
    Box({-1.35f, 2.35f}, {1.5f, 2.5f}, {1, 0.2f, 0.1f, 1});
    Box({1.15f, -3.15f}, {2, 1}, {0.1f, 0.8f, 0.3f, 1}, 1);
    OverlayQuads panel({Coloured({3, 3, 40, 20}, {0.9f, 0.9f, 0.1f, 1})});
    struct Case {
        const char* name;
        Rect viewport;
        bool filterOverlay, negativeFirst, negativeAfter, shapingFirst;
        // Tells which way the renderer went. A filter known to map only colours can share the
        // small cell-sized targets with pixelate, before or after it, while an unknown one in
        // front needs two full-sized targets.
        size_t targetBytes;
    } cases[] = {
        {"pixelate alone", {0, 0, 1, 1}, false, false, false, false, CELLS},
        {"shaken viewport", {0.1f, -0.05f, 1.2f, 1.1f}, false, false, false, false, CELLS},
        {"overlay pixelated too", {0, 0, 1, 1}, true, false, false, false, CELLS},
        {"then negative", {0, 0, 1, 1}, false, false, true, false, 2 * CELLS},
        {"negative first", {0, 0, 1, 1}, true, true, false, false, 2 * CELLS},
        {"after a filter that may move pixels", {0, 0, 1, 1}, true, false, false, true, 2 * FRAME},
    };
    // The fixture's own camera would otherwise draw along with the camera of each case.
    camera->SetEnabled(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A camera of its own for each case, its filters added in the case's order.
        Camera& view = GameObject::Create("View")->AddComponent<Camera>();
        view.orthographicSize = 5;
        view.backgroundColor = {0.2f, 0.3f, 0.6f, 1};
        view.rect = c.viewport;
        view.filterOverlay = c.filterOverlay;
        // Taken before the filters are added, but with the same viewport and overlay, so it holds
        // the colours the cells are to pick up.
        Image plain = Frame();
        if (c.negativeFirst) view.gameObject().AddComponent<NegativeFilter>();
        if (c.shapingFirst) view.gameObject().AddComponent<UnknownNegative>();
        view.gameObject().AddComponent<PixelateFilter>(10.0f);
        if (c.negativeAfter) view.gameObject().AddComponent<NegativeFilter>();
        Image frame = Frame();
        EXPECT_EQ(renderer->stats().filterTargetBytes, c.targetBytes);
        // No case has more than one inverting filter, so a single flag is enough and no double
        // inversion has to be undone.
        bool inverted = c.negativeFirst || c.negativeAfter || c.shapingFirst;
        for (int cy = 0; cy < HEIGHT / 10; ++cy)
            for (int cx = 0; cx < WIDTH / 10; ++cx) {
                // The centre of a 10 pixel cell is 5 pixels in from its corner: cell (2, 3) takes
                // its colour from pixel (25, 35).
                Color want = plain.At(cx * 10 + 5, cy * 10 + 5);
                // The overlay on top of a filtered world is not pixelated.
                if (!c.filterOverlay && cx * 10 < 43 && cy * 10 < 23) continue;
                if (inverted) want = {1 - want.r, 1 - want.g, 1 - want.b, 1};
                // Samples the four corners and a point near the middle, so a cell shifted by even
                // one pixel across a colour edge shows up.
                for (auto [x, y] : {std::pair{0, 0}, {9, 0}, {0, 9}, {9, 9}, {4, 6}})
                    ASSERT_TRUE(ColorNear(frame, cx * 10 + x, cy * 10 + y, want)) << "cell " << cx << "," << cy;
            }
        // Leaves only the next case's camera to draw.
        view.SetEnabled(false);
    }
}

TEST_F(GlRendererTest, HorizontalFlipMirrorsALeftSpriteToTheRight) {
    // Away from the world's origin, a flip around the camera can be told from one around the
    // world: the box at x = 8.5 must appear at 11.5, not at -8.5, which is out of view.
    camera->transform().localPosition = {10, 0, -10};
    Box({10 - 1.5f, 1}, {1, 1}, {1, 0, 0, 1});
    Image frame = Frame();
    EXPECT_TRUE(ColorNear(frame, Px(-1.5f), Py(1), {1, 0, 0}));
    EXPECT_TRUE(ColorNear(frame, Px(1.5f), Py(1), {0, 0, 0}));

    // The scale stands on the right of the projection, so it negates x in camera space before the
    // projection is applied.
    camera->SetProjectionMatrix(camera->projectionMatrix() * Mat4::Scale(-1, 1, 1));
    frame = Frame();
    EXPECT_TRUE(ColorNear(frame, Px(-1.5f), Py(1), {0, 0, 0}));
    EXPECT_TRUE(ColorNear(frame, Px(1.5f), Py(1), {1, 0, 0}));

    // Without the reset the horizontal flip would still be in the matrix. The box is expected back
    // on the left, now mirrored from top to bottom.
    camera->ResetProjectionMatrix();
    camera->SetProjectionMatrix(camera->projectionMatrix() * Mat4::Scale(1, -1, 1));
    frame = Frame();
    EXPECT_TRUE(ColorNear(frame, Px(-1.5f), Py(-1), {1, 0, 0}));
}

TEST_F(GlRendererTest, ShakenViewportMovesTheWorldByItsOffset) {
    camera->backgroundColor = {0, 0, 0.5f, 1};
    Box({0, 0}, {1, 1}, {1, 1, 1, 1});  // pixels 40..59 x 90..109
    Image still = Frame();
    EXPECT_TRUE(ColorNear(still, 40, 100, {1, 1, 1}));
    EXPECT_TRUE(ColorNear(still, 39, 100, {0, 0, 0.5f}));

    // The offsets are fractions of the window: 0.1 * 100 and 0.05 * 200 pixels. The box moves from
    // columns 40..59 and rows 90..109 to columns 50..69 and rows 100..119.
    camera->rect = {0.1f, 0.05f, 1, 1};  // 10 pixels right, 10 pixels down
    Image shaken = Frame();
    EXPECT_TRUE(ColorNear(shaken, 49, 100, {0, 0, 0.5f}));
    EXPECT_TRUE(ColorNear(shaken, 50, 100, {1, 1, 1}));
    EXPECT_TRUE(ColorNear(shaken, 69, 119, {1, 1, 1}));
    EXPECT_TRUE(ColorNear(shaken, 70, 119, {0, 0, 0.5f}));
    EXPECT_TRUE(ColorNear(shaken, 60, 99, {0, 0, 0.5f}));
    // The strip the viewport left is cleared too.
    EXPECT_TRUE(ColorNear(shaken, 3, 3, {0, 0, 0.5f}));
}

TEST_F(GlRendererTest, QuadsSharingTextureAndMaterialAreOneDrawCall) {
    auto material = std::make_shared<Material>("Dissolve");
    // A grid of 5 columns and 10 rows; i / 5 is an integer division and gives the row.
    for (int i = 0; i < 50; ++i) Box({float(i % 5) - 2, float(i / 5) - 5}, {0.5f, 0.5f}, {1, 1, 1, 1});
    Frame();
    EXPECT_EQ(renderer->stats().worldQuads, 50u);
    EXPECT_EQ(renderer->stats().drawCalls, 1u);
    // The material's quads sit between two groups of plain ones in drawing order. The plain groups
    // cannot be joined across them without changing what covers what, hence three draw calls.
    for (int i = 0; i < 3; ++i) Box({0, 0}, {0.5f, 0.5f}, {1, 1, 1, 1}, 1).material = material;
    Box({0, 0}, {0.5f, 0.5f}, {1, 1, 1, 1}, 2);
    Frame();
    EXPECT_EQ(renderer->stats().drawCalls, 3u);
}

// Software GL builds code for each blend state it meets: the first picture
// is drawn with one only, and the opaque shortcut starts with the next.
TEST_F(GlRendererTest, TheFirstPictureUsesOneBlendStateAndTheNextWritesOpaqueSpritesUnblended) {
    Frame();  // an empty frame is no picture yet
    Box({0, 0}, {2, 2}, {1, 0, 0, 1});
    Box({0, 0}, {1, 1}, {0, 1, 0, 0.5f}, 1);
    // Both boxes go out in one blended call here. In the next frame the opaque box is drawn
    // unblended and the translucent one blended, which makes two.
    Image first = Frame();
    EXPECT_EQ(renderer->stats().drawCalls, 1u);
    EXPECT_EQ(renderer->stats().unblendedDrawCalls, 0u) << "the first picture met a second blend state";
    Image second = Frame();
    EXPECT_EQ(renderer->stats().drawCalls, 2u);
    EXPECT_EQ(renderer->stats().unblendedDrawCalls, 1u);
    // Compares all bytes, so the shortcut may not change even a rounding.
    EXPECT_TRUE(first.rgba == second.rgba) << "the pictures with and without the shortcut differ";
}

// Opaque pictures at full opacity are drawn without blending; anything that
// lets the background through must still be mixed with it.
TEST_F(GlRendererTest, OnlyFullyOpaqueSpritesSkipBlendingAndTheRestStillMixWithTheBackground) {
    camera->backgroundColor = {0, 0, 1, 1};
    auto solid = [](uint8_t lastAlpha) {
        Image image(4, 4);
        for (size_t i = 0; i < image.rgba.size(); i += 4) {
            image.rgba[i] = 255; image.rgba[i + 1] = 0; image.rgba[i + 2] = 0; image.rgba[i + 3] = 255;
        }
        // The last byte is the alpha of the bottom-right texel; the other 15 texels stay opaque.
        // One such texel must be enough to keep blending on.
        image.rgba.back() = lastAlpha;
        return image;
    };
    struct Case {
        const char* what;
        uint8_t textureAlpha;  // of one texel, at the bottom-right corner
        float tint;            // the sprite's alpha
        bool replacedByTranslucent;
        Color corner;  // seen at that texel
    };
    const Case cases[] = {
        {"opaque picture covers the background", 255, 1, false, {1, 0, 0}},
        {"one clear texel shows the background", 0, 1, false, {0, 0, 1}},
        {"a half-clear texel mixes", 128, 1, false, {0.5f, 0, 0.5f}},
        {"a translucent tint mixes", 255, 0.5f, false, {0.5f, 0, 0.5f}},
        {"an opaque picture replaced by one with a clear texel", 255, 1, true, {0, 0, 1}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextureId id = Textures::Add("solid" + std::to_string(n++), solid(c.textureAlpha), TextureFilter::Nearest);
        auto* object = GameObject::Create("s");
        auto& r = object->AddComponent<SpriteRenderer>(Sprite::FromTexture(id, 1.0f));  // 4 x 4 units
        r.color = {1, 1, 1, c.tint};
        if (c.replacedByTranslucent) {
            // The texture has to be drawn once while opaque. Whatever the renderer learned about
            // it then must be given up when the update brings in a clear texel.
            Frame();
            Textures::Update(id, solid(0));
        }
        Image frame = Frame();
        // This point lies on a texel that is opaque in each case, so only the tint mixes it: at
        // 0.5 the red and the blue background give {0.5, 0, 0.5}.
        EXPECT_TRUE(ColorNear(frame, Px(-1), Py(1), {c.tint, 0, 1 - c.tint}));
        // Each of the 4 texels across is one unit wide, so the bottom-right one has its centre at
        // (1.5, -1.5).
        EXPECT_TRUE(ColorNear(frame, Px(1.5f), Py(-1.5f), c.corner));
        // The next case draws in the same place and would otherwise mix with this sprite instead
        // of the background.
        object->SetActive(false);
    }
}

TEST_F(GlRendererTest, UnsetParametersDoNotLeakFromTheMaterialBefore) {
    Image solid(16, 16);
    for (size_t i = 0; i < solid.rgba.size(); i += 4) {
        solid.rgba[i] = 255; solid.rgba[i + 1] = 255; solid.rgba[i + 2] = 255; solid.rgba[i + 3] = 255;
    }
    TextureId id = Textures::Add("solid", solid);
    // The lower order draws this sprite first, so its rate of 1 has just been used when the second
    // sprite comes with the same shader and no rate of its own.
    auto& burnt = GameObject::Create("a")->AddComponent<SpriteRenderer>(Sprite::FromTexture(id, 8), 0);
    burnt.transform().localPosition = {-1.5f, 0, 0};
    burnt.material = std::make_shared<Material>("Dissolve");
    burnt.material->SetFloat("_DissolveRate", 1);
    auto& fresh = GameObject::Create("b")->AddComponent<SpriteRenderer>(Sprite::FromTexture(id, 8), 1);
    fresh.transform().localPosition = {1.5f, 0, 0};
    fresh.material = std::make_shared<Material>("Dissolve");  // rate never set: 0
    Image frame = Frame();
    EXPECT_TRUE(ColorNear(frame, Px(-1.5f), Py(0), {0, 0, 0}));
    EXPECT_TRUE(ColorNear(frame, Px(1.5f), Py(0), {1, 1, 1}));
}

TEST_F(GlRendererTest, MaterialMainTexReplacesTheQuadTextureAndUnknownShadersDrawPlain) {
    Image red(1, 1), green(1, 1);
    red.rgba = {255, 0, 0, 255};
    green.rgba = {0, 255, 0, 255};
    TextureId redId = Textures::Add("red", red), greenId = Textures::Add("green", green);
    auto& particle = GameObject::Create("p")->AddComponent<SpriteRenderer>(Sprite::FromTexture(redId, 0.5f));
    particle.transform().localPosition = {-1.5f, 0, 0};
    particle.material = std::make_shared<Material>("Particle");
    // The sprite's own texture is red, so green can only come from the material.
    particle.material->SetTexture("_MainTex", greenId);
    auto& odd = GameObject::Create("q")->AddComponent<SpriteRenderer>(Sprite::FromTexture(redId, 0.5f));
    odd.transform().localPosition = {1.5f, 0, 0};
    odd.material = std::make_shared<Material>("NoSuchShader");
    // Makes sure that the warning found below was logged by this frame.
    Log::Clear();
    Image frame = Frame();
    EXPECT_TRUE(ColorNear(frame, Px(-1.5f), Py(0), {0, 1, 0}));
    EXPECT_TRUE(ColorNear(frame, Px(1.5f), Py(0), {1, 0, 0}));
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "NoSuchShader"));
}

TEST_F(GlRendererTest, AdditiveMaterialAddsLight) {
    camera->backgroundColor = {0.25f, 0.25f, 0.25f, 1};
    auto& glow = Box({0, 0}, {2, 2}, {0.5f, 0.25f, 0, 1});
    glow.material = std::make_shared<Material>("Particle", BlendMode::Additive);
    // Additive light is a plain sum with the background: 0.25 + 0.5, 0.25 + 0.25 and 0.25 + 0.
    EXPECT_TRUE(ColorNear(Frame(), Px(0), Py(0), {0.75f, 0.5f, 0.25f}));
}

TEST_F(GlRendererTest, OverlayIsInWindowPixelsFromTheTopLeftAndAboveTheWorld) {
    Box({0, 0}, {5, 10}, {0, 1, 0, 1});
    // Covers columns 10..39 and rows 20..24; the probes below sit on its corners and one pixel
    // past its right and bottom edges.
    OverlayQuads panel({Coloured({10, 20, 30, 5}, {1, 0, 0, 1})});
    Image frame = Frame();
    EXPECT_TRUE(ColorNear(frame, 10, 20, {1, 0, 0}));
    EXPECT_TRUE(ColorNear(frame, 39, 24, {1, 0, 0}));
    EXPECT_TRUE(ColorNear(frame, 40, 24, {0, 1, 0}));
    EXPECT_TRUE(ColorNear(frame, 10, 25, {0, 1, 0}));
}

TEST_F(GlRendererTest, AClippedOverlayQuadShowsOnlyInsideItsClipAndBreaksTheBatch) {
    Quad cut = Coloured({0, 0, 100, 200}, {1, 0, 0, 1});  // the whole window, cut to a band
    cut.clipped = true;
    // Leaves columns 20..59 and rows 50..79 visible. The far edges, 60 and 80, are already
    // outside.
    cut.clip = {20, 50, 40, 30};
    // Declared outside the braces so the picture can be checked after the panels are gone.
    Image frame;
    {
        OverlayQuads panels({cut, Coloured({0, 150, 100, 10}, {0, 1, 0, 1})});  // the second: same texture, no clip
        frame = Frame();
    }
    EXPECT_TRUE(ColorNear(frame, 20, 50, {1, 0, 0}));   // the clip's top-left pixel
    EXPECT_TRUE(ColorNear(frame, 59, 79, {1, 0, 0}));   // its bottom-right one
    EXPECT_TRUE(ColorNear(frame, 19, 60, {0, 0, 0}));
    EXPECT_TRUE(ColorNear(frame, 60, 60, {0, 0, 0}));
    EXPECT_TRUE(ColorNear(frame, 30, 49, {0, 0, 0}));
    EXPECT_TRUE(ColorNear(frame, 30, 80, {0, 0, 0}));
    EXPECT_TRUE(ColorNear(frame, 5, 155, {0, 1, 0})) << "the next quad is not cut";
    EXPECT_TRUE(ColorNear(frame, 95, 155, {0, 1, 0}));
    // Texture and material are the same for both quads, so the clip is what splits them into two
    // calls.
    EXPECT_EQ(renderer->stats().drawCalls, 2u);
}

// The offscreen window as if it were on screen, counting the frames shown.
struct ShownSurface : GraphicsSurface {
    // Borrowed, not owned: the wrapped surface must outlive this one.
    GraphicsSurface& inner;
    int presented = 0;
    explicit ShownSurface(GraphicsSurface& s) : inner(s) {}
    void* GetProcAddress(const char* name) override { return inner.GetProcAddress(name); }
    bool isGles() const override { return inner.isGles(); }
    int drawableWidth() const override { return inner.drawableWidth(); }
    int drawableHeight() const override { return inner.drawableHeight(); }
    // Counts the call and still passes it on, so the wrapped window behaves as usual.
    void Present() override { ++presented; inner.Present(); }
};

TEST_F(GlRendererTest, OnlyAVisibleSurfaceIsShownTheFrame) {
    Box({0, 0}, {5, 10}, {0, 1, 1, 1});
    ShownSurface shown(*window);
    // The runtime holds a bare pointer, so the old renderer is taken out before it is destroyed.
    // The new one goes into the same fixture member and is registered again to be drawn by Tick.
    runtime.RemoveSystem(renderer.get());
    renderer.reset();
    renderer = std::make_unique<GlRenderer>(shown);
    runtime.AddSystem(renderer.get());
    runtime.Tick(1.0f / 60);
    EXPECT_EQ(shown.presented, 1);
    EXPECT_TRUE(ColorNear(renderer->ReadFrame(), 50, 100, {0, 1, 1}));
    // Draws without presenting, so the count must stay at 1.
    renderer->RenderFrame(false);
    EXPECT_EQ(shown.presented, 1);
}

// A window whose back buffer holds rubbish once the frame is swapped, as
// real swap chains may.
struct SwappingSurface : ShownSurface {
    using ShownSurface::ShownSurface;
    void Present() override {
        ShownSurface::Present();
        // Fills the window's own framebuffer with magenta after the swap. A read that took its
        // pixels from there would return {1, 0, 1}, which no step of the test expects.
        gl::glBindFramebuffer(GL_FRAMEBUFFER, 0);
        gl::glClearColor(1, 0, 1, 1);
        gl::glClear(GL_COLOR_BUFFER_BIT);
    }
};

TEST_F(GlRendererTest, FiltersSwitchedOnAndOffMidRunShowEveryFrameAndShotsSurviveTheSwap) {
    camera->backgroundColor = {0.2f, 0.4f, 0.6f, 1};
    // The box fills the window in the background's colour, so each probe has one right answer per
    // step, whether or not the picture is pixelated.
    Box({0, 0}, {5, 10}, {0.2f, 0.4f, 0.6f, 1});
    auto& negative = camera->gameObject().AddComponent<NegativeFilter>();
    auto& pixelate = camera->gameObject().AddComponent<PixelateFilter>(10.0f);
    SwappingSurface shown(*window);
    runtime.RemoveSystem(renderer.get());
    renderer.reset();
    renderer = std::make_unique<GlRenderer>(shown);
    runtime.AddSystem(renderer.get());
    const Color plain{0.2f, 0.4f, 0.6f}, inverted{0.8f, 0.6f, 0.4f};
    // Pixelated pictures are built at one pixel a cell: 10 x 20 of them.
    const size_t target = size_t(WIDTH) * HEIGHT * 4, cells = 10 * 20 * 4;
    // One tick with the given filters on. The list passes through none, one and both, so targets
    // have to be made, resized and dropped along the way: 80000 bytes for the negative alone, 1600
    // for both, 800 for pixelate alone and 0 without filters.
    struct Step {
        bool negative, pixelate;
        Color seen;
        size_t passes, targetBytes;
    } steps[] = {
        {false, false, plain, 0, 0},          {true, false, inverted, 1, target},
        {true, true, inverted, 2, 2 * cells},  {false, false, plain, 0, 0},
        {false, true, plain, 1, cells},       {true, false, inverted, 1, target},
        {false, false, plain, 0, 0},
    };
    for (const Step& step : steps) {
        negative.SetEnabled(step.negative);
        pixelate.SetEnabled(step.pixelate);
        runtime.Tick(1.0f / 60);
        SCOPED_TRACE("negative " + std::to_string(step.negative) + ", pixelate " + std::to_string(step.pixelate));
        EXPECT_EQ(renderer->stats().filterPasses, step.passes);
        // Zero is expected again after the filters go off, so targets may not be kept for later
        // use.
        EXPECT_EQ(renderer->stats().filterTargetBytes, step.targetBytes);
        Image frame = renderer->ReadFrame();
        ASSERT_EQ(frame.width, WIDTH);
        for (auto [x, y] : {std::pair{5, 5}, {50, 100}, {95, 195}}) EXPECT_TRUE(ColorNear(frame, x, y, step.seen));
    }
    // One present for each tick, seven in all, including the steps without a filter.
    EXPECT_EQ(shown.presented, int(std::size(steps)));
}

TEST_F(GlRendererTest, UnshownFrameIsReadFromTheWindowAsDrawn) {
    Box({0, 0}, {5, 10}, {1, 0.5f, 0, 1});
    Image first = Frame();
    EXPECT_TRUE(ColorNear(first, 50, 100, {1, 0.5f, 0}));
    // Nothing is drawn again for the read: a change after the frame does not show.
    Box({0, 0}, {5, 10}, {0, 0, 1, 1}, 5);
    EXPECT_TRUE(ColorNear(renderer->ReadFrame(), 50, 100, {1, 0.5f, 0}));
    // With no filter on, reading the frame back must not have created an extra target either.
    EXPECT_EQ(renderer->stats().filterTargetBytes, 0u);
}

TEST_F(GlRendererTest, RenderStepOfTheFrameDrawsAndPresents) {
    Box({0, 0}, {5, 10}, {1, 1, 0, 1});
    // Goes through the runtime's own tick rather than the Frame helper, so it shows that a
    // registered renderer draws as part of the step.
    runtime.Tick(1.0f / 60);
    EXPECT_EQ(renderer->stats().worldQuads, 1u);
    EXPECT_TRUE(ColorNear(renderer->ReadFrame(), 50, 100, {1, 1, 0}));
}

}  // namespace
