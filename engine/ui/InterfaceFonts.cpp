/*
 * Decides which font files each interface style draws from and passes the lists to Font::UseFaces.
 * Use hashes the two text resources, compares the result with the manifest in the built directory,
 * and from that prefers either the cut or the full file for each face. The directory and the
 * outcome live in function-local statics shared by the class's static methods, so a new directory
 * takes effect at the next Use.
 */
#include "engine/ui/InterfaceFonts.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Xml.h"

namespace engine {
namespace {

std::string& BuiltDir() {
    static std::string dir = SKYLOOP_FONT_DIR;
    return dir;
}

bool& UsingCut() {
    static bool cut = false;
    return cut;
}

bool IsFile(const std::string& path) {
    // With an error code, a path that cannot be looked up counts as no file instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// Gives an empty string for a file that cannot be opened, which matches no manifest line.
std::string FirstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// The list is split at white space: "ja zh" serves ja but not en. A list without names serves
// every language.
bool Serves(const XmlNode& face, const std::string& language) {
    std::istringstream names(face.Attribute("languages"));
    std::string name;
    bool any = false;
    while (names >> name) {
        any = true;
        if (name == language) return true;
    }
    return !any;
}

}  // namespace

void InterfaceFonts::SetBuiltDirectory(std::string directory) { BuiltDir() = std::move(directory); }
const std::string& InterfaceFonts::builtDirectory() { return BuiltDir(); }
bool InterfaceFonts::UsingCutFaces() { return UsingCut(); }

std::string InterfaceFonts::SourcesHash(const std::string& languageText, const std::string& fontsText) {
    uint64_t h = 0xCBF29CE484222325ull;  // FNV-1a, as tools/subset_fonts.py computes it
    auto add = [&h](unsigned char byte) {
        h ^= byte;
        h *= 0x100000001B3ull;
    };
    for (char c : languageText) add(static_cast<unsigned char>(c));
    // The zero byte marks where the first text ends, so moving characters from one text to the
    // other changes the bytes hashed.
    add(0);
    for (char c : fontsText) add(static_cast<unsigned char>(c));
    // Sixteen digits and the terminator; the format pads with zeros to keep that width.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return hex;
}

void InterfaceFonts::Use(const std::string& language) {
    const std::string fontsText = Resources::LoadText("fonts");
    std::string languageText;
    try {
        languageText = Resources::LoadText("language");
    } catch (const ResourceError&) {
        // No texts to match: the full fonts.
    }
    XmlDocument doc = XmlDocument::Parse(fontsText, "fonts");
    const std::string manifest = BuiltDir() + "/manifest.txt";
    const bool matches = !languageText.empty() && IsFile(manifest) &&
                         FirstLine(manifest) == "sources " + SourcesHash(languageText, fontsText);
    // Records the match for the whole set: falling back to a cut file made for other texts leaves
    // it false.
    UsingCut() = matches;
    bool warned = false;
    for (const XmlNode& style : doc.FirstNode().Children("style")) {
        std::string name = style.Attribute("name");
        if (name != "regular" && name != "bold") throw XmlError("fonts: a style is \"regular\" or \"bold\", not \"" + name + "\"");
        std::vector<FontFace> faces;
        for (const XmlNode& face : style.Children("face")) {
            if (!Serves(face, language)) continue;
            std::string source = face.Attribute("file");
            std::string cut = BuiltDir() + "/" + face.Attribute("subset");
            int index = std::atoi(face.Attribute("index", "0").c_str());
            // A cut file is opened as face 0; the index applies to the full file, which may be a
            // collection.
            if (matches && IsFile(cut)) faces.push_back({cut, 0});
            else if (IsFile(source)) faces.push_back({source, index});
            else if (IsFile(cut)) {
                if (!warned)
                    Log::Warning("the fonts in " + BuiltDir() + " were cut for other texts and " + source +
                                 " is missing: some letters may not show");
                // Kept across styles, so one Use warns at most once.
                warned = true;
                faces.push_back({cut, 0});
            } else {
                faces.push_back({source, index});  // reported when read
            }
        }
        // The faces keep their order in the resource, which is the order characters are looked up
        // in. A style the resource does not list keeps the faces it had.
        Font::UseFaces(name == "bold" ? FontStyle::Bold : FontStyle::Regular, std::move(faces));
    }
}

}  // namespace engine
