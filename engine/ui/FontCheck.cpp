/*
 * Walks the tables of a font file held in memory and answers whether it may be used, with the
 * reason when it may not. CheckFont finds the face, collects its tables by tag, then hands them to
 * the checks for character maps, glyph outlines and pair kerning. Numbers are read through Reader,
 * which throws Short past the end of the data, while a broken rule throws Bad; CheckFont turns
 * either into the result's problem text. Pair kerning is the exception: trouble there only sets a
 * flag, and the font stays usable.
 */
#include "engine/ui/FontCheck.h"

#include <cstring>
#include <functional>
#include <map>

namespace engine {
namespace {

// Reads big-endian numbers, refusing anything past the end.
class Reader {
public:
    Reader(const std::vector<unsigned char>& data) : d_(data) {}
    size_t size() const { return d_.size(); }
    // Written as a subtraction after the first test, so a huge `at` or `count` cannot wrap round
    // and seem to fit.
    bool Has(uint64_t at, uint64_t count) const { return at <= d_.size() && count <= d_.size() - at; }
    uint32_t U8(uint64_t at) const { return Has(at, 1) ? d_[at] : Fail(); }
    uint32_t U16(uint64_t at) const { return Has(at, 2) ? uint32_t(d_[at]) << 8 | d_[at + 1] : Fail(); }
    // Goes through 16 bits to bring the sign back: 0xFFFF reads as -1, not 65535.
    int32_t S16(uint64_t at) const { return int16_t(uint16_t(U16(at))); }
    uint32_t U32(uint64_t at) const {
        return Has(at, 4) ? uint32_t(d_[at]) << 24 | uint32_t(d_[at + 1]) << 16 | uint32_t(d_[at + 2]) << 8 | d_[at + 3]
                          : Fail();
    }
    // Answers false at the end of the data instead of throwing, so a file of under four bytes
    // simply counts as no collection and fails at the next read.
    bool Tag(uint64_t at, const char* tag) const { return Has(at, 4) && std::memcmp(&d_[at], tag, 4) == 0; }

