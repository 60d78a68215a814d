// Sharing the best score from the menu, through the session the program runs:
// a real offscreen frame, the share files in the data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include <stb/stb_image.h>

#include "app/Session.h"
#include "core/App.h"
#include "engine/store/OpenStore.h"
#include "engine/store/Store.h"

namespace fs = std::filesystem;

namespace {

// Each test gets its own folder, named by process id and test name, so parallel runs keep apart.
// SetUp writes the click script there; a test may store a score, run a session on the same data
// folder, then list what was shared.
class ShareScore : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("skyloop-share-score-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        std::ofstream(dir / "share.txt") << "# wait for the menu, then share\n"
                                            "20 click MenuPage/MainMenuPage/Settings/ShareSlot/ShareButton\n";
    }
    void TearDown() override { fs::remove_all(dir); }

    void StoreBestScore(int best) {
        auto store = engine::OpenStore((dir / "data").string());
        // The score reaches the session only through the data folder, so it has to be written out
        // before Share starts.
        store->SetInt("Best Score", best);
        ASSERT_TRUE(store->WriteOut());
    }
    // Plays the script in the session, headless with a real offscreen frame.
    void Share(const std::string& language) {
        Options o;
        o.headless = true;
        // The script's click is set for 20, so this count must stay above that for the share to
        // happen.
        o.frames = 24;
        o.script = (dir / "share.txt").string();
        o.dataDir = (dir / "data").string();
        o.language = language;
        o.screenshot = (dir / "last-frame.png").string();  // draws every frame offscreen
        Session session(o);
        ASSERT_EQ(session.Start(), 0);
        while (session.Frame()) {
        }
        ASSERT_EQ(session.Finish(), 0);
    }
    std::vector<fs::path> Shared(const std::string& extension) const {
        std::vector<fs::path> out;
        // directory_iterator throws on a missing folder; with nothing shared yet the list is empty
        // instead.
        if (!fs::exists(dir / "data" / "shares")) return out;
        for (const auto& entry : fs::directory_iterator(dir / "data" / "shares"))
            if (entry.path().extension() == extension) out.push_back(entry.path());
        return out;
    }

    fs::path dir;
};

TEST_F(ShareScore, TheMenuSharesAPictureOfItselfAndTheBestScoreInThePlayersLanguage) {
    struct Case {
        int best;
        std::string language, message;
    } cases[] = {
        {0, "english", "Hey! I just scored 0 on Skyloop! Try to beat this!"},
        {1234, "english", "Hey! I just scored 1234 on Skyloop! Try to beat this!"},
        {0, "french", "Hé ! Je viens de marquer 0 points sur Skyloop ! Essaie de faire mieux !"},
        {1234, "french", "Hé ! Je viens de marquer 1234 points sur Skyloop ! Essaie de faire mieux !"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language + " " + std::to_string(c.best));
        // Starts each case from an empty data folder, so files shared by the previous case cannot
        // add to the counts below.
        fs::remove_all(dir / "data");
        fs::create_directories(dir / "data");
        StoreBestScore(c.best);
        Share(c.language);

        auto texts = Shared(".txt");
        auto pictures = Shared(".png");
        // The counts are asserted, not just expected, because the code below indexes element 0.
        ASSERT_EQ(texts.size(), 1u);
        ASSERT_EQ(pictures.size(), 1u);
        std::ifstream in(texts[0]);
        std::stringstream text;
        text << in.rdbuf();
        // The file holds a title line, an empty line, then the message, a space, the store link
        // and a newline.
        EXPECT_EQ(text.str(), "Skyloop\n\n" + c.message + " " + App::GetStoreLink() + "\n");

        // The picture is the menu: the window's size, with the play button's orange in it.
        int w = 0, h = 0, n = 0;
        // Asking for 4 channels makes every pixel 4 bytes whatever the file holds, which the i * 4
        // step below relies on.
        unsigned char* pixels = stbi_load(pictures[0].c_str(), &w, &h, &n, 4);
        ASSERT_NE(pixels, nullptr);
        EXPECT_EQ(w, 540);
        EXPECT_EQ(h, 960);
        long orange = 0;
        for (long i = 0; i < long(w) * h; ++i) {
            const unsigned char* p = pixels + i * 4;
            orange += p[0] > 230 && p[1] > 110 && p[1] < 150 && p[2] < 60;
        }
        stbi_image_free(pixels);
        // Of 540 x 960 = 518400 pixels, 20000 is just under 4 percent, so a few stray orange
        // pixels do not pass.
        EXPECT_GT(orange, 20000) << "the play button is in the picture";
    }
}

// No dataDir is set here, though the script still clicks the share button. The session must still
// finish with status 0 and write its last frame.
TEST_F(ShareScore, WithoutADataFolderTheShareFailsQuietlyAndTheGameGoesOn) {
    Options o;
    o.headless = true;
    o.frames = 24;
    o.script = (dir / "share.txt").string();
    o.screenshot = (dir / "last-frame.png").string();
    Session session(o);
    ASSERT_EQ(session.Start(), 0);
    while (session.Frame()) {
    }
    EXPECT_EQ(session.Finish(), 0);
    EXPECT_TRUE(fs::exists(dir / "last-frame.png"));
}

}  // namespace
