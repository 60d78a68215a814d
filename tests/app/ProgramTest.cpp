#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {

struct Result {
    int status;
    std::string out;
};

Result RunSkyloop(const std::string& arguments, const std::string& environment = "") {
    std::string command = environment + " " SKYLOOP_BINARY " " + arguments + " 2>&1";
    Result r{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) r.out.append(buf.data(), n);
    int status = pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(ProgramTest, HelpVersionAndBadFlags) {
    auto help = RunSkyloop("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--headless"), std::string::npos);
    auto version = RunSkyloop("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("skyloop ", 0), 0u);
    for (const char* bad : {"--nope", "--frames", "--frames -3", "--seed x", "--size 10", "--reset"}) {
        auto r = RunSkyloop(bad);
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    }
}

TEST(ProgramTest, HeadlessRunStartsAndExitsCleanly) {
    auto r = RunSkyloop("--headless --frames 120 --events");
    EXPECT_EQ(r.status, 0) << r.out;
}

TEST(ProgramTest, WithoutADisplayItAsksForOne) {
    auto r = RunSkyloop("--frames 1", "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("--headless"), std::string::npos);
}

TEST(ProgramTest, MissingContentNamesTheFileAndStops) {
    std::string dir = testing::TempDir() + "skyloop-empty-resources";
    std::string mk = "mkdir -p " + dir;
    ASSERT_EQ(system(mk.c_str()), 0);
    auto r = RunSkyloop("--headless --frames 1", "SKYLOOP_RESOURCES=" + dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("language"), std::string::npos) << r.out;
}

}  // namespace
