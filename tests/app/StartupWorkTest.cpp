// What the program does before and after its first frame, through the
// session it runs: headless makes no picture or sound it does not use; in a
// window the first frame comes first, and the pictures and sounds no page
// shows yet are made afterwards by workers, uploaded, and let go.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

#include "app/Session.h"
#include "core/App.h"
#include "engine/FrameClock.h"
#include "engine/Runtime.h"
#include "engine/audio/AudioClips.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Textures.h"
#include "tests/helpers/ShellOutput.h"

namespace fs = std::filesystem;

namespace {

std::vector<engine::TextureId> SkinPictures() {
    std::vector<engine::TextureId> ids;
    for (engine::TextureId id = 1; id <= engine::Textures::Count(); ++id)
        if (engine::Textures::Name(id).rfind("skins/", 0) == 0) ids.push_back(id);
    return ids;
}

TEST(StartupWork, HeadlessMakesNothingItDoesNotShowOrPlay) {
    Options o;
    o.headless = true;
    o.frames = 2;
    Session session(o);
    uint64_t before = engine::Textures::Drawings();
    ASSERT_EQ(session.Start(), 0);
    while (session.Frame()) {
    }
    EXPECT_EQ(engine::Textures::Drawings(), before) << "drew pictures with no screen to show them on";
    ASSERT_GT(SkinPictures().size(), 60u);
    for (const char* sound : {"flap", "fail", "bestscore"}) {
        EXPECT_TRUE(engine::AudioClips::Has(sound)) << sound;
        EXPECT_FALSE(engine::AudioClips::IsMade(sound)) << sound << " was made before anything played it";
    }
    EXPECT_EQ(session.Finish(), 0);
}

TEST(StartupWork, AWindowDrawsTheRestAfterItsFirstFrameAndKeepsOnlyTheGlCopies) {
    fs::path dir = fs::temp_directory_path() / ("skyloop-startup-work-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    Options o;
    o.dataDir = dir.string();
    o.width = 270;
    o.height = 480;
    Session session(o);
    ASSERT_EQ(session.Start(), 0);
    uint64_t before = engine::Textures::Drawings();
    ASSERT_TRUE(session.Frame());
    const std::vector<engine::TextureId> skins = SkinPictures();
    ASSERT_GT(skins.size(), 60u);
    // The menu's first frame shows a ball, a hoop and the sky: not every skin.
    EXPECT_LT(engine::Textures::Drawings() - before, skins.size()) << "the first frame waited for pictures it does not show";

    auto settled = [&] {
        // Nothing pending first: after that no worker draws again.
        if (!engine::Textures::PendingDrawings().empty()) return false;
        for (engine::TextureId id : skins)
            if (engine::Textures::IsDrawn(id)) return false;
        for (const char* sound : {"flap", "fail", "bestscore"})
            if (!engine::AudioClips::IsMade(sound)) return false;
        return true;
    };
    // The workers draw a little ahead of the uploads, not everything at once:
    // a megabyte waiting, and at most one picture on each of three workers.
    std::vector<size_t> sizes;
    size_t all = 0;
    for (engine::TextureId id = 1; id <= engine::Textures::Count(); ++id) {
        sizes.push_back(size_t(engine::Textures::Width(id)) * size_t(engine::Textures::Height(id)) * 4);
        all += sizes.back();
    }
    std::sort(sizes.rbegin(), sizes.rend());
    const size_t HELD_AT_MOST = (1u << 20) + sizes[0] + sizes[1] + sizes[2];
    ASSERT_LT(HELD_AT_MOST, all / 2);
    size_t mostHeld = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!settled() && std::chrono::steady_clock::now() < deadline) {
        ASSERT_TRUE(session.Frame());
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        mostHeld = std::max(mostHeld, engine::Textures::HeldBytes());
    }
    EXPECT_LE(mostHeld, HELD_AT_MOST) << "pictures drawn ahead piled up in memory before their upload";
    EXPECT_TRUE(engine::Textures::PendingDrawings().empty()) << "pictures left undrawn";
    for (engine::TextureId id : skins)
        EXPECT_FALSE(engine::Textures::IsDrawn(id)) << engine::Textures::Name(id) << " keeps its pixels after upload";
    EXPECT_GE(engine::Textures::Drawings() - before, skins.size());
    for (const char* sound : {"flap", "fail", "bestscore"}) EXPECT_TRUE(engine::AudioClips::IsMade(sound)) << sound;
    EXPECT_EQ(session.Finish(), 0);
    fs::remove_all(dir);
}

// Where the swap does not wait for the display (the offscreen driver never
// does) the window still draws no faster than the display's rate: an idle
// menu must not spin a core. Only a lower bound: a loaded machine is slower.
TEST(StartupWork, AWindowDrawsNoFasterThanTheDisplay) {
    fs::path dir = fs::temp_directory_path() / ("skyloop-frame-cap-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    Options o;
    o.dataDir = dir.string();
    o.width = 180;
    o.height = 320;
    constexpr int FRAMES = 31;
    o.frames = FRAMES;
    Session session(o);
    ASSERT_EQ(session.Start(), 0);
    ASSERT_TRUE(session.Frame());  // the first frame is never held back
    auto start = std::chrono::steady_clock::now();
    while (session.Frame()) {
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(seconds, (FRAMES - 2) / 60.0 - 0.01) << "30 frames in " << seconds << " s";
    EXPECT_EQ(session.Finish(), 0);
    fs::remove_all(dir);
}

// A 60 Hz display whose frames take no time: the loop's waits are written down.
class WaitsClock : public engine::FrameClock {
public:
    double Now() override { return now_; }
    void SleepUntil(double seconds) override {
        waits.push_back(seconds - now_);
        now_ = std::max(now_, seconds);
    }
    double displayRate() const override { return 60; }
    std::vector<double> waits;

private:
    double now_ = 100;
};

TEST(StartupWork, NothingWaitsWorksAheadOrLooksForControllersBeforeTheMenusFirstFrame) {
    fs::path dir = fs::temp_directory_path() / ("skyloop-startup-waits-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    Options o;
    o.dataDir = dir.string();
    o.width = 270;
    o.height = 480;
    o.frames = 6;
    WaitsClock clock;
    Session session(o, &clock);
    ASSERT_EQ(session.Start(), 0);
    const uint64_t drawings = engine::Textures::Drawings();
    ASSERT_TRUE(session.Frame());  // the launch scene's frame; the menu is built at its end
    EXPECT_EQ(session.runtime().activeScene(), App::GAME_SCENE);
    EXPECT_TRUE(clock.waits.empty()) << "waited " << clock.waits.front() << " s before the menu was drawn";
    // No worker takes the cores the menu's first frame is about to need.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(engine::Textures::Drawings(), drawings) << "pictures were drawn ahead before the menu was up";
    EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u) << "looked for game controllers before the menu was up";
    ASSERT_TRUE(session.Frame());  // the menu's first frame
    // It shows the menu's first step at once, though no time has passed on this clock.
    EXPECT_EQ(session.runtime().clock.frameCount, 2u) << "the menu's first frame was drawn before its first step";
    const uint64_t menuDrawn = engine::Textures::Drawings();
    EXPECT_GT(menuDrawn, drawings) << "the menu drew its own pictures";
    // Software GL builds code for each shader it meets: the unlit ball and the whole ring cost none of their effects'.
    const auto& shaders = engine::GlRenderer::Current()->stats().programsUsed;
    EXPECT_NE(std::find(shaders.begin(), shaders.end(), "Sprite"), shaders.end());
    for (const std::string& shader : shaders)
        EXPECT_TRUE(shader == "Sprite" || shader == "Text") << "the menu's first frame was drawn with " << shader;
    // Nor are the other shaders built for it.
    std::vector<std::string> built = engine::GlRenderer::Current()->stats().programsBuilt, used = shaders;
    std::sort(built.begin(), built.end());
    std::sort(used.begin(), used.end());
    EXPECT_EQ(built, used) << "built shaders the menu's first frame does not draw with";
    // The title's first frame is drawn glyph by glyph: its own picture is made on the next.
    EXPECT_EQ(engine::GlRenderer::Current()->stats().picturesDrawn, 0u) << "a picture was made for the first frame";
    // A start that ends on this frame would pay for work ahead it drops: it begins a frame later.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(engine::Textures::Drawings(), menuDrawn) << "pictures were drawn ahead on the menu's first frame";
    EXPECT_NE(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u) << "game controllers are looked for once the menu is up";
    ASSERT_EQ(clock.waits.size(), 1u);
    EXPECT_NEAR(clock.waits[0], 1.0 / 60, 0.002);
    while (session.Frame()) {
    }
    EXPECT_EQ(session.runtime().clock.frameCount, 6u);
    EXPECT_GT(engine::GlRenderer::Current()->stats().picturesDrawn, 0u) << "the title is not kept as a picture";
    // Once the menu is up, every shader is built, so a run never waits for one.
    built = engine::GlRenderer::Current()->stats().programsBuilt;
    for (const char* shader : {"Fire", "Dissolve", "Particle", "Pixelate", "Negative"})
        EXPECT_NE(std::find(built.begin(), built.end(), shader), built.end()) << shader << " was not built";
    EXPECT_EQ(session.Finish(), 0);
    fs::remove_all(dir);
}

// A game shader that does not build still stops the game before any run,
// naming its file, though shaders are built only once the menu is up.
TEST(StartupWork, ABrokenShaderStopsTheGameOnTheMenuNamingItsFile) {
    const fs::path dir = fs::temp_directory_path() / ("skyloop-broken-shader-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy(SKYLOOP_SOURCE_DIR "/resources", dir / "resources", fs::copy_options::recursive);
    std::ofstream(dir / "resources" / "shaders" / "Fire.glsl", std::ios::app) << "void Broken() { undefinedThing; }\n";
    CommandResult r = RunCommand("env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy XDG_CACHE_HOME=" +
                                 (dir / "cache").string() + " " SKYLOOP_BINARY " --frames 30 --resources " +
                                 (dir / "resources").string() + " --data-dir " + (dir / "data").string() + " 2>&1");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("Fire.glsl"), std::string::npos) << r.out;
    fs::remove_all(dir);
}

// A machine so slow that every frame takes a tenth of a second of steps.
class SlowClock : public engine::FrameClock {
public:
    double Now() override { return now_ += 0.1; }
    void SleepUntil(double seconds) override { now_ = std::max(now_, seconds); }
    double displayRate() const override { return 60; }

private:
    double now_ = 100;
};

TEST(StartupWork, TheLastStepOfAWindowsRunIsDrawnEvenWhenAFrameTakesSeveral) {
    fs::path dir = fs::temp_directory_path() / ("skyloop-startup-last-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    for (long frames : {2L, 5L}) {
        Options o;
        o.dataDir = dir.string();
        o.width = 270;
        o.height = 480;
        o.frames = frames;
        SlowClock clock;
        Session session(o, &clock);
        ASSERT_EQ(session.Start(), 0);
        while (session.Frame()) {
        }
        EXPECT_EQ(session.runtime().clock.frameCount, uint64_t(frames));
        ASSERT_NE(engine::GlRenderer::Current(), nullptr);
        // The launch frame draws nothing; the menu's frames draw its buttons.
        EXPECT_GT(engine::GlRenderer::Current()->stats().overlayQuads, 0u) << "the menu never reached the screen";
        EXPECT_EQ(session.Finish(), 0);
    }
    fs::remove_all(dir);
}

}  // namespace
