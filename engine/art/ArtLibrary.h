#pragma once
#include <map>
#include <string>

#include "engine/art/ArtRecipe.h"
#include "engine/image/Image.h"

namespace engine {

// The game's pictures, drawn from the recipe files of a folder. A picture is
// named after its file: "art/ball.art" is "ball". Recipes may draw one
// another with "use NAME"; the right wing is the left one mirrored, say.
// A recipe whose name starts with "_" is only a part for others to use
// (a cloud, a feather) and is not drawn as a picture of its own.
class ArtLibrary {
public:
    // Reads and draws every *.art file of `dir`. Throws ArtError naming the
    // file and line of a malformed recipe, an unknown or circular "use", or
    // std::runtime_error when the folder cannot be read.
    static std::map<std::string, Image> LoadAll(const std::string& dir, float scale = 1.0f);

    // The recipes of `dir` by name, with every "use" replaced by what it names.
    static std::map<std::string, ArtRecipe> ReadRecipes(const std::string& dir);

    // Replaces every "use" in these recipes by a group holding the named
    // recipe's drawing. Throws ArtError on an unknown name or a cycle.
    static void ResolveUses(std::map<std::string, ArtRecipe>& recipes);

    // resources/art of the source tree.
    static std::string DefaultDirectory();
};

}  // namespace engine
