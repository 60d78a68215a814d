// The menu's title, the run's score and the swish announcement are drawn
// once into pictures of their own and then shown as one quad each: they must
// look as the glyphs drawn one by one do, be drawn again when the window's
// size or the language changes what they show, and cost nothing headless.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/Session.h"
#include "engine/GameObject.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Textures.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "tests/helpers/GameHarness.h"
#include "ui/GamePage.h"
#include "ui/ScorePage.h"
#include "tests/helpers/OffscreenPictures.h"

namespace fs = std::filesystem;

namespace {

const char* TITLE = "MenuPage/MainMenuPage/Title/Text";
// The menu has slid in and come to rest by then.
constexpr int MENU_AT_REST = 90;

engine::UiText* Title() {
    engine::GameObject* o = engine::GameObject::Find(TITLE);
    return o ? o->GetComponent<engine::UiText>() : nullptr;
}

size_t PicturesDrawn() { return engine::GlRenderer::Current()->stats().picturesDrawn; }

struct Difference {
    int largest = 0;   // of any channel, 0..255
    int differing = 0;  // pixels more than 2 levels apart in some channel
};

// A text's box, with room for its edge and shadow, in two frames.
Difference InBox(const engine::Image& a, const engine::Image& b, engine::UiText& text) {
    engine::Rect box = text.gameObject().GetComponent<engine::UiRect>()->ScreenRect();
    Difference d;
    const int margin = 12;
    for (int y = std::max(0, int(box.y) - margin); y < std::min(a.height, int(box.y + box.h) + margin); ++y)
        for (int x = std::max(0, int(box.x) - margin); x < std::min(a.width, int(box.x + box.w) + margin); ++x) {
            int most = 0;
            for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(int(a.Pixel(x, y)[c]) - int(b.Pixel(x, y)[c])));
            d.largest = std::max(d.largest, most);
            d.differing += most > 2;
        }
    return d;
}

// The frame as it stands, with the text kept as a picture and drawn glyph
// by glyph, both kept in test-output/kept-title/. The world does not move
// between the two: the frame is drawn again without a step.
void ExpectSameText(engine::UiText* text, const std::string& name) {
    ASSERT_NE(text, nullptr);
    ASSERT_TRUE(text->keepsPicture);
    ASSERT_FALSE(text->VisibleText().empty());
    engine::GlRenderer::Current()->RenderFrame(false);
    engine::Image kept = OffscreenPictures::Keep("kept-title", name + "-kept");
    text->keepsPicture = false;
    engine::GlRenderer::Current()->RenderFrame(false);
    engine::Image drawn = OffscreenPictures::Keep("kept-title", name + "-glyphs");
    text->keepsPicture = true;
    ASSERT_EQ(kept.width, drawn.width);
    Difference d = InBox(kept, drawn, *text);
    // Blending the copies into a picture first rounds to whole levels once more.
    EXPECT_LE(d.largest, 3) << name;
    EXPECT_LE(d.differing, 5) << name;
}

void ExpectSameTitle(const std::string& name) { ExpectSameText(Title(), name); }

// The game drawn offscreen, or null (and why) on a machine with no GL context.
std::unique_ptr<OffscreenPictures> OpenPictures(GameHarness& game, std::string& why) {
    try {
        return std::make_unique<OffscreenPictures>(game.runtime);
    } catch (const std::exception& e) {
        why = e.what();
        return nullptr;
    }
}

TEST(KeptTitle, LooksAsTheGlyphsDrawnOneByOneAndIsDrawnAgainForANewWindowSize) {
    GameHarness game(3);
    std::string noContext;
    std::unique_ptr<OffscreenPictures> pictures = OpenPictures(game, noContext);
    if (!pictures) GTEST_SKIP() << "no offscreen OpenGL context: " << noContext;
    game.Tick(MENU_AT_REST);
    ExpectSameTitle("540x960");
    // At rest the picture is not drawn again, frame after frame.
    size_t drawn = PicturesDrawn();
    game.Tick(30);
    EXPECT_EQ(PicturesDrawn(), drawn);

    struct Size {
        int width, height;
    } sizes[] = {{720, 1280}, {1080, 1080}, {540, 960}};
    for (const Size& s : sizes) {
        std::string name = std::to_string(s.width) + "x" + std::to_string(s.height);
        SCOPED_TRACE(name);
        pictures->window().SetSize(s.width, s.height);
        game.Tick(MENU_AT_REST);
        EXPECT_GT(PicturesDrawn(), drawn) << "the picture of the old size is still shown";
        drawn = PicturesDrawn();
        engine::Image frame = engine::Screenshot::Capture();
        ASSERT_EQ(frame.width, s.width);
        ExpectSameTitle(name);
    }
}

