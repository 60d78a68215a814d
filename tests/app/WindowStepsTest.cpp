// A window steps the game as headless does and draws between the steps:
// through the session the program runs, on the offscreen driver, with a
// display clock of the test's own so a minute of play takes a few seconds.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/Session.h"
#include "core/App.h"
#include "engine/FrameClock.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Screen.h"
#include "run/Bobble.h"
#include "tests/helpers/ShellOutput.h"

namespace fs = std::filesystem;

namespace {

using DisplayClock = engine::InstantDisplayClock;

fs::path FreshFolder(const std::string& name) {
    fs::path dir = fs::temp_directory_path() / ("skyloop-window-steps-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    return dir;
}

Options WindowedAutopilot(uint64_t seed, long frames, const std::string& dataDir) {
    Options o;
    o.autopilot = true;
    o.seed = seed;
    o.seedGiven = true;
    o.frames = frames;
    o.events = true;
    o.width = 180;  // small, so drawing is quick: the run depends on the shape, not the pixels
    o.height = 320;
    o.dataDir = dataDir;
    return o;
}

// The bot playing in a window on `display`, with a data folder of its own.
class WindowedBot {
public:
    WindowedBot(const std::string& name, engine::FrameClock& display, uint64_t seed, bool events = false)
        : data_(FreshFolder(name)), session_(Options(seed, events, data_), &display) {}
    ~WindowedBot() {
        session_.Finish();
        fs::remove_all(data_);
    }
    Session& session() { return session_; }
    // Starts the session and draws frames until the bot's run is under way.
    ::testing::AssertionResult StartPlaying() {
        if (session_.Start() != 0) return ::testing::AssertionFailure() << "the session did not start";
        for (int k = 0; k < 144 * 20 && App::GetState() != App::State::Playing; ++k)
            if (!session_.Frame()) return ::testing::AssertionFailure() << "the session ended before a run began";
        if (App::GetState() != App::State::Playing) return ::testing::AssertionFailure() << "the bot never started a run";
        return ::testing::AssertionSuccess();
    }

private:
    static ::Options Options(uint64_t seed, bool events, const fs::path& data) {
        ::Options o = WindowedAutopilot(seed, 100000, data.string());
        o.events = events;
        return o;
    }
    fs::path data_;
    Session session_;
};

std::string EventLines(const std::string& out) {
    std::istringstream in(out);
    std::string kept;
    for (std::string line; std::getline(in, line);)
        if (line.find("\"event\":") != std::string::npos) kept += line + "\n";
    return kept;
}

// What the session prints on stdout while `play` runs.
template <class F>
std::string Printed(F&& play) {
    std::fflush(stdout);
    std::string path = (fs::temp_directory_path() / ("skyloop-window-steps-out-" + std::to_string(::getpid()))).string();
    int file = ::open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
    int saved = ::dup(STDOUT_FILENO);
    ::dup2(file, STDOUT_FILENO);
    ::close(file);
    play();
    std::fflush(stdout);
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    fs::remove(path);
    return text.str();
}

TEST(WindowSteps, AWindowedAutopilotRunGivesTheHeadlessEventsAtAnyDisplayRate) {
    const uint64_t seed = 3;
    const long frames = 900;
    fs::path headlessData = FreshFolder("headless");
    std::string headless = EventLines(ShellOutput(std::string(SKYLOOP_BINARY) +
                                                  " --headless --autopilot --events --size 180x320 --seed 3 --frames 900"
                                                  " --data-dir " + headlessData.string() + " 2>/dev/null"));
    ASSERT_NE(headless.find("\"event\":\"PassHoop\""), std::string::npos) << "the bot passed no hoop:\n" << headless;
    struct Case {
        double display;
        int asked;    // --refresh-rate, 0: none
        double rate;  // frames drawn a second
    };
    for (Case c : {Case{50, 0, 50}, Case{144, 0, 144}, Case{60, 144, 144}}) {
        const double rate = c.rate;
        SCOPED_TRACE(std::to_string(c.display) + " Hz display, --refresh-rate " + std::to_string(c.asked));
        fs::path data = FreshFolder(std::to_string(int(c.display)) + "-" + std::to_string(c.asked));
        DisplayClock display(c.display);
        long drawn = 0;
        Options o = WindowedAutopilot(seed, frames, data.string());
        o.refreshRate = c.asked;
        std::string windowed = EventLines(Printed([&] {
            Session session(o, &display);
            ASSERT_EQ(session.Start(), 0);
            while (session.Frame()) ++drawn;
            EXPECT_EQ(session.runtime().clock.frameCount, uint64_t(frames));
            EXPECT_EQ(session.Finish(), 0);
        }));
        EXPECT_EQ(windowed, headless);
        // 900 steps are 15 s of play, drawn at the rate asked for, else at the display's.
        EXPECT_NEAR(double(drawn), 15 * rate, rate * 0.05);
        fs::remove_all(data);
    }
    fs::remove_all(headlessData);
}

TEST(WindowSteps, A144HzDisplayDraws144DistinctBallPositionsASecond) {
    DisplayClock display(144);
    WindowedBot bot("144", display, 7);
    ASSERT_TRUE(bot.StartPlaying());
    Session& session = bot.session();
    for (int k = 0; k < 72; ++k) ASSERT_TRUE(session.Frame());  // the ball under way
    std::set<float> seen;
    float last = -1e9f;
    uint64_t stepsBefore = session.runtime().clock.frameCount;
    for (int k = 0; k < 144; ++k) {
        ASSERT_TRUE(session.Frame());
        ASSERT_EQ(App::GetState(), App::State::Playing) << "the run ended during the second, at frame " << k;
        const engine::Transform& ball = Bobble::i->transform();
        float drawn = ball.DrawnPosition().x;
        // Drawn on the way to where the ball is, never beyond it, never back.
        EXPECT_LE(drawn, ball.position().x + 1e-5f) << "frame " << k;
        EXPECT_GT(drawn, last) << "frame " << k;
        last = drawn;
        seen.insert(drawn);
    }
    EXPECT_EQ(seen.size(), 144u);
    EXPECT_NEAR(double(session.runtime().clock.frameCount - stepsBefore), 60.0, 1.0);
}

// What moves by time rather than by pose is drawn between the steps too: the
// flame's shader time and the smoke and sparks a swish throws out change on
// every frame of a 144 Hz display, not on every step of the game.
TEST(WindowSteps, A144HzDisplayDrawsTheFlameAndTheParticlesAtItsOwnRate) {
    DisplayClock display(144);
    WindowedBot bot("144-effects", display, 7);
    ASSERT_TRUE(bot.StartPlaying());
    Session& session = bot.session();
    ASSERT_NE(engine::GlRenderer::Current(), nullptr);
    // The third swish in a row sets the ball on fire and shakes the view.
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    for (int k = 0; k < 144 * 10 && camera->rect.w <= 1; ++k) ASSERT_TRUE(session.Frame());
    ASSERT_GT(camera->rect.w, 1.0f) << "the bot set nothing on fire";
    std::set<float> shaken;
    for (int k = 0; k < 60; ++k) {
        ASSERT_TRUE(session.Frame());
        shaken.insert(camera->drawnRect().x);
    }
    EXPECT_EQ(shaken.size(), 60u) << "the shake moved at the step rate";
    // Two frames drawn between the same two steps, on fire, as a player sees them.
    const fs::path pictures = fs::path(SKYLOOP_SOURCE_DIR) / "test-output" / "window-steps";
    fs::create_directories(pictures);
    std::vector<std::string> shots;
    for (int k = 0; k < 10 && shots.size() < 2; ++k) {
        const uint64_t steps = session.runtime().clock.frameCount;
        ASSERT_TRUE(session.Frame());
        if (session.runtime().clock.frameCount != steps) shots.clear();
        std::string path = (pictures / ("on-fire-between-steps-" + std::to_string(shots.size() + 1) + ".png")).string();
        ASSERT_TRUE(session.SaveScreenshot(path));
        shots.push_back(path);
    }
    ASSERT_EQ(shots.size(), 2u) << "no two frames fell between the same two steps";
    std::ifstream first(shots[0], std::ios::binary), second(shots[1], std::ios::binary);
    EXPECT_NE(std::string(std::istreambuf_iterator<char>(first), {}), std::string(std::istreambuf_iterator<char>(second), {}))
        << "two frames between the same two steps drew the same picture";

    std::set<float> times;
    float lastTime = -1;
    for (int k = 0; k < 144; ++k) {
        ASSERT_TRUE(session.Frame());
        float shown = engine::GlRenderer::Current()->stats().shaderTime;
        EXPECT_GT(shown, lastTime) << "frame " << k;
        EXPECT_LE(shown, engine::Time::time());
        lastTime = shown;
        times.insert(shown);
    }
    EXPECT_EQ(times.size(), 144u);
    EXPECT_NEAR(*times.rbegin() - *times.begin(), 143.0 / 144, 1e-3);

    // A particle is known by what it was born with, which never changes; its
    // place in the list moves up as older ones die.
    using Key = std::tuple<const engine::ParticleSystem*, float, float, float, float>;
    auto key = [](const engine::ParticleSystem& s, const engine::Particle& p) {
        return Key{&s, p.lifetime, p.size, p.rotation, p.color.r + 2 * p.color.g + 4 * p.color.b};
    };
    std::map<Key, engine::Vec2> before, atStep;  // physics positions at the last two steps
    std::map<Key, std::set<std::pair<float, float>>> drawnThisStep;
    int checked = 0, movedBetweenSteps = 0;
    uint64_t step = session.runtime().clock.frameCount;
    for (int k = 0; k < 144 * 40 && (checked < 200 || movedBetweenSteps < 50); ++k) {
        ASSERT_TRUE(session.Frame());
        const uint64_t now = session.runtime().clock.frameCount;
        if (now != step) {
            for (auto& [id, seen] : drawnThisStep) movedBetweenSteps += seen.size() >= 2;
            drawnThisStep.clear();
            before = now == step + 1 ? atStep : std::map<Key, engine::Vec2>{};
            atStep.clear();
            step = now;
            for (auto& o : session.runtime().objects()) {
                auto* s = o->GetComponent<engine::ParticleSystem>();
                if (!s || !s->isActiveAndEnabled() || s->simulationSpace != engine::SimulationSpace::World) continue;
                for (const engine::Particle& p : s->particles()) atStep[key(*s, p)] = p.position;
            }
        }
        for (auto& o : session.runtime().objects()) {
            auto* s = o->GetComponent<engine::ParticleSystem>();
            if (!s || !s->isActiveAndEnabled() || s->simulationSpace != engine::SimulationSpace::World) continue;
            for (const engine::Particle& p : s->particles()) {
                auto was = before.find(key(*s, p));
                if (was == before.end()) continue;
                const engine::Vec2 from = was->second, to = p.position, drawn = s->DrawnWorldPosition(p);
                // On the segment between its last two physics positions.
                const float along = (to - from).Length(), gone = (drawn - from).Length(), left = (to - drawn).Length();
                EXPECT_NEAR(gone + left, along, 1e-4f) << "frame " << k;
                drawnThisStep[key(*s, p)].insert({drawn.x, drawn.y});
                ++checked;
            }
        }
    }
    EXPECT_GE(checked, 200) << "the run showed too few particles";
    EXPECT_GE(movedBetweenSteps, 50) << "particles did not move between two steps";
}

// The view's shape is taken as a run starts: turning the window on its side
// during a run changes the picture, not where the hoops go or how it plays.
TEST(WindowSteps, AResizeDuringARunChangesOnlyThePicture) {
    auto play = [](bool resize) {
        Options o = WindowedAutopilot(5, 900, "");
        o.headless = true;
        return EventLines(Printed([&] {
            Session session(o);
            ASSERT_EQ(session.Start(), 0);
            bool resized = false;
            while (session.Frame()) {
                if (resize && !resized && App::GetState() == App::State::Playing &&
                    session.runtime().clock.frameCount > 300) {
                    engine::Screen::SetSize(960, 320);
                    resized = true;
                }
            }
            EXPECT_EQ(resized, resize);
            session.Finish();
        }));
    };
    std::string steady = play(false);
    ASSERT_NE(steady.find("\"event\":\"PassHoop\""), std::string::npos) << steady;
    EXPECT_EQ(play(true), steady);
}

// A display that stands still while frozen: the next frame comes at once,
// as the one a hidden page runs right after an animation frame does.
class FreezableDisplay : public engine::InstantDisplayClock {
public:
    using InstantDisplayClock::InstantDisplayClock;
    void SleepUntil(double seconds) override {
        if (!frozen) InstantDisplayClock::SleepUntil(seconds);
    }
    bool frozen = false;
};

TEST(WindowSteps, AFrameAskedToStepPausesARunAtOnceEvenRightAfterAnother) {
    FreezableDisplay display(60);
    uint64_t lastStep = 0, hiddenAt = 0;
    std::string events = EventLines(Printed([&] {
        WindowedBot bot("hidden", display, 3, true);
        ASSERT_TRUE(bot.StartPlaying());
        Session& session = bot.session();
        display.frozen = true;
        ASSERT_TRUE(session.Frame());  // the last animation frame: no time passes after it
        lastStep = session.runtime().clock.frameCount;
        ASSERT_EQ(App::GetState(), App::State::Playing);
        engine::Input::QueueFocus(false);
        session.StepNextFrame();
        ASSERT_TRUE(session.Frame());
        hiddenAt = session.runtime().clock.frameCount;
        EXPECT_EQ(App::GetState(), App::State::Pause);
    }));
    ASSERT_GT(lastStep, 0u);
    EXPECT_EQ(hiddenAt, lastStep + 1);
    const std::string pause = "{\"frame\":" + std::to_string(hiddenAt) + ",";
    const size_t at = events.find(pause);
    ASSERT_NE(at, std::string::npos) << events;
    EXPECT_NE(events.find("\"event\":\"Pause\"", at), std::string::npos) << events;
}

// The debug launcher keeps the launch scene up until the player picks a
// cohort: its frames are stepped by the time that passes and held to the
// display's rate, not spun as fast as the machine goes.
TEST(WindowSteps, ALaunchSceneThatWaitsForThePlayerIsPacedLikeAnyOtherFrame) {
    fs::path data = FreshFolder("launcher");
    DisplayClock display(30);
    Options o = WindowedAutopilot(4, 100000, data.string());
    o.autopilot = false;
    o.events = false;
    o.debug = true;
    {
        Session session(o, &display);
        ASSERT_EQ(session.Start(), 0);
        const double start = display.Now();
        for (int k = 0; k < 60; ++k) ASSERT_TRUE(session.Frame());
        ASSERT_EQ(session.runtime().activeScene(), App::LAUNCH_SCENE) << "the launcher did not wait";
        // The first frame is not held back; the other 59 take a thirtieth of
        // a second each, and the game steps as the time passes.
        const double elapsed = display.Now() - start;
        EXPECT_NEAR(elapsed, 59.0 / 30, 0.01);
        EXPECT_NEAR(double(session.runtime().clock.frameCount), 60 * elapsed, 3);
        session.Finish();
    }
    fs::remove_all(data);
}

}  // namespace
