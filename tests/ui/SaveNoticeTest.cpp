// The menu's line about the saves, through the session the program runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "app/Session.h"
#include "core/Translator.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/store/OpenStore.h"
#include "engine/ui/UiText.h"
#include "ui/SaveNotice.h"

namespace fs = std::filesystem;

namespace {

// The folder is emptied before each test but not between two NoticeAfterStart() calls, so a second
// start meets the save that the first one left.
class SaveNoticeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps two test runs at the same time out of each other's folder.
        dir = fs::temp_directory_path() / ("skyloop-save-notice-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the game on the data folder to the menu and reads the line.
    std::string NoticeAfterStart(bool headless = true, const std::string& language = "english") {
        Options o;
        o.headless = headless;
        o.frames = 30;
        o.dataDir = dir.string();
        o.language = language;
        Session session(o);
        EXPECT_EQ(session.Start(), 0);
        while (session.Frame()) {
        }
        // The line is read before Finish(), while the session's objects still stand. If it is
        // missing, a marker text comes back instead of "", so a test that expects silence cannot
        // pass just because the notice is gone.
        engine::GameObject* line = engine::GameObject::Find("MenuPage/MainMenuPage/SaveNotice");
        std::string text = line && line->GetComponent<engine::UiText>() ? line->GetComponent<engine::UiText>()->text
                                                                          : "(no notice on the menu)";
        session.Finish();
        return text;
    }
    static std::string Said(Data::Notice notice) { return SaveNotice::TextKey(notice); }

    fs::path dir;
};

TEST_F(SaveNoticeTest, AHealthySaveShowsNothing) {
    EXPECT_EQ(NoticeAfterStart(), "");
    EXPECT_EQ(NoticeAfterStart(), "");  // and again, on the save the first run made
}

TEST_F(SaveNoticeTest, ADamagedSaveSetAsideIsToldInThePlayersLanguage) {
    // Plain text lies under the store's file name before the first start, so the session finds a
    // file there that is no database.
    std::ofstream(dir / engine::STORE_FILE_NAME) << "not a database, and not one either";
    EXPECT_EQ(NoticeAfterStart(true, "french"),
              "Ta sauvegarde était abîmée : elle a été mise de côté et une nouvelle a commencé.");
    EXPECT_EQ(NoticeAfterStart(), "") << "the fresh save is healthy";
}

TEST_F(SaveNoticeTest, ASaveThatCannotBeWrittenIsTold) {
    // A folder takes the path of the store's "-shm" side file, so no file can be opened for
    // writing there.
    fs::create_directories(dir / (std::string(engine::STORE_FILE_NAME) + "-shm"));
    EXPECT_EQ(NoticeAfterStart(), Said(Data::Notice::NotSaving));
}

TEST_F(SaveNoticeTest, AWindowOnAFolderAnotherCopyHoldsPlaysAndSaysItDoesNotSave) {
    // This store must stay open during the next start, since holding it is what makes the session
    // the second copy. The reset() below lets the folder go, and the last start is then healthy.
    auto other = engine::OpenStore(dir.string());  // the first copy
    other->SetInt("Best Score", 77);
    ASSERT_TRUE(other->WriteOut());
    EXPECT_EQ(NoticeAfterStart(false), Said(Data::Notice::OtherCopy));
    other.reset();
    EXPECT_EQ(NoticeAfterStart(), "");
}

TEST_F(SaveNoticeTest, EveryNoticeIsTranslatedInEveryLanguageOfTheFile) {
    for (const char* language : {"french", "german", "spanish", "italian", "portuguese", "russian", "dutch",
                                 "polish", "turkish"}) {
        // The table is loaded directly, without a session. A translation equal to its key counts
        // as missing.
        Translator::LoadFrom(engine::Resources::LoadText("language"), language);
        for (Data::Notice n : {Data::Notice::SetAside, Data::Notice::NotSaving, Data::Notice::OtherCopy})
            EXPECT_NE(Translator::Translate(Said(n)), Said(n)) << language << ": " << Said(n);
    }
}

}  // namespace
