// Pictures registered as the way to draw them: drawn once, when first needed
// (by the renderer, a reader, or a worker ahead of time), and dropped from
// memory once uploaded.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <vector>
#include <thread>

#include "engine/BackgroundWork.h"
#include "engine/render/Textures.h"
#include "tests/engine/render/RenderFixture.h"

using namespace engine;

namespace {

// A picture of one colour that counts how often it is drawn.
std::function<Image()> Swatch(std::atomic<int>& draws, uint8_t r, uint8_t g, uint8_t b, int w = 4, int h = 2) {
    return [&draws, r, g, b, w, h] {
        ++draws;
        Image image(w, h);
        for (size_t i = 0; i < image.rgba.size(); i += 4) {
            image.rgba[i] = r;
            image.rgba[i + 1] = g;
            image.rgba[i + 2] = b;
            image.rgba[i + 3] = 255;
        }
        return image;
    };
}

TEST(DrawnTextures, DrawnOnceWhenFirstAskedForAndAgainOnlyAfterRelease) {
    Runtime runtime;
    std::atomic<int> draws{0};
    TextureId id = Textures::AddDrawn("swatch", 4, 2, Swatch(draws, 255, 0, 0));
    // Its size is known before anything is drawn; sprites are cut from it.
    EXPECT_EQ(Textures::Width(id), 4);
    EXPECT_EQ(Textures::Height(id), 2);
    EXPECT_EQ(Sprite::FromTexture(id).rect.w, 4);
    EXPECT_FALSE(Textures::IsDrawn(id));
    EXPECT_EQ(draws, 0);

    const Image* image = Textures::GetImage(id);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 4);
    EXPECT_EQ(image->Pixel(3, 1)[0], 255);
    Textures::GetImage(id);
    EXPECT_EQ(draws, 1);
    EXPECT_TRUE(Textures::IsDrawn(id));

    Textures::ReleaseImage(id);
    EXPECT_FALSE(Textures::IsDrawn(id));
    EXPECT_EQ(Textures::GetImage(id)->Pixel(0, 0)[0], 255);  // drawn again from its recipe
    EXPECT_EQ(draws, 2);

    // A picture given as pixels has no other copy: release keeps it.
    Image blue(1, 1);
    blue.rgba = {0, 0, 255, 255};
    TextureId given = Textures::Add("given", blue);
    Textures::ReleaseImage(given);
    EXPECT_TRUE(Textures::IsDrawn(given));
    EXPECT_EQ(Textures::GetImage(given)->Pixel(0, 0)[2], 255);

    // Pixels given under the drawn one's name replace the recipe.
    uint64_t before = Textures::Version(id);
    EXPECT_EQ(Textures::Add("swatch", blue), id);
    EXPECT_GT(Textures::Version(id), before);
    EXPECT_EQ(Textures::Width(id), 1);
    EXPECT_EQ(Textures::GetImage(id)->Pixel(0, 0)[2], 255);
    EXPECT_EQ(draws, 2);
}

TEST(DrawnTextures, WorkersAndTheMainThreadDrawEachPictureOnce) {
    Runtime runtime;
    constexpr int PICTURES = 40;
    std::atomic<int> draws[PICTURES];
    std::vector<TextureId> ids;
    for (int i = 0; i < PICTURES; ++i) {
        draws[i] = 0;
        ids.push_back(Textures::AddDrawn("p" + std::to_string(i), 64, 64, Swatch(draws[i], uint8_t(i), 0, 0, 64, 64)));
    }
    Textures::GetImage(ids[0]);
    auto tasks = Textures::PendingDrawings();
    EXPECT_EQ(tasks.size(), size_t(PICTURES - 1));  // the one drawn already is not pending
    {
        BackgroundWork work;
        work.Start(std::move(tasks), 3);
        // The main thread asks for pictures while the workers draw them.
        for (int i = PICTURES - 1; i >= 0; --i) EXPECT_EQ(Textures::GetImage(ids[size_t(i)])->Pixel(5, 5)[0], i);
        work.Wait();
    }
    for (int i = 0; i < PICTURES; ++i) EXPECT_EQ(draws[i], 1) << "picture " << i;
    EXPECT_TRUE(Textures::PendingDrawings().empty());
}

