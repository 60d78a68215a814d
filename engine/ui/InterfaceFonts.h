#pragma once
#include <string>

#include "engine/ui/Font.h"

namespace engine {

// Chooses the faces of both interface styles for a language, from the text
// resource "fonts" (see resources/fonts.xml). The build cuts the faces down
// to the characters of the "language" resource's texts; those cut files are
// used only when the manifest beside them says they were made from these very
// two resources (a hash of their bytes), otherwise the full font files are,
// so an edited text never loses letters. Where a full file is missing too,
// the cut one is better than nothing and a warning says so.
class InterfaceFonts {
public:
    // Where the build put the cut faces and their manifest.
    static void SetBuiltDirectory(std::string directory);
    static const std::string& builtDirectory();

    // Sets the faces; the fonts are read when first used. Throws
    // ResourceError/XmlError for a missing or broken "fonts" resource.
    static void Use(const std::string& language);
    // Whether the last Use took the cut faces.
    static bool UsingCutFaces();

    // The hash the manifest's first line carries ("sources <16 hex digits>").
    static std::string SourcesHash(const std::string& languageText, const std::string& fontsText);
};

}  // namespace engine