TEST(KeptTitle, TheRunsScoreAndTheSwishAnnouncementLookAsTheirGlyphs) {
    GameHarness game(7, GameHarness::FlatWideStaticHoops());
    std::string noContext;
    std::unique_ptr<OffscreenPictures> pictures = OpenPictures(game, noContext);
    if (!pictures) GTEST_SKIP() << "no offscreen OpenGL context: " << noContext;
    game.PressPlay();
    game.Tap();
    game.Tick(40);  // the score has faded in
    ExpectSameText(ScorePage::i->score, "score");
    size_t drawn = PicturesDrawn();
    game.Tick(10);
    EXPECT_EQ(PicturesDrawn(), drawn) << "a text that stands still is drawn again every frame";
    for (int k = 0; k < 3; ++k) ASSERT_TRUE(game.Drop());
    // Popping in, it is drawn again at each size.
    game.Tick();
    ExpectSameText(GamePage::i->eventText, "announcement");
}

// Through the session the program runs, in a language whose faces differ.
TEST(KeptTitle, IsDrawnInThePlayersLanguage) {
    for (const char* language : {"english", "japanese", "russian"}) {
        SCOPED_TRACE(language);
        fs::path dir = fs::temp_directory_path() / ("skyloop-kept-title-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        Options o;
        o.headless = true;
        o.frames = MENU_AT_REST + 10;
        o.dataDir = dir.string();
        o.language = language;
        o.screenshot = (dir / "last.png").string();  // draws every frame offscreen
        Session session(o);
        if (session.Start() != 0) GTEST_SKIP() << "no offscreen OpenGL context";
        for (int k = 0; k < MENU_AT_REST && session.Frame(); ++k) {
        }
        ASSERT_GE(PicturesDrawn(), 1u);
        ExpectSameTitle(language);
        while (session.Frame()) {
        }
        EXPECT_EQ(session.Finish(), 0);
        fs::remove_all(dir);
    }
}

TEST(KeptTitle, HeadlessDrawsNoPicture) {
    fs::path dir = fs::temp_directory_path() / ("skyloop-kept-title-headless-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    Options o;
    o.headless = true;
    o.frames = MENU_AT_REST;
    o.dataDir = dir.string();
    Session session(o);
    ASSERT_EQ(session.Start(), 0);
    for (int k = 0; k + 1 < MENU_AT_REST && session.Frame(); ++k) {
    }
    ASSERT_NE(Title(), nullptr);
    EXPECT_TRUE(Title()->keepsPicture);
    for (engine::TextureId id = 1; id <= engine::Textures::Count(); ++id)
        EXPECT_FALSE(engine::Textures::IsRendered(id)) << engine::Textures::Name(id);
    while (session.Frame()) {
    }
    EXPECT_EQ(session.Finish(), 0);
    fs::remove_all(dir);
}

}  // namespace

namespace {

// A menu at rest is shown from a copy of its frame, the very same pixels;
// anything that changes is drawn at once.
TEST(StillFrames, TheMenuAtRestIsShownFromItsCopyAndAChangeIsDrawnAtOnce) {
    GameHarness game(3);
    std::string noContext;
    std::unique_ptr<OffscreenPictures> pictures = OpenPictures(game, noContext);
    if (!pictures) GTEST_SKIP() << "no offscreen OpenGL context: " << noContext;
    engine::GlRenderer& renderer = *engine::GlRenderer::Current();
    game.Tick(MENU_AT_REST);
    const size_t before = renderer.stats().framesReused;
    game.Tick(10);
    EXPECT_GE(renderer.stats().framesReused, before + 8) << "the menu at rest is drawn afresh every frame";
    engine::Image copy = OffscreenPictures::Keep("still-frames", "menu-copy");
    renderer.SetReuseStillFrames(false);
    renderer.RenderFrame(false);
    engine::Image drawn = OffscreenPictures::Keep("still-frames", "menu-drawn");
    renderer.SetReuseStillFrames(true);
    ASSERT_EQ(copy.width, drawn.width);
    // The same frame: a target of its own may round a blend by a level where the window does not.
    int largest = 0;
    for (size_t i = 0; i < copy.rgba.size(); ++i) largest = std::max(largest, std::abs(int(copy.rgba[i]) - int(drawn.rgba[i])));
    EXPECT_LE(largest, 1) << "the copy differs from the frame drawn";

    // The title's text changes: the next frame shows it.
    const size_t reused = renderer.stats().framesReused;
    Title()->text = "LOOPSKY";
    game.Tick();
    EXPECT_EQ(renderer.stats().framesReused, reused);
    engine::Image changed = OffscreenPictures::Keep("still-frames", "menu-changed");
    EXPECT_GT(InBox(copy, changed, *Title()).differing, 500);
}

}  // namespace