    struct Short {};
    // Declared to return uint32_t, though it never returns, so that it can stand as the other arm
    // of the conditionals above.
    [[noreturn]] uint32_t Fail() const { throw Short{}; }

private:
    // Held by reference: the bytes must outlive the Reader.
    const std::vector<unsigned char>& d_;
};

// The offset counts from the start of the file, also for a face inside a collection. `present`
// tells a real entry from the blank one that a map lookup creates.
struct Table {
    uint64_t offset = 0, length = 0;
    bool present = false;
};

struct Bad {
    std::string why;
};

constexpr int MAX_COMPOSITE_DEPTH = 8;
constexpr uint32_t MAX_PAIR_SUBTABLES = 4096;

// Works in two passes: the first measures every glyph against its slice of the table and notes the
// parts of composites, the second walks those parts. The index needs one entry more than there are
// glyphs, because a glyph ends where the next begins.
void CheckGlyphs(const Reader& r, const Table& loca, const Table& glyf, bool longLoca, uint32_t numGlyphs) {
    uint64_t entry = longLoca ? 4 : 2;
    if (loca.length < (uint64_t(numGlyphs) + 1) * entry) throw Bad{"its glyph index is shorter than its glyphs"};
    // The short index stores offsets halved: a stored 50 means byte 100.
    auto at = [&](uint32_t i) -> uint64_t { return longLoca ? r.U32(loca.offset + 4 * i) : uint64_t(r.U16(loca.offset + 2 * i)) * 2; };
    std::vector<std::vector<uint32_t>> parts(numGlyphs);  // components of composite glyphs
    for (uint32_t g = 0; g < numGlyphs; ++g) {
        uint64_t begin = at(g), end = at(g + 1);
        if (begin > end || end > glyf.length) throw Bad{"glyph " + std::to_string(g) + " lies outside its table"};
        if (begin == end) continue;  // an empty glyph
        uint64_t p = glyf.offset + begin, stop = glyf.offset + end;
        // Ten bytes hold the contour count and the bounding box that start every non-empty glyph.
        // A count of zero needs nothing more and passes both branches below.
        if (end - begin < 10) throw Bad{"glyph " + std::to_string(g) + " is cut short"};
        int32_t contours = r.S16(p);
        if (contours > 0) {
            uint32_t last = 0;
            for (int32_t c = 0; c < contours; ++c) {
                uint32_t e = r.U16(p + 10 + 2 * uint64_t(c));
                // Rising ends make the last one the highest, so it alone gives the number of
                // points: ends 3 and 7 mean 8 points.
                if (c > 0 && e <= last) throw Bad{"glyph " + std::to_string(g) + " has contours out of order"};
                last = e;
            }
            uint64_t points = uint64_t(last) + 1;
            uint64_t q = p + 10 + 2 * uint64_t(contours);
            q += 2 + r.U16(q);  // instructions
            uint64_t xBytes = 0, yBytes = 0;
            for (uint64_t n = 0; n < points;) {
                if (q >= stop) throw Bad{"glyph " + std::to_string(g) + " is cut short"};
                uint32_t flags = r.U8(q++);
                uint64_t repeat = 1;
                // Bit 8 says that a byte follows with the number of further points sharing these
                // flags. With flags 9 and a repeat byte of 7, eight points are covered, each with
                // two bytes for x and two for y, so 16 bytes are added to both sums.
                if (flags & 8) {
                    if (q >= stop) throw Bad{"glyph " + std::to_string(g) + " is cut short"};
                    repeat += r.U8(q++);
                }
                // Repeats beyond the last point are cut off, so they add no coordinate bytes.
                repeat = std::min(repeat, points - n);
                // A coordinate takes one byte when its short bit is set, none when it repeats the
                // previous value, and otherwise two.
                xBytes += repeat * ((flags & 2) ? 1 : (flags & 16) ? 0 : 2);
                yBytes += repeat * ((flags & 4) ? 1 : (flags & 32) ? 0 : 2);
                n += repeat;
            }
            if (q + xBytes + yBytes > stop) throw Bad{"glyph " + std::to_string(g) + " is cut short"};
        } else if (contours < 0) {
            uint64_t q = p + 10;
            for (bool more = true; more;) {
                if (q + 4 > stop) throw Bad{"glyph " + std::to_string(g) + " is cut short"};
                uint32_t flags = r.U16(q), part = r.U16(q + 2);
                if (part >= numGlyphs) throw Bad{"glyph " + std::to_string(g) + " is made of a glyph it does not have"};
                parts[g].push_back(part);
                // Steps over this part's record: its two offsets take 4 bytes as words or 2 as
                // bytes, then a scale of 2, 4 or 8 bytes may follow. Flags 33 give 4 + 4 bytes
                // and, through bit 32, announce another part.
                q += 4 + ((flags & 1) ? 4 : 2);
                q += (flags & 8) ? 2 : (flags & 64) ? 4 : (flags & 128) ? 8 : 0;
                if (q > stop) throw Bad{"glyph " + std::to_string(g) + " is cut short"};
                more = flags & 32;
            }
        }
    }
    // Composite glyphs are drawn by recursion: no cycles, and not too deep.
    std::vector<int> depth(numGlyphs, -1);  // -2: being walked
    // Gives the levels of parts below a glyph: 0 for a plain one, 1 for a composite of plain ones.
    // Finished depths are kept, so a part shared by many glyphs is walked once; meeting a -2 means
    // the path has come back to a glyph it is still inside.
    std::function<int(uint32_t)> walk = [&](uint32_t g) -> int {
        if (depth[g] == -2) throw Bad{"glyph " + std::to_string(g) + " is made of itself"};
        if (depth[g] >= 0) return depth[g];
        depth[g] = -2;
        int deepest = 0;
        for (uint32_t part : parts[g]) deepest = std::max(deepest, 1 + walk(part));
        if (deepest > MAX_COMPOSITE_DEPTH) throw Bad{"glyph " + std::to_string(g) + " nests its parts too deep"};
        return depth[g] = deepest;
    };
    for (uint32_t g = 0; g < numGlyphs; ++g)
        if (!parts[g].empty()) walk(g);
}

void CheckCharacterMaps(const Reader& r, const Table& cmap) {
    uint32_t count = r.U16(cmap.offset + 2);
    for (uint32_t i = 0; i < count; ++i) {
        uint64_t sub = cmap.offset + r.U32(cmap.offset + 4 + 8 * uint64_t(i) + 4);
        if (!r.Has(sub, 4)) throw Bad{"a character map lies outside the file"};
        uint32_t format = r.U16(sub);
        // These two formats count their groups in 32 bits. The product is taken in 64 bits so that
        // it cannot wrap; 100 groups need 1200 bytes after the 16-byte header.
        if (format == 12 || format == 13) {
            uint64_t groups = r.U32(sub + 12);
            if (!r.Has(sub + 16, groups * 12)) throw Bad{"a character map runs past the end of the file"};
        }
    }
}

// Pair kerning by classes reaches class1Count x class2Count cells from its
// subtable: those must lie in the file. Looked up on every kerning, the
// subtables are also held to a number that keeps that quick.
bool PairKerningUsable(const Reader& r, const Table& gpos) {
    try {
        uint64_t lookups = gpos.offset + r.U16(gpos.offset + 8);
        uint32_t lookupCount = r.U16(lookups);
        uint32_t subtables = 0;
        for (uint32_t l = 0; l < lookupCount; ++l) {
            uint64_t lookup = lookups + r.U16(lookups + 2 + 2 * uint64_t(l));
            // Only lookups of type 2, pair adjustment, matter here, and below only their subtables
            // of format 2, the class tables.
            if (r.U16(lookup) != 2) continue;
            uint32_t count = r.U16(lookup + 4);
            subtables += count;
            // Counted over all pair lookups together and tested before the subtables are visited,
            // so a large count costs no time here either.
            if (subtables > MAX_PAIR_SUBTABLES) return false;
            for (uint32_t s = 0; s < count; ++s) {
                uint64_t table = lookup + r.U16(lookup + 6 + 2 * uint64_t(s));
                if (r.U16(table) != 2) continue;
                uint64_t cells = uint64_t(r.U16(table + 12)) * r.U16(table + 14);
                // Two bytes a cell: 30 by 40 classes need 2400 bytes.
                if (!r.Has(table + 16, 2 * cells)) return false;
            }
        }
        return true;
    } catch (const Reader::Short&) {
        // Caught here so that a GPOS table cut short costs the font its pair kerning and does not
        // reach CheckFont as a failure.
        return false;
    }
}

}  // namespace

FontCheck CheckFont(const std::vector<unsigned char>& data, int index) {
    FontCheck check;
    Reader r(data);
    try {
        uint64_t start = 0;
        if (r.Tag(0, "ttcf")) {
            uint32_t faces = r.U32(8);
            // The sign is tested before the cast, which would turn -1 into a huge index.
            if (index < 0 || uint32_t(index) >= faces) throw Bad{"it has no face " + std::to_string(index)};
            start = r.U32(12 + 4 * uint64_t(index));
        } else if (index != 0) {
            throw Bad{"it is not a collection, so it has no face " + std::to_string(index)};
        }
        // The result carries the start as an int, so it must fit one.
        if (start > uint64_t(INT32_MAX)) throw Bad{"its face starts past any file"};
        uint32_t tables = r.U16(start + 4);
        std::map<std::string, Table> found;
        for (uint32_t t = 0; t < tables; ++t) {
            uint64_t record = start + 12 + 16 * uint64_t(t);
            if (!r.Has(record, 16)) throw Bad{"its table directory is cut short"};
            Table table{r.U32(record + 8), r.U32(record + 12), true};
            std::string tag(reinterpret_cast<const char*>(&data[record]), 4);
            if (!r.Has(table.offset, table.length)) throw Bad{"its table '" + tag + "' runs past the end of the file"};
            // emplace keeps the first table of a repeated tag; later ones have their range checked
            // but are otherwise ignored.
            found.emplace(tag, table);
        }
        for (const char* needed : {"cmap", "head", "hhea", "hmtx", "maxp"})
            if (!found[needed].present) throw Bad{std::string("it has no '") + needed + "' table"};
        // Stays valid while later lookups add entries, since a std::map does not move its
        // elements.
        const Table& head = found["head"];
        if (head.length < 54) throw Bad{"its 'head' table is cut short"};
        uint32_t unitsPerEm = r.U16(head.offset + 18);
        if (unitsPerEm < 16 || unitsPerEm > 16384) throw Bad{"its em size " + std::to_string(unitsPerEm) + " is not 16 to 16384"};
        if (found["maxp"].length < 6) throw Bad{"its 'maxp' table is cut short"};
        uint32_t numGlyphs = r.U16(found["maxp"].offset + 4);
        if (numGlyphs == 0) throw Bad{"it has no glyphs"};
        if (found["hhea"].length < 36) throw Bad{"its 'hhea' table is cut short"};
        uint32_t longMetrics = r.U16(found["hhea"].offset + 34);
        // The first glyphs have 4 bytes each and the rest 2: 100 glyphs with 98 long entries need
        // 396 bytes. The test for too many long entries must come first, or the unsigned
        // subtraction would wrap.
        if (longMetrics == 0 || longMetrics > numGlyphs ||
            found["hmtx"].length < 4 * uint64_t(longMetrics) + 2 * uint64_t(numGlyphs - longMetrics))
            throw Bad{"its horizontal metrics do not cover its glyphs"};
        CheckCharacterMaps(r, found["cmap"]);
        if (found["glyf"].present) {
            if (!found["loca"].present) throw Bad{"it has glyphs but no 'loca' index"};
            // A negative format becomes a huge unsigned number, so the one comparison refuses it
            // too.
            uint32_t format = uint32_t(r.S16(head.offset + 50));
            if (format > 1) throw Bad{"its glyph index format " + std::to_string(format) + " is unknown"};
            CheckGlyphs(r, found["loca"], found["glyf"], format == 1, numGlyphs);
        } else if (!found["CFF "].present) {
            throw Bad{"it has neither 'glyf' nor 'CFF ' outlines"};
        }
        if (found["kern"].present) {
            uint64_t kern = found["kern"].offset;
            // Pairs take 6 bytes each from byte 18 of the table, and are measured against the end
            // of the file, not the table's stated length.
            if (found["kern"].length >= 18 && !r.Has(kern + 18, 6 * uint64_t(r.U16(kern + 10))))
                throw Bad{"its 'kern' table runs past the end of the file"};
        }
        check.dropPairKerning = found["GPOS"].present && !PairKerningUsable(r, found["GPOS"]);
        // Set last, so a font refused by any check above keeps the offset -1.
        check.offset = int(start);
    } catch (const Reader::Short&) {
        check.problem = "it is cut short";
    } catch (const Bad& bad) {
        check.problem = bad.why;
    }
    return check;
}

}  // namespace engine
