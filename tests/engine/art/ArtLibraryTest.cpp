/*
 * Checks that art recipes, small text files, are loaded and drawn into named pictures, first with
 * recipes written to temporary folders and then with the game's real art. The first group covers
 * naming, reuse of one recipe by another, error messages and the limits on growth. The second
 * loads the real folder once and has its tests read pixels from that shared set: visibility,
 * mirroring, seams and matching halves. The last test lays the scene pictures out in one PNG for
 * people to look at.
 */
#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>

#include "engine/art/ArtLibrary.h"
#include "engine/art/Rasterizer.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The pictures the scenes ask for by name.
const std::vector<std::string> GAME_ART = {
    "ball", "wingLeft", "wingRight", "hoopFront", "hoopBack", "net", "rail", "ground", "ceiling",
    "skyUpper", "skyLower", "smoke", "spark", "flame", "finishLine",
    "iconPlay", "iconPause", "iconSoundOn", "iconSoundOff", "iconVibrationOn", "iconVibrationOff",
    "iconShare", "iconSkins", "iconChallenges", "iconPrivacy", "iconCross", "iconQuestion",
    "iconPin", "iconCheck", "iconNew"};
// The shapes of the interface's pages (white, for widgets to tint), in their own folder.
const std::vector<std::string> PAGE_ART = {"pages/offerDisc", "pages/offerRing", "pages/pill",
                                           "pages/videoCard", "pages/rays",      "pages/star"};

