#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "app/Autopilot.h"
#include "core/App.h"
#include "engine/physics/Rigidbody2D.h"
#include "run/Bobble.h"
#include "tests/helpers/GameHarness.h"
#include "tests/helpers/ShellOutput.h"

namespace {

std::string Output(const std::string& arguments) { return ShellOutput(SKYLOOP_BINARY " " + arguments + " 2>/dev/null"); }

// Hoops passed before the session's first game over, from the event log.
int HoopsOfFirstRun(const std::string& events, bool& ended) {
    int hoops = 0;
    ended = false;
    size_t at = 0;
    while (at < events.size()) {
        size_t end = events.find('\n', at);
        if (end == std::string::npos) end = events.size();
        std::string line = events.substr(at, end - at);
        at = end + 1;
        if (line.find("\"event\":\"GameOver\"") != std::string::npos) {
            ended = true;
            break;
        }
        if (line.find("\"event\":\"PassHoop\"") != std::string::npos) ++hoops;
    }
    return hoops;
}

TEST(AutopilotTest, EndlessRunsGetFarOnSeveralSeeds) {
    // A bot that taps blindly or not at all passes a handful of hoops; this
    // one is expected to pass dozens.
    for (int seed : {1, 2, 3}) {
        std::string events = Output("--headless --autopilot --events --frames 20000 --seed " + std::to_string(seed));
        bool ended;
        int hoops = HoopsOfFirstRun(events, ended);
        EXPECT_GE(hoops, 25) << "seed " << seed;
        EXPECT_NE(events.find("\"event\":\"StartGame\""), std::string::npos) << "seed " << seed;
    }
}

// The game played in-process: every tap of the bot is seen, with the flap it makes.
TEST(AutopilotTest, TapsKeepTheirSpacingAndEachOneFlaps) {
    GameHarness game(5);
    Autopilot bot;
    std::vector<long> tapFrames;
    int flapsWithoutTap = 0, tapsWithoutFlap = 0;
    long passesBefore = 0;
    for (int f = 0; f < 6000; ++f) {
        long next = long(game.runtime.clock.frameCount) + 1;
        long tapsBefore = bot.taps();
        bot.BeforeFrame(next);
        bool tapped = bot.taps() != tapsBefore;
        if (tapped) tapFrames.push_back(next);
        bool playing = App::GetState() == App::State::Playing;
        game.Tick();
        if (!playing || App::GetState() != App::State::Playing || !Bobble::i->Body()) continue;
        // A flap sets the vertical speed to the flap force; nothing else does.
        bool flapped = std::fabs(Bobble::i->Body()->velocity().y - 12.5f) < 1e-4f;
        if (flapped && !tapped) ++flapsWithoutTap;
        if (tapped && !flapped) ++tapsWithoutFlap;
    }
    passesBefore = game.Count(Neuron::Event::PassHoop);
    ASSERT_GT(tapFrames.size(), 100u);
    for (size_t k = 1; k < tapFrames.size(); ++k)
        ASSERT_GE(tapFrames[k] - tapFrames[k - 1], Autopilot::MIN_FRAMES_BETWEEN_TAPS) << "tap " << k;
    EXPECT_EQ(flapsWithoutTap, 0);
    EXPECT_EQ(tapsWithoutFlap, 0);
    EXPECT_GT(passesBefore, 20);
}

// A flat ring at the origin, as the game builds one at net width 1.
Autopilot::Ring FlatRing(engine::Vec2 at) {
    Autopilot::Ring r;
    r.rims[0] = at + engine::Vec2{-1.3f, 0};
    r.rims[1] = at + engine::Vec2{1.3f, 0};
    r.passCentre = at;
    r.passAxis = {1, 0};
    r.passUp = {0, 1};
    r.passHalfSize = {1.17f, 0.15f};
    r.missX = at.x + 4;
    return r;
}

struct PlanCase {
    const char* name;
    engine::Vec2 position, velocity;
    long sinceTap;
    bool passes;  // a plan through the ring exists from here
};

class AutopilotPlanTest : public ::testing::TestWithParam<PlanCase> {};

TEST_P(AutopilotPlanTest, PlansKeepTheSpacingAndGoThroughTheRing) {
    const PlanCase& c = GetParam();
    Autopilot::Flight f;
    f.position = c.position;
    f.velocity = c.velocity;
    Autopilot::Ring ring = FlatRing({0, 0});
    static Autopilot::Plan chosen;
    static Autopilot::Workspace work;
    bool tap = Autopilot::Decide(f, ring, c.sinceTap, chosen, work);
    EXPECT_EQ(chosen.Passes(), c.passes);
    if (c.sinceTap < Autopilot::MIN_FRAMES_BETWEEN_TAPS) {
        EXPECT_FALSE(tap);
    }
    if (!chosen.Passes()) return;
    EXPECT_EQ(tap, chosen.tapAt[0]);
    EXPECT_GE(chosen.clearance, 0.1f);
    long last = -c.sinceTap;
    for (int k = 0; k < chosen.length; ++k) {
        if (!chosen.tapAt[size_t(k)]) continue;
        EXPECT_GE(k - last, Autopilot::MIN_FRAMES_BETWEEN_TAPS) << "step " << k;
        last = k;
    }
    // The ball ends below the ring, between where its rims stand.
    engine::Vec2 end = chosen.position[size_t(chosen.length - 1)];
    EXPECT_LT(end.y, -0.5f);
    EXPECT_LT(std::fabs(end.x), 1.3f);
}

INSTANTIATE_TEST_SUITE_P(
    Autopilot, AutopilotPlanTest,
    ::testing::Values(PlanCase{"FarAndLevel", {-9, 0}, {4, 0}, 10, true},
                      PlanCase{"FarBelow", {-9, -6}, {4, -3}, 10, true},
                      PlanCase{"HighAbove", {-7, 7}, {4, 0}, 10, true},
                      PlanCase{"JustTapped", {-6, 1}, {4, 12.5f}, 1, true},
                      PlanCase{"DroppingStraightIn", {-1.5f, 2.5f}, {4, 0}, 10, true},
                      PlanCase{"AlreadyPast", {3, -0.2f}, {4, -2}, 10, false},
                      PlanCase{"UnderTheRingRising", {0, -1.2f}, {4, 8}, 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AutopilotTest, PlansMeetASlidingRing) {
    // A ring sliding sideways fast: the plan meets it where it will be.
    Autopilot::Flight f;
    f.position = {-8, 1};
    f.velocity = {4, 0};
    Autopilot::Ring ring = FlatRing({0, 0});
    ring.slides = true;
    ring.slide = {1, 0};
    ring.parameter = 0;
    ring.factor = 2.5f;
    ring.bound = 2;
    ring.missX = 6;
    static Autopilot::Plan chosen;
    static Autopilot::Workspace work;
    Autopilot::Decide(f, ring, 10, chosen, work);
    ASSERT_TRUE(chosen.Passes());
    // Where the ring is when the ball leaves it, by the same turning rule.
    float p = 0, factor = 2.5f;
    for (int k = 0; k + 1 < chosen.length; ++k) {
        p += f.step * factor;
        if ((factor > 0 && p > 2) || (factor <= 0 && p < -2)) factor = -factor;
    }
    engine::Vec2 end = chosen.position[size_t(chosen.length - 1)];
    EXPECT_LT(std::fabs(end.x - p), 1.3f) << "ring at " << p << ", ball at " << end.x;
}

}  // namespace

namespace {

// A person's reaction time: none at full skill, 150 to 250 ms at 0.75, and
// twice that at 0.5; the same seed draws the same times.
TEST(AutopilotTest, ReactionTimeGrowsAsTheSkillFalls) {
    struct Case {
        float skill;
        long fewest, most;
    } cases[] = {{1, 0, 0}, {0.75f, 9, 15}, {0.5f, 18, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skill);
        Autopilot bot, twin;
        bot.skill = twin.skill = c.skill;
        bot.Seed(11);
        twin.Seed(11);
        long low = 1000, high = -1;
        for (int k = 0; k < 200; ++k) {
            long frames = bot.ReactionFrames();
            EXPECT_EQ(frames, twin.ReactionFrames());
            low = std::min(low, frames);
            high = std::max(high, frames);
        }
        EXPECT_GE(low, c.fewest);
        EXPECT_LE(high, c.most);
        if (c.most > 0) {
            EXPECT_GT(high, low) << "the time varies from one surprise to the next";
        }
    }
}

}  // namespace
