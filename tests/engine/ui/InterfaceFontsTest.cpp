/*
 * Checks which font files InterfaceFonts picks for a language: the cut copies in the built
 * directory, or the full system fonts when the cut ones do not match the resources. Both the
 * resource root and the built directory are global settings, so the fixture points them at a
 * temporary folder and puts them back afterwards. Within that folder a case may edit or delete
 * files. The faces are chosen in Use, so the cases call it again after each edit, before they look
 * at Font.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>
#include <string>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/ui/Font.h"
#include "engine/ui/InterfaceFonts.h"
#include "engine/ui/TextLayout.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A resource folder with the shipped fonts.xml and language.xml, which a
// case may edit, and a copy of the build's cut fonts.
class InterfaceFontsTest : public ::testing::Test {
public:
    // The shipped paths are read before Prepare redirects them. Read later, they would name the
    // temporary folder, and Restore would have nothing to go back to.
    void SetUp() override {
        shippedResources = Resources::Root();
        shippedFonts = InterfaceFonts::builtDirectory();
        Prepare();
    }
    // Copies from the saved shipped paths, not from the current global ones, so a case can call it
    // again after the globals have moved.
    void Prepare() {
        // The process id keeps test processes that run side by side out of each other's folder.
        root = fs::path(testing::TempDir()) / ("skyloop-fonts-" + std::to_string(::getpid()));
        // Clears what an aborted run may have left, since copying onto existing files would throw.
        // A missing folder is no error here.
        fs::remove_all(root);
        fs::create_directories(root / "resources");
        fs::copy(fs::path(shippedFonts), root / "fonts");
        for (const char* f : {"fonts.xml", "language.xml"})
            fs::copy_file(fs::path(shippedResources) / f, root / "resources" / f);
        Resources::SetRoot((root / "resources").string());
        InterfaceFonts::SetBuiltDirectory((root / "fonts").string());
    }
    void TearDown() override { Restore(); }
    void Restore() {
        // The globals go back first, so that they do not name a deleted folder.
        Resources::SetRoot(shippedResources);
        InterfaceFonts::SetBuiltDirectory(shippedFonts);
        fs::remove_all(root);
    }
    // The temporary stream is flushed and closed at the end of the statement, so the next Use
    // reads the longer file.
    void Append(const std::string& file, const std::string& text) {
        std::ofstream((root / "resources" / file).string(), std::ios::app) << text;
    }
    // With no faces at all, at(0) throws and the case fails instead of reading past the end.
    static std::string FirstFace(FontStyle style) { return Font::Get(style).faces().at(0).path; }
    static float Width(const std::string& text, FontStyle style) {
        return TextLayout::PreferredWidth({{text, std::nullopt}}, {style, 50});
    }

    Runtime runtime;
    std::string shippedResources, shippedFonts;
    fs::path root;
};

TEST_F(InterfaceFontsTest, TheCutFacesServeWhenMadeFromTheseResourcesAndMeasureLikeTheFullOnes) {
    // Mixes a kerning pair (AV), an umlaut, Cyrillic and digits, so a letter lost in the cut would
    // change the width.
    const std::string latin = "AVATAR Wolf, Töne, Ёж: 0123456789!";
    InterfaceFonts::Use("japanese");
    float fullRegular = 0, fullBold = 0;
    ASSERT_TRUE(InterfaceFonts::UsingCutFaces());
    EXPECT_EQ(FirstFace(FontStyle::Regular), (root / "fonts" / "DejaVuSans.ttf").string());
    EXPECT_EQ(Font::Get(FontStyle::Bold).faces().size(), 2u);  // DejaVu, then the Japanese face
    EXPECT_EQ(Font::Get(FontStyle::Bold).faces()[1].path, (root / "fonts" / "NotoSansCJKjp-Bold.otf").string());
    // Measured before the edit below, because the second Use replaces the faces.
    float cutRegular = Width(latin, FontStyle::Regular), cutBold = Width(latin, FontStyle::Bold);

    Append("language.xml", "\n");  // edited since the build: the full files
    InterfaceFonts::Use("japanese");
    EXPECT_FALSE(InterfaceFonts::UsingCutFaces());
    EXPECT_EQ(FirstFace(FontStyle::Regular), "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    EXPECT_EQ(Font::Get(FontStyle::Regular).faces()[1].index, 0);  // the Japanese face of the collection
    fullRegular = Width(latin, FontStyle::Regular);
    fullBold = Width(latin, FontStyle::Bold);
    EXPECT_NEAR(cutRegular, fullRegular, 1e-3f);  // the same advances and kerning
    EXPECT_NEAR(cutBold, fullBold, 1e-3f);
}

TEST_F(InterfaceFontsTest, EachLanguageGetsItsOwnFacesAndOthersOnlyTheLatinOnes) {
    struct Case {
        const char* language;
        const char* secondBold;  // null: DejaVu alone
    };
    const Case cases[] = {{"english", nullptr},
                          {"russian", nullptr},
                          {"japanese", "NotoSansCJKjp-Bold.otf"},
                          {"korean", "NotoSansCJKkr-Bold.otf"},
                          {"chinesesimplified", "NotoSansCJKsc-Bold.otf"}};
    for (const Case& c : cases) {
        // The languages follow one another in one process. If Use kept the faces of the language
        // before, korean would find three instead of two.
        InterfaceFonts::Use(c.language);
        const auto& faces = Font::Get(FontStyle::Bold).faces();
        // Stops the case on a wrong count, so that faces[1] below exists when it is read.
        ASSERT_EQ(faces.size(), c.secondBold ? 2u : 1u) << c.language;
        if (c.secondBold) EXPECT_EQ(fs::path(faces[1].path).filename(), c.secondBold) << c.language;
    }
}

TEST_F(InterfaceFontsTest, ChangedFontListOrMissingManifestMeansTheFullFiles) {
    struct Case {
        const char* what;
        // Gets the fixture as an argument and reaches its root and Append, which therefore have to
        // be public.
        std::function<void(InterfaceFontsTest&)> change;
    };
    const Case cases[] = {
        {"fonts.xml edited", [](InterfaceFontsTest& t) { t.Append("fonts.xml", "\n"); }},
        {"no manifest", [](InterfaceFontsTest& t) { fs::remove(t.root / "fonts" / "manifest.txt"); }},
        {"no cut fonts at all", [](InterfaceFontsTest& t) { fs::remove_all(t.root / "fonts"); }},
    };
    for (const Case& c : cases) {
        // A fresh copy for each pass, so one change does not hide the effect of the next.
        Prepare();
        c.change(*this);
        InterfaceFonts::Use("korean");
        EXPECT_FALSE(InterfaceFonts::UsingCutFaces()) << c.what;
        EXPECT_EQ(Font::Get(FontStyle::Bold).faces()[1].path, "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc")
            << c.what;
        // The languages share one collection file and differ by index: 0 is the Japanese face, 1
        // the Korean.
        EXPECT_EQ(Font::Get(FontStyle::Bold).faces()[1].index, 1) << c.what;
        // GoogleTest calls TearDown once more after the last pass; that repeat sets the same paths
        // and finds no folder to remove.
        TearDown();
    }
}

TEST_F(InterfaceFontsTest, WhenTheFullFileIsMissingTooTheCutOneServesWithAWarning) {
    std::ifstream in((root / "resources" / "fonts.xml").string());
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Replaces the 31 characters of the path prefix wherever it occurs. The new text does not
    // contain the prefix, so the loop ends.
    for (size_t at; (at = text.find("/usr/share/fonts/opentype/noto/")) != std::string::npos;)
        text.replace(at, 31, "/nonexistent/");
    std::ofstream((root / "resources" / "fonts.xml").string()) << text;  // and so it no longer matches
    // Emptied first, so the warning found below comes from this Use.
    Log::Clear();
    InterfaceFonts::Use("chinesesimplified");
    EXPECT_EQ(Font::Get(FontStyle::Regular).faces()[1].path, (root / "fonts" / "NotoSansCJKsc-Regular.otf").string());
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "some letters may not show"));
}

// Works on the shipped files themselves, without the fixture's copies. If the manifest cannot be
// opened, the line stays empty and the comparison fails.
TEST(InterfaceFontsHashTest, MatchesTheBuildToolsHashOfTheShippedResources) {
    std::ifstream manifest(InterfaceFonts::builtDirectory() + "/manifest.txt");
    std::string line;
    std::getline(manifest, line);
    EXPECT_EQ(line, "sources " + InterfaceFonts::SourcesHash(Resources::LoadText("language"), Resources::LoadText("fonts")));
    // Both pairs join to "ab", so the hash has to take in where one text ends and the other
    // begins.
    EXPECT_NE(InterfaceFonts::SourcesHash("a", "b"), InterfaceFonts::SourcesHash("ab", ""));
}

}  // namespace
