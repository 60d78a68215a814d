// Damaged font files: refused with a message naming the file, never read
// out of bounds; the texts are then empty and the game goes on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <unistd.h>

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/ui/Font.h"
#include "engine/ui/FontCheck.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<unsigned char>;

// A file that cannot be opened yields no bytes, which SetUp catches with its size check.
Bytes ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
// Font files store numbers with the high byte first: bytes 0x01 0x02 read as 258. These helpers
// check no bounds, so `at` must lie inside the buffer.
uint32_t U16(const Bytes& b, size_t at) { return uint32_t(b[at]) << 8 | b[at + 1]; }
uint32_t U32(const Bytes& b, size_t at) { return U16(b, at) << 16 | U16(b, at + 2); }
// The casts keep only the low bits of each part: Put32 of 0xfffffff0 writes 0xffff and then
// 0xfff0.
void Put16(Bytes& b, size_t at, uint32_t v) { b[at] = uint8_t(v >> 8); b[at + 1] = uint8_t(v); }
void Put32(Bytes& b, size_t at, uint32_t v) { Put16(b, at, v >> 16); Put16(b, at + 2, v & 0xffff); }
// Offset of a table's directory record, or 0.
size_t Record(const Bytes& b, const char* tag) {
    // The table count is at byte 4 and the records start at byte 12, 16 bytes each, so the third
    // is at 44. A record holds the tag, then the table's offset at +8 and its length at +12. No
    // record can start at 0, which leaves 0 free to mean absent.
    for (uint32_t t = 0; t < U16(b, 4); ++t)
        if (std::equal(tag, tag + 4, b.begin() + 12 + 16 * t)) return 12 + 16 * t;
    return 0;
}
// The tag must be in the directory, since the result of Record is used unchecked.
size_t TableAt(const Bytes& b, const char* tag) { return U32(b, Record(b, tag) + 8); }

class FontCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        good = ReadFile(fs::path(Font::directory()) / "DejaVuSans.ttf");
        ASSERT_GT(good.size(), 100000u) << "the interface font is missing";
        // The process id keeps test processes running at the same time out of each other's folder.
        dir = fs::temp_directory_path() / ("skyloop-fonts-" + std::to_string(getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // The glyph index of the font's first composite glyph, and where it starts.
    std::pair<uint32_t, size_t> FirstComposite() const {
        size_t loca = TableAt(good, "loca"), glyf = TableAt(good, "glyf");
        // This field of 'head' tells how 'loca' stores glyph offsets: 1 means 4 bytes each,
        // otherwise 2 bytes holding half the offset, so a stored 150 means byte 300.
        bool longLoca = U16(good, TableAt(good, "head") + 50) == 1;
        uint32_t glyphs = U16(good, TableAt(good, "maxp") + 4);
        for (uint32_t g = 0; g < glyphs; ++g) {
            size_t begin = longLoca ? U32(good, loca + 4 * g) : U16(good, loca + 2 * g) * 2;
            // A glyph ends where the next one begins. 'loca' has one entry more than there are
            // glyphs, so this also holds for the last glyph.
            size_t end = longLoca ? U32(good, loca + 4 * g + 4) : U16(good, loca + 2 * g + 2) * 2;
            // A glyph starts with its contour count, negative for a composite. U16 gives 65535 for
            // -1, hence the cast. An empty glyph has begin equal to end and must be skipped, or
            // the next glyph's count would be read as its own.
            if (end > begin && int16_t(U16(good, glyf + begin)) < 0) return {g, glyf + begin};
        }
        return {0, 0};
    }

    Bytes good;
    fs::path dir;
};

TEST_F(FontCheckTest, TheShippedFontPasses) {
    FontCheck check = CheckFont(good, 0);
    EXPECT_EQ(check.problem, "");
    EXPECT_EQ(check.offset, 0);
    EXPECT_FALSE(check.dropPairKerning);
}

TEST_F(FontCheckTest, DamagedFontsAreRefusedWithTheReason) {
    // `says` is a part of the message expected once `damage` has edited a copy of the good font.
    struct Case {
        const char* name;
        std::function<void(Bytes&)> damage;
        const char* says;
    };
    const auto found = FirstComposite();
    const uint32_t composite = found.first;
    // After the 10-byte glyph header a composite has 2 bytes of flags and then the index of its
    // first component, so the cases below overwrite compositeAt + 12. The offset was found in
    // `good` and fits each copy, as the cases using it do not move any bytes.
    const size_t compositeAt = found.second;
    ASSERT_NE(compositeAt, 0u);
    const Case cases[] = {
        {"empty", [](Bytes& b) { b.clear(); }, "cut short"},
        {"cut to its header", [](Bytes& b) { b.resize(10); }, "cut short"},
        {"cut in its directory", [](Bytes& b) { b.resize(100); }, "runs past the end of the file"},
        {"cut in half", [](Bytes& b) { b.resize(b.size() / 2); }, "runs past the end of the file"},
        {"cut by a byte", [](Bytes& b) { b.pop_back(); }, "runs past the end of the file"},
        {"no em", [](Bytes& b) { Put16(b, TableAt(b, "head") + 18, 0); }, "em size 0"},
        {"table far away", [](Bytes& b) { Put32(b, Record(b, "glyf") + 8, 0xfffffff0u); }, "'glyf' runs past"},
        {"glyph outside its table",
         [](Bytes& b) {
             // Entry 5 is both the end of glyph 4 and the start of glyph 5. In the short form
             // 0xffff stands for byte 131070.
             size_t loca = TableAt(b, "loca");
             bool longLoca = U16(b, TableAt(b, "head") + 50) == 1;
             if (longLoca) Put32(b, loca + 4 * 5, 0x7fffffff);
             else Put16(b, loca + 2 * 5, 0xffff);
         },
         "lies outside its table"},
        {"no glyphs", [](Bytes& b) { Put16(b, TableAt(b, "maxp") + 4, 0); }, "no glyphs"},
        {"metrics short", [](Bytes& b) { Put32(b, Record(b, "hmtx") + 12, 8); }, "horizontal metrics"},
        {"glyph made of itself", [=](Bytes& b) { Put16(b, compositeAt + 12, composite); }, "made of itself"},
        {"glyph made of a missing one", [=](Bytes& b) { Put16(b, compositeAt + 12, 0xfffe); }, "does not have"},
        {"contours out of order",
         [](Bytes& b) {
             // The letter A's first glyph with two contours or more: end its first contour after its second.
             size_t loca = TableAt(b, "loca"), glyf = TableAt(b, "glyf");
             bool longLoca = U16(b, TableAt(b, "head") + 50) == 1;
             // The loop has no upper limit and relies on the font having such a glyph. An empty
             // glyph does no harm here: it starts where the next one does, so the same bytes are
             // examined.
             for (uint32_t g = 1;; ++g) {
                 size_t at = glyf + (longLoca ? U32(b, loca + 4 * g) : U16(b, loca + 2 * g) * 2);
                 if (int16_t(U16(b, at)) >= 2) {
                     // The last point of each contour follows the header, 2 bytes each: the first
                     // at +10, the second at +12. If the second contour ends at point 7, the first
                     // now ends at 8.
                     Put16(b, at + 10, U16(b, at + 12) + 1);
                     return;
                 }
             }
         },
         "contours out of order"},
        {"a collection of no faces",
         [](Bytes& b) {
             // The tag 'ttcf' marks a collection, whose face count is at byte 8 and whose face
             // offsets start at byte 12.
             std::copy_n("ttcf", 4, b.begin());
             Put32(b, 8, 0);
         },
         "no face 0"},
        {"a collection whose face lies outside",
         [](Bytes& b) {
             std::copy_n("ttcf", 4, b.begin());
             Put32(b, 8, 1);
             // The face starts inside the file, but only two bytes are left for its header.
             Put32(b, 12, uint32_t(b.size()) - 2);
         },
         "cut short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy per case keeps one damage from hiding another.
        Bytes damaged = good;
        c.damage(damaged);
        FontCheck check = CheckFont(damaged, 0);
        EXPECT_NE(check.problem.find(c.says), std::string::npos) << "[" << check.problem << "]";
    }
}

// Through the interface's font, as a text would be drawn: no glyphs and no
// crash, and the log names the file.
TEST_F(FontCheckTest, ADamagedFontDrawsNoTextAndSaysSo) {
    Runtime runtime;  // its end gives the styles their own faces back
    // Nothing at all, a cut inside the fourth directory record (three whole ones end at byte 60),
    // a third of the file, and all but the last byte.
    for (size_t cut : {size_t(0), size_t(64), good.size() / 3, good.size() - 1}) {
        SCOPED_TRACE(cut);
        fs::path file = dir / ("cut-" + std::to_string(cut) + ".ttf");
        // The temporary stream closes at the end of this statement, so the bytes are on file
        // before the font reads them.
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(good.data()), std::streamsize(cut));
        // Without this, a message from an earlier cut would still be in the log.
        Log::Clear();
        Font::UseFaces(FontStyle::Regular, {{file.string(), 0}});
        Font& font = Font::Get(FontStyle::Regular);
        EXPECT_EQ(font.Advance(U'A'), 0);
        EXPECT_FALSE(font.HasGlyph(U'A'));
        font.Warm("Skyloop");
        EXPECT_FALSE(font.loaded());
        EXPECT_TRUE(Log::Contains(LogLevel::Error, file.string() + " is damaged")) << file;
    }
    // The same style then gets an undamaged copy, which shows that a refused face does not keep
    // later ones from loading.
    fs::path whole = dir / "whole.ttf";
    std::ofstream(whole, std::ios::binary).write(reinterpret_cast<const char*>(good.data()), std::streamsize(good.size()));
    Font::UseFaces(FontStyle::Regular, {{whole.string(), 0}});
    EXPECT_GT(Font::Get(FontStyle::Regular).Advance(U'A'), 0);
    Font::Get(FontStyle::Regular).Warm("Skyloop");
    EXPECT_GT(Font::Get(FontStyle::Regular).rasterisedCount(), 0u);
}

}  // namespace
