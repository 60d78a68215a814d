#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "engine/art/ArtRecipe.h"
#include "engine/image/Image.h"

namespace engine {

// The game's pictures, drawn from the recipe files of a folder and its
// subfolders. A picture is named after its file, from the folder down:
// "art/ball.art" is "ball", "art/skins/moon.art" is "skins/moon". Recipes
// may draw one another with "use NAME" (the full name, wherever the file
// lies); the right wing is the left one mirrored, say. A recipe whose file
// name starts with "_" is only a part for others to use (a cloud, a
// feather) and is not drawn as a picture of its own.
class ArtLibrary {
public:
    // Reads and draws every *.art file of `dir`. Throws ArtError naming the
    // file and line of a malformed recipe, an unknown or circular "use", or
    // std::runtime_error when the folder cannot be read.
    static std::map<std::string, Image> LoadAll(const std::string& dir, float scale = 1.0f);
    // The recipes of the pictures LoadAll would draw, checked as it checks
    // them, for drawing later (parts left out: their uses hold copies).
    // `contentHash`, when given, gets a hash of every file's name and text,
    // which changes with any edit (PictureCache keys its folder by it).
    static std::map<std::string, ArtRecipe> ReadPictures(const std::string& dir, float scale = 1.0f,
                                                         uint64_t* contentHash = nullptr);

    // A part for other recipes ("_cloud", "skins/_stitch"), not a picture.
    static bool IsPart(const std::string& name);

    // The recipes of `dir` by name, with every "use" replaced by what it names.
    static std::map<std::string, ArtRecipe> ReadRecipes(const std::string& dir, uint64_t* contentHash = nullptr);

    // Replaces every "use" in these recipes by a group holding the named
    // recipe's drawing. Throws ArtError on an unknown name or a cycle.
    static void ResolveUses(std::map<std::string, ArtRecipe>& recipes);

    // resources/art of the source tree.
    static std::string DefaultDirectory();
};

}  // namespace engine
