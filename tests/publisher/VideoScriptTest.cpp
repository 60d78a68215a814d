// The rewarded video through the real program: --no-video and the script's
// "video finish|abort" lines, read back from the event log.

#include <unistd.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Logged {
    long frame = 0;
    std::string event;
    std::string arg;
};

std::string Field(const std::string& line, const std::string& name) {
    std::string key = "\"" + name + "\":";
    size_t at = line.find(key);
    if (at == std::string::npos) return {};
    at += key.size();
    if (line[at] == '"') {
        size_t end = line.find('"', at + 1);
        return line.substr(at + 1, end - at - 1);
    }
    size_t end = line.find_first_of(",}", at);
    return line.substr(at, end - at);
}

class VideoScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::path(testing::TempDir()) /
              ("skyloop-video-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
               std::to_string(getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Runs a headless session of `frames` frames: the menu's play button at
    // frame 3, a press at 10, then the ball falls to the ground and the offer
    // comes up a second later; `lines` are added to the script.
    std::vector<Logged> Run(const std::string& lines, const std::string& flags = "", int frames = 700) {
        std::string script = (dir / "script.txt").string();
        std::ofstream(script) << "3 click MenuPage/MainMenuPage/Play\n10 tap\n" << lines;
        std::string command = std::string(SKYLOOP_BINARY) + " --headless --seed 5 --events --frames " +
                              std::to_string(frames) + " --script " + script + " " + flags + " 2>/dev/null";
        std::string out;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return {};
        std::array<char, 4096> buf;
        size_t n;
        while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) out.append(buf.data(), n);
        pclose(pipe);
        std::vector<Logged> events;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);) {
            if (line.find("\"event\":") == std::string::npos) continue;
            events.push_back({std::stol(Field(line, "frame")), Field(line, "event"), Field(line, "arg")});
        }
        return events;
    }
    static const Logged* Find(const std::vector<Logged>& events, const std::string& event, const std::string& arg = "") {
        for (const auto& e : events)
            if (e.event == event && (arg.empty() || e.arg == arg)) return &e;
        return nullptr;
    }

    std::filesystem::path dir;
};

TEST_F(VideoScriptTest, AFinishLineGivenBeforeTheOfferEndsTheVideoWatched) {
    auto events = Run("20 video finish\n200 click ContinuePage/Continue\n");
    const Logged* offer = Find(events, "GameOver", "CanContinue");
    ASSERT_NE(offer, nullptr);
    const Logged* goOn = Find(events, "Continue");
    ASSERT_NE(goOn, nullptr);
    EXPECT_LE(goOn->frame, 202);  // on the video's first frame, not after its length
    EXPECT_EQ(Find(events, "GameOver", "Fail"), nullptr);
    EXPECT_EQ(Find(events, "BackToMenu"), nullptr);  // the continued run waits for a press
}

TEST_F(VideoScriptTest, AnAbortLineWhileTheVideoPlaysEndsTheRun) {
    auto events = Run("200 click ContinuePage/Continue\n260 video abort\n");
    EXPECT_EQ(Find(events, "Continue"), nullptr);
    const Logged* fail = Find(events, "GameOver", "Fail");
    ASSERT_NE(fail, nullptr);
    EXPECT_EQ(fail->frame, 260);
    const Logged* back = Find(events, "BackToMenu");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->frame, 260);
}

TEST_F(VideoScriptTest, WithoutAScriptLineTheVideoFinishesAfterItsLength) {
    auto events = Run("200 click ContinuePage/Continue\n");
    const Logged* goOn = Find(events, "Continue");
    ASSERT_NE(goOn, nullptr);
    EXPECT_NEAR(double(goOn->frame), 201 + 5 * 60, 2);
}

TEST_F(VideoScriptTest, NoVideoMeansNoOfferAndTheRunFailsTwoSecondsAfterTheFailure) {
    auto events = Run("", "--no-video");
    const Logged* offer = Find(events, "GameOver", "CanContinue");
    ASSERT_NE(offer, nullptr);
    const Logged* fail = Find(events, "GameOver", "Fail");
    ASSERT_NE(fail, nullptr);
    EXPECT_NEAR(double(fail->frame - offer->frame), 120, 1);
    EXPECT_EQ(Find(events, "Continue"), nullptr);
    ASSERT_NE(Find(events, "BackToMenu"), nullptr);
    EXPECT_EQ(Find(events, "BackToMenu")->frame, fail->frame);
}

// The offer comes up at frame 134 and its grace lasts until about 188.
struct OfferAnswer {
    const char* name;
    const char* line;
    bool continues;   // a Continue follows
    long failFrame;   // the frame of the final GameOver, or 0 for none in the run
};

class OfferAnswerTest : public VideoScriptTest, public ::testing::WithParamInterface<OfferAnswer> {};

TEST_P(OfferAnswerTest, PressesDuringTheOffer) {
    const OfferAnswer& c = GetParam();
    auto events = Run(std::string(c.line) + "\n");
    ASSERT_NE(Find(events, "GameOver", "CanContinue"), nullptr);
    EXPECT_EQ(Find(events, "Continue") != nullptr, c.continues);
    const Logged* fail = Find(events, "GameOver", "Fail");
    if (c.failFrame == 0) {
        EXPECT_EQ(fail, nullptr);
    } else {
        ASSERT_NE(fail, nullptr);
        EXPECT_NEAR(double(fail->frame), double(c.failFrame), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Script, OfferAnswerTest,
    ::testing::Values(OfferAnswer{"SpaceAfterTheGraceDeclines", "200 key Space", false, 200},
                      OfferAnswer{"TapAfterTheGraceDeclines", "200 tap", false, 200},
                      OfferAnswer{"ContinueAfterTheGracePlaysTheVideo", "200 click ContinuePage/Continue", true, 0},
                      OfferAnswer{"NoThanksAfterTheGraceDeclines", "200 click ContinuePage/NoThanks", false, 200},
                      // Swallowed: the countdown runs out six seconds after the offer came up.
                      OfferAnswer{"ContinueInTheGraceIsIgnored", "150 click ContinuePage/Continue", false, 134 + 360}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