TEST(DrawnTextures, StoppedWorkLeavesTheRestToBeDrawnOnDemand) {
    Runtime runtime;
    std::atomic<int> draws{0};
    std::atomic<bool> started{false}, release{false};
    TextureId slow = Textures::AddDrawn("slow", 1, 1, [&] {
        started = true;
        while (!release) std::this_thread::yield();
        ++draws;
        return Image(1, 1);
    });
    TextureId later = Textures::AddDrawn("later", 4, 2, Swatch(draws, 0, 255, 0));
    {
        BackgroundWork work;
        work.Start(Textures::PendingDrawings(), 1);
        while (!started) std::this_thread::yield();
        release = true;  // the worker finishes the picture it is on, and stops when destroyed
    }
    EXPECT_TRUE(Textures::IsDrawn(slow));
    EXPECT_EQ(Textures::GetImage(later)->Pixel(0, 0)[1], 255);
}

TEST(DrawnTextures, WorkAheadDoesNotRedrawWhatWasShownAndLetGoMeanwhile) {
    Runtime runtime;
    std::atomic<int> draws{0};
    TextureId id = Textures::AddDrawn("shownFirst", 4, 2, Swatch(draws, 0, 0, 255));
    auto tasks = Textures::PendingDrawings();
    ASSERT_EQ(tasks.size(), 1u);
    // The renderer needs it before a worker gets to it: drawn, uploaded, let go.
    Textures::GetImage(id);
    Textures::ReleaseImage(id);
    for (auto& task : tasks) task();
    EXPECT_EQ(draws, 1);
    EXPECT_FALSE(Textures::IsDrawn(id)) << "drawn again with nothing to take it: its pixels stay for good";
}

TEST(DrawnTextures, ASharedPictureIsItsOwnersPixelsAndChangesWithThem) {
    Runtime runtime;
    auto pixels = std::make_shared<Image>(8, 8, 1);
    TextureId id = Textures::AddShared("atlas", pixels);
    EXPECT_EQ(Textures::GetImage(id), pixels.get()) << "the registry copied the pixels";
    EXPECT_EQ(Textures::Width(id), 8);
    const uint64_t version = Textures::Version(id);
    pixels->rgba[3] = 200;
    Textures::Changed(id);
    EXPECT_GT(Textures::Version(id), version) << "a change would not be uploaded";
    EXPECT_EQ(Textures::GetImage(id)->rgba[3], 200);
    // The owner may go first: the registry keeps the pixels it shows until replaced.
    std::weak_ptr<Image> watch = pixels;
    pixels.reset();
    EXPECT_EQ(Textures::GetImage(id)->rgba[3], 200);
    Textures::Update(id, Image(2, 2));
    EXPECT_TRUE(watch.expired()) << "replaced pixels are kept";
    EXPECT_EQ(Textures::Width(id), 2);
}

TEST(DrawnTextures, HeldBytesCountPixelsDrawnAndNotLetGo) {
    Runtime runtime;
    std::atomic<int> draws{0};
    const size_t before = Textures::HeldBytes();
    TextureId a = Textures::AddDrawn("a", 8, 4, Swatch(draws, 1, 2, 3, 8, 4));
    TextureId b = Textures::AddDrawn("b", 2, 2, Swatch(draws, 1, 2, 3, 2, 2));
    Textures::Add("given", Image(16, 16));  // pixels given, not drawn: not held by a drawing
    EXPECT_EQ(Textures::HeldBytes(), before);
    Textures::GetImage(a);
    Textures::GetImage(b);
    Textures::GetImage(a);
    EXPECT_EQ(Textures::HeldBytes(), before + 8 * 4 * 4 + 2 * 2 * 4);
    Textures::ReleaseImage(a);
    Textures::ReleaseImage(a);
    EXPECT_EQ(Textures::HeldBytes(), before + 2 * 2 * 4);
    Textures::Clear();  // a run's end lets go of what it drew
    EXPECT_EQ(Textures::HeldBytes(), before);
}

