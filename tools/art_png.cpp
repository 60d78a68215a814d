// Draws one picture recipe into a PNG of a given width, with the game's own
// recipes at hand for "use" (the app icons are drawn from the ball and wings).
//
//   skyloop-art RECIPE.art OUT.png WIDTH [ART_DIR]
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "engine/art/ArtLibrary.h"
#include "engine/art/Rasterizer.h"
#include "engine/render/Screenshot.h"

int main(int argc, char** argv) {
    if (argc < 4 || argc > 5) {
        std::fprintf(stderr, "usage: skyloop-art RECIPE.art OUT.png WIDTH [ART_DIR]\n");
        return 2;
    }
    const std::string recipePath = argv[1], out = argv[2];
    char* end = nullptr;
    long width = std::strtol(argv[3], &end, 10);
    if (!end || *end || width < 1 || width > 4096) {
        std::fprintf(stderr, "skyloop-art: WIDTH must be a number of pixels from 1 to 4096, not \"%s\"\n", argv[3]);
        return 2;
    }
    const std::string artDir = argc == 5 ? argv[4] : engine::ArtLibrary::DefaultDirectory();
    try {
        std::ifstream in(recipePath, std::ios::binary);
        if (!in) throw std::runtime_error("cannot read " + recipePath);
        std::ostringstream text;
        text << in.rdbuf();
        std::map<std::string, engine::ArtRecipe> recipes = engine::ArtLibrary::ReadRecipes(artDir);
        const std::string name = std::filesystem::path(recipePath).stem().string();
        recipes[name] = engine::ArtRecipe::Parse(text.str());
        engine::ArtLibrary::ResolveUses(recipes);
        const engine::ArtRecipe& recipe = recipes.at(name);
        engine::Image image = engine::Rasterize(recipe, float(width) / float(recipe.width));
        engine::Screenshot::SavePng(image, out);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "skyloop-art: %s: %s\n", recipePath.c_str(), e.what());
        return 1;
    }
    return 0;
}
