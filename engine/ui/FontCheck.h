#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Checks a font file before stb_truetype reads it. stb_truetype trusts
// every offset and count in the file, so a truncated or hostile font reads
// or writes outside it. This checks what it reaches through 32-bit offsets
// and whatever could make it write out of bounds or recurse without end:
// the collection header and table directory (every table inside the file),
// the em size, the glyph index (every TrueType glyph inside its table, its
// contour ends rising, composite glyphs naming real glyphs without cycles),
// the horizontal metrics, the character maps of 32-bit sizes, and the pair
// kerning classes. What stb reaches from a checked place through 16-bit
// offsets and counts (well under a megabyte from there) stays within
// FONT_PADDING zero bytes that the caller appends to the data. Not checked:
// the inner offsets of CFF outlines (their table is checked to lie in the
// file; a hostile CFF table can still mislead stb).
inline constexpr size_t FONT_PADDING = 2u << 20;

struct FontCheck {
    std::string problem;   // empty when the font may be used
    int offset = -1;       // where the chosen face starts in the file
    bool dropPairKerning = false;  // its GPOS table is unusable: kern without it
};

// `data` is the whole file, without the padding; `index` the face of a collection.
FontCheck CheckFont(const std::vector<unsigned char>& data, int index);

}  // namespace engine