// Owns a fresh folder for the length of a test and removes it with everything in it. The random
// name keeps test runs going on at the same time out of each other's files.
class TempDir {
public:
    TempDir() {
        std::random_device rd;
        path_ = fs::temp_directory_path() / ("skyloop-art-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(path_);
    }
    ~TempDir() { fs::remove_all(path_); }
    void Write(const std::string& name, const std::string& text) const {
        // A name such as "looks/deep/green.art" needs its folders made first, because opening an
        // ofstream does not create them.
        fs::create_directories((path_ / name).parent_path());
        // The stream is a temporary, so the file is flushed and closed when this statement ends,
        // before a loader reads it.
        std::ofstream(path_ / name) << text;
    }
    std::string str() const { return path_.string(); }
private:
    fs::path path_;
};

std::string ErrorOf(const std::string& dir) {
    try {
        ArtLibrary::LoadAll(dir);
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

TEST(ArtLibraryTest, NamesPicturesAfterTheirFilesAndDrawsUses) {
    TempDir dir;
    dir.Write("dot.art", "canvas 20 20\ncircle 5 10 4 fill=#ff0000\n");
    // The second use flips the dot about x = 0 and moves it 20 to the right, so its centre goes
    // from 5 to 15. Pixel 14 is then covered here but not in "dot" itself.
    dir.Write("twoDots.art", "canvas 20 20\nuse dot\nuse dot translate=20,0 scale=-1,1\n");
    dir.Write("notes.txt", "not a recipe");
    // Subfolders name their pictures from the top folder down, and parts
    // stay parts wherever they lie.
    dir.Write("looks/deep/_half.art", "canvas 20 20\nrect 0 0 10 20 fill=#00ff00\n");
    dir.Write("looks/deep/green.art", "canvas 20 20\nuse looks/deep/_half\nuse dot\n");
    dir.Write("looks/_note.txt", "not a recipe either");
    auto images = ArtLibrary::LoadAll(dir.str());
    std::vector<std::string> names;
    for (auto& [name, image] : images) names.push_back(name);
    // The map hands out names in sorted order, so the list can be compared directly. The
    // underscore recipe is missing from it although "green" draws it.
    EXPECT_EQ(names, (std::vector<std::string>{"dot", "looks/deep/green", "twoDots"}));
    const Image& two = images.at("twoDots");
    EXPECT_EQ(two.Pixel(5, 10)[3], 255);
    EXPECT_EQ(two.Pixel(14, 10)[3], 255);
    EXPECT_EQ(images.at("dot").Pixel(14, 10)[3], 0);
    const Image& green = images.at("looks/deep/green");
    // Pixel (2, 2) lies in the green left half and clear of the dot; (15, 2) lies right of both
    // and stays see-through.
    EXPECT_EQ(green.Pixel(2, 2)[1], 255);
    EXPECT_EQ(green.Pixel(15, 2)[3], 0);
}

TEST(ArtLibraryTest, PartsAreTheFilesWhoseOwnNameStartsWithAnUnderscore) {
    struct Case { const char* name; bool part; };
    // The underscore counts just at the start of the last path component, so a folder named
    // "_skins" does not turn what it holds into parts.
    for (const Case& c : std::vector<Case>{{"_cloud", true}, {"skins/_clip", true}, {"a/b/_c", true},
                                           {"ball", false}, {"_skins/moon", false}, {"skins/moon_", false}})
        EXPECT_EQ(ArtLibrary::IsPart(c.name), c.part) << c.name;
}

TEST(ArtLibraryTest, ErrorsNameTheFileAndLine) {
    TempDir bad;
    bad.Write("fine.art", "canvas 8 8\nrect 0 0 8 8 fill=#fff\n");
    bad.Write("broken.art", "canvas 8 8\n\ncircle 1 1 fill=#fff\n");
    EXPECT_EQ(ErrorOf(bad.str()).rfind("broken.art: line 3: circle needs 3 numbers", 0), 0u) << ErrorOf(bad.str());

    TempDir unknown;
    unknown.Write("a.art", "canvas 8 8\nuse b\n");
    EXPECT_EQ(ErrorOf(unknown.str()), "a.art: line 2: use of unknown recipe 'b'");

    TempDir loop;
    loop.Write("a.art", "canvas 8 8\nuse b\n");
    loop.Write("b.art", "canvas 8 8\ngroup\nuse a\nend\n");
    std::string message = ErrorOf(loop.str());
    // Either file of the loop may be the one reported, so the test asks for the wording and for
    // some file and line, not for a fixed name.
    EXPECT_NE(message.find("leads back to"), std::string::npos) << message;
    EXPECT_NE(message.find(".art: line"), std::string::npos) << message;

    TempDir nested;
    nested.Write("skins/odd.art", "canvas 8 8\nuse skins/even\n");
    EXPECT_EQ(ErrorOf(nested.str()), "skins/odd.art: line 2: use of unknown recipe 'skins/even'");
    // The same folder now has the missing recipe, itself faulty, so the error must move from the
    // file that uses it to the one at fault.
    nested.Write("skins/even.art", "canvas 8 8\nstar 4 4 5 fill=#fff\n");
    EXPECT_EQ(ErrorOf(nested.str()).rfind("skins/even.art: line 2: ", 0), 0u) << ErrorOf(nested.str());

    EXPECT_NE(ErrorOf(unknown.str() + "/missing").find("cannot list"), std::string::npos);
}

// A chain of uses that multiplies at each step once took gigabytes; many large
// canvases, a minute and gigabytes at start.
TEST(ArtLibraryTest, UsesAndCanvasesThatGrowWithoutBoundAreRefusedNamingTheFile) {
    TempDir doubling;
    doubling.Write("_p0.art", "canvas 8 8\ncircle 1 1 1 fill=#fff\n");
    // Each level uses the one below 20 times, so one circle becomes 8000 in _p3. Groups count
    // towards the limit as well as shapes, which is why two copies of _p3 already pass 20000.
    for (int i = 1; i <= 5; ++i) {
        std::string text = "canvas 8 8\n";
        for (int k = 0; k < 20; ++k) text += "use _p" + std::to_string(i - 1) + "\n";
        doubling.Write("_p" + std::to_string(i) + ".art", text);
    }
    std::string message = ErrorOf(doubling.str());
    EXPECT_EQ(message.rfind("_p4.art: line 3: 'use _p3'", 0), 0u) << message;  // the second copy is one too many
    EXPECT_NE(message.find("more than 20000 shapes and groups"), std::string::npos) << message;

    TempDir deep;
    deep.Write("_d0.art", "canvas 8 8\ncircle 1 1 1 fill=#fff\n");
    // Every level wraps the one below in one more group, giving twelve nested groups with hardly
    // any shapes. The depth limit is therefore met without the limit on count.
    for (int i = 1; i <= 12; ++i)
        deep.Write("_d" + std::to_string(i) + ".art", "canvas 8 8\ngroup\nuse _d" + std::to_string(i - 1) + "\nend\n");
    message = ErrorOf(deep.str());
    EXPECT_NE(message.find("nests groups deeper than 8"), std::string::npos) << message;

    TempDir huge;
    // One such canvas is fine; 40 of them come to about 42 million pixels, and it is the sum that
    // is refused.
    for (int i = 0; i < 40; ++i) huge.Write("big" + std::to_string(i) + ".art", "canvas 1024 1024\nrect 0 0 1 1 fill=#fff\n");
    message = ErrorOf(huge.str());
    EXPECT_NE(message.find(".art: line 1: the pictures of"), std::string::npos) << message;
    EXPECT_NE(message.find("pixels together"), std::string::npos) << message;
}

// Rasterizing the real art is slow work to repeat, so the suite draws it once and shares it
// through a static pointer. Tests get const references and must not change the pictures. Asking
// Get for an unknown name throws.
class GameArtTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { images_ = new std::map<std::string, Image>(ArtLibrary::LoadAll(ArtLibrary::DefaultDirectory())); }
    static void TearDownTestSuite() { delete images_; images_ = nullptr; }
    static const Image& Get(const std::string& name) { return images_->at(name); }
    static std::map<std::string, Image>* images_;
};
std::map<std::string, Image>* GameArtTest::images_ = nullptr;

TEST_F(GameArtTest, EveryPictureTheGameNamesIsDrawnAndVisible) {
    std::vector<std::string> named = GAME_ART;
    named.insert(named.end(), PAGE_ART.begin(), PAGE_ART.end());
    for (const std::string& name : named) {
        ASSERT_TRUE(images_->count(name)) << name;
        const Image& im = Get(name);
        int solid = 0, strongest = 0;
        // The pixels are four bytes each with alpha last, so starting at 3 and stepping by 4
        // visits the alpha values.
        for (size_t i = 3; i < im.rgba.size(); i += 4) {
            if (im.rgba[i] > 128) ++solid;
            strongest = std::max(strongest, int(im.rgba[i]));
        }
        EXPECT_GE(strongest, 250) << name;
        // More than one pixel in fifty must be mostly opaque, so a picture reduced to a stray dot
        // fails.
        EXPECT_GT(size_t(solid), im.rgba.size() / 4 / 50) << name << " is mostly see-through";
    }
    // The top folder holds the scenes' own pictures; the looks in subfolders
    // (skins, the debug page's design) are checked against their catalogue.
    size_t topFolder = 0, pages = 0;
    for (auto& [name, image] : *images_) {
        // The comparison adds 1 or 0. A name without a slash comes from the top folder.
        topFolder += name.find('/') == std::string::npos;
        pages += name.rfind("pages/", 0) == 0;
    }
    EXPECT_EQ(topFolder, GAME_ART.size()) << "a picture nobody asks for, or one missing from the list";
    EXPECT_EQ(pages, PAGE_ART.size()) << "a page picture nobody asks for, or one missing from the list";
}

TEST_F(GameArtTest, RightWingIsTheLeftOneMirrored) {
    const Image& left = Get("wingLeft");
    const Image& right = Get("wingRight");
    ASSERT_EQ(left.width, right.width);
    ASSERT_EQ(left.height, right.height);
    int worst = 0;
    for (int y = 0; y < left.height; ++y)
        for (int x = 0; x < left.width; ++x)
            worst = std::max(worst, std::abs(int(left.Pixel(x, y)[3]) - int(right.Pixel(left.width - 1 - x, y)[3])));
    // Edge smoothing may round a little differently on the mirrored side, so the alphas may differ
    // by up to 2.
    EXPECT_LE(worst, 2);
}

TEST_F(GameArtTest, SkyTilesRepeatSidewaysAndMeetEachOther) {
    auto difference = [](const uint8_t* a, const uint8_t* b) {  // as seen: colour weighed by alpha
        int d = std::abs(int(a[3]) - int(b[3]));
        // Weighing by alpha makes two fully clear pixels equal whatever colour they carry.
        for (int k = 0; k < 3; ++k) d = std::max(d, std::abs(int(a[k]) * a[3] - int(b[k]) * b[3]) / 255);
        return d;
    };
    for (const char* name : {"skyUpper", "skyLower", "ground", "ceiling"}) {
        const Image& im = Get(name);
        for (int y = 0; y < im.height; ++y) {
            // The step across the seam is no bigger than the steps beside it,
            // as at any sloping edge; a shape cut off at the border fails this.
            int w = im.width;
            int seam = difference(im.Pixel(w - 1, y), im.Pixel(0, y));
            int beside = std::max(difference(im.Pixel(0, y), im.Pixel(1, y)),
                                  difference(im.Pixel(w - 2, y), im.Pixel(w - 1, y)));
            // If the steps beside the seam are 10, the seam may be up to 28. The added 8 leaves
            // room for rounding in flat rows, where both neighbours differ by 0.
            EXPECT_LE(seam, 2 * beside + 8) << name << " row " << y;
        }
    }
    const Image& upper = Get("skyUpper");
    const Image& lower = Get("skyLower");
    ASSERT_EQ(upper.width, lower.width);
    for (int x = 0; x < upper.width; x += 7) {
        const uint8_t* a = upper.Pixel(x, upper.height - 1);
        const uint8_t* b = lower.Pixel(x, 0);
        EXPECT_LE(difference(a, b), 4) << "the rows do not meet at x = " << x;
        // The upper tile's last row must be opaque, or the backdrop would show through where the
        // tiles join.
        EXPECT_EQ(a[3], 255);
    }
}

TEST_F(GameArtTest, HoopHalvesShareOneCanvasAndSplitTheRing) {
    const Image& front = Get("hoopFront");
    const Image& back = Get("hoopBack");
    ASSERT_EQ(front.width, back.width);
    ASSERT_EQ(front.height, back.height);
    // Both start at the worst value, so a front half with no solid pixel keeps its height here and
    // fails the comparison below.
    int frontTop = front.height, backBottom = 0;
    for (int y = 0; y < front.height; ++y)
        for (int x = 0; x < front.width; ++x) {
            if (front.Pixel(x, y)[3] > 128) frontTop = std::min(frontTop, y);
            if (back.Pixel(x, y)[3] > 128) backBottom = std::max(backBottom, y);
        }
    // The back half is the far (upper) side of the ring, the front the near one.
    EXPECT_LT(frontTop, backBottom + 1) << "the halves should meet at the ring's sides";
    // At the middle column, the front half must be clear near the top and the back half near the
    // bottom, or one would cover the other's side of the ring.
    EXPECT_EQ(front.Pixel(front.width / 2, 2)[3], 0);
    EXPECT_EQ(back.Pixel(back.width / 2, back.height - 3)[3], 0);
}

// Lays every picture on a chequered sheet so people can look at them.
TEST_F(GameArtTest, WritesTheArtSheet) {
    const int SHEET_WIDTH = 1400, GAP = 12;
    struct Place { const Image* image; int x, y; };
    std::vector<Place> places;
    int x = GAP, y = GAP, rowHeight = 0;
    for (const std::string& name : GAME_ART) {
        const Image& im = Get(name);
        // A picture that would cross the right edge starts a new row, placed below the tallest
        // picture of the row just finished.
        if (x + im.width + GAP > SHEET_WIDTH) { x = GAP; y += rowHeight + GAP; rowHeight = 0; }
        places.push_back({&im, x, y});
        x += im.width + GAP;
        rowHeight = std::max(rowHeight, im.height);
    }
    // The sheet can be sized only now: its height includes the last row, which the loop never
    // added to y.
    Image sheet(SHEET_WIDTH, y + rowHeight + GAP);
    for (int sy = 0; sy < sheet.height; ++sy)
        for (int sx = 0; sx < sheet.width; ++sx) {
            uint8_t* p = sheet.Pixel(sx, sy);
            uint8_t v = ((sx / 16 + sy / 16) % 2) ? 150 : 110;
            p[0] = p[1] = v; p[2] = uint8_t(v + 20); p[3] = 255;
        }
    for (const Place& place : places)
        for (int iy = 0; iy < place.image->height; ++iy)
            for (int ix = 0; ix < place.image->width; ++ix) {
                const uint8_t* s = place.image->Pixel(ix, iy);
                uint8_t* d = sheet.Pixel(place.x + ix, place.y + iy);
                // Blends the picture over the sheet by its alpha: white at alpha 51 over 110 gives
                // (255 * 51 + 110 * 204) / 255 = 139. The sheet's own alpha stays 255.
                for (int k = 0; k < 3; ++k) d[k] = uint8_t((s[k] * s[3] + d[k] * (255 - s[3])) / 255);
            }
    fs::path out = fs::path(SKYLOOP_RESOURCE_DIR).parent_path() / "test-output";
    fs::create_directories(out);
    std::string file = (out / "art-sheet.png").string();
    // The last argument is the length of a row in bytes, four per pixel with no padding.
    ASSERT_TRUE(stbi_write_png(file.c_str(), sheet.width, sheet.height, 4, sheet.rgba.data(), sheet.width * 4));
    EXPECT_TRUE(fs::file_size(file) > 1000);
}

}  // namespace