// Workers drawing ahead take a task only while what is drawn and not let go
// fits the room they are given, and a stop reaches a worker that waits.
TEST(DrawnTextures, WorkAheadWaitsWhileTheDrawnPicturesFillItsRoom) {
    Runtime runtime;
    constexpr int PICTURES = 12;
    constexpr size_t ONE = 16 * 16 * 4;
    std::atomic<int> draws{0};
    std::vector<TextureId> ids;
    for (int i = 0; i < PICTURES; ++i)
        ids.push_back(Textures::AddDrawn("q" + std::to_string(i), 16, 16, Swatch(draws, 9, 9, 9, 16, 16)));
    auto held = [&] {
        int n = 0;
        for (TextureId id : ids) n += Textures::IsDrawn(id);
        return n;
    };
    {
        BackgroundWork work;
        work.Start(Textures::PendingDrawings(), 3, [] { return Textures::HeldBytes() < 2 * ONE; });
        auto settle = [] { std::this_thread::sleep_for(std::chrono::milliseconds(50)); };
        settle();
        // Each of the three may have taken a task while the room was not full.
        EXPECT_GE(held(), 2);
        EXPECT_LE(held(), 4);
        const int first = draws;
        settle();
        EXPECT_EQ(draws, first) << "workers drew while their room was full";
        // The renderer uploads and lets go; the workers go on when woken.
        for (TextureId id : ids) Textures::ReleaseImage(id);
        work.Wake();
        settle();
        EXPECT_GT(draws, first);
        EXPECT_LE(held(), 4);
    }  // destroyed while its workers wait: they stop
    EXPECT_LT(draws, PICTURES) << "the room was never full";
}

using DrawnTexturesOnScreen = RenderFixture;

TEST_F(DrawnTexturesOnScreen, DrawnWhenFirstShownAndItsPixelsLetGoOnceUploaded) {
    std::atomic<int> draws{0};
    TextureId shown = Textures::AddDrawn("shown", 4, 2, Swatch(draws, 0, 255, 0));
    std::atomic<int> hiddenDraws{0};
    TextureId hidden = Textures::AddDrawn("hidden", 4, 2, Swatch(hiddenDraws, 255, 0, 0));
    auto& r = GameObject::Create("s")->AddComponent<SpriteRenderer>(Sprite::FromTexture(shown, 1.0f));
    (void)r;
    for (int frame = 0; frame < 3; ++frame) {
        Image image = Frame();
        EXPECT_TRUE(ColorNear(image, Px(0), Py(0), {0, 1, 0})) << "frame " << frame;
    }
    EXPECT_EQ(draws, 1);
    EXPECT_FALSE(Textures::IsDrawn(shown));  // the GL copy is the only one
    EXPECT_EQ(hiddenDraws, 0);               // never shown, never drawn

    // One drawn ahead (by a worker, say) goes up after a frame and lets its pixels go.
    Textures::GetImage(hidden);
    Frame();
    EXPECT_FALSE(Textures::IsDrawn(hidden));
    EXPECT_EQ(hiddenDraws, 1);
}

}  // namespace

namespace {
using CoveragePictures = RenderFixture;

// A picture of one channel is coverage: white where covered, tinted by the
// sprite's colour, and clear where not, as a white RGBA picture would be.
TEST_F(CoveragePictures, DrawWhiteWhereCoveredTintedLikeAWhitePicture) {
    Image coverage(2, 1, 1);
    coverage.rgba = {255, 0};
    Image white(2, 1);
    white.rgba = {255, 255, 255, 255, 255, 255, 255, 0};
    const Color tint{1, 0.5f, 0, 1};
    camera->backgroundColor = {0, 0, 1, 1};
    struct Case { const char* name; Image image; float y; };
    for (Case c : {Case{"coverage", coverage, 2}, Case{"white", white, -2}}) {
        TextureId id = Textures::Add(c.name, c.image, TextureFilter::Nearest);
        auto* o = GameObject::Create(c.name);
        o->transform().localPosition = {0, c.y, 0};
        o->AddComponent<SpriteRenderer>(Sprite::FromTexture(id, 1.0f)).color = tint;
    }
    Image frame = Frame();
    for (float y : {2.0f, -2.0f}) {
        EXPECT_TRUE(ColorNear(frame, Px(-0.5f), Py(y), {1, 0.5f, 0})) << "covered, at " << y;
        EXPECT_TRUE(ColorNear(frame, Px(0.5f), Py(y), {0, 0, 1})) << "not covered, at " << y;
    }
}
}  // namespace
