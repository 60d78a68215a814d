/*
 * Feeds damaged and oversized recipes through ArtRecipe::Parse and Rasterize. Recipe files on disk
 * are read whole, altered at random and parsed. A refusal must arrive as ArtError, and what parses
 * is drawn small to check the size of its pixel buffer. A fixed recipe then tries huge coordinates
 * directly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/art/ArtLibrary.h"
#include "engine/art/Rasterizer.h"

using namespace engine;

namespace {

std::vector<std::string> ResourceRecipes() {
    std::vector<std::string> texts;
    for (auto& entry : std::filesystem::recursive_directory_iterator(ArtLibrary::DefaultDirectory())) {
        if (entry.path().extension() != ".art") continue;
        std::ifstream in(entry.path());
        std::ostringstream text;
        text << in.rdbuf();
        texts.push_back(text.str());
    }
    return texts;
}

// Small random edits of real recipes: a parser must either read the result
// or say what is wrong with it, and whatever it reads must draw.
TEST(ArtRecipeMutationTest, EditedRecipesAreReadOrRefusedNeverMisread) {
    // A fixed seed repeats the same edits as long as the recipe files are listed in the same
    // order, which the file system decides.
    std::mt19937 rng(20240611);
    const std::string alphabet = "0123456789-.,#=: \nabcefgxyzMLQCZe+";
    const std::vector<std::string> extremes = {"1e30", "-1e30", "0", "1e-30", "99999", "nan", "inf"};
    std::vector<std::string> texts = ResourceRecipes();
    ASSERT_FALSE(texts.empty());
    int read = 0, refused = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string text = texts[rng() % texts.size()];
        int edits = 1 + int(rng() % 4);
        for (int e = 0; e < edits && !text.empty(); ++e) {
            // The loop condition keeps text non-empty here, so the modulo is defined and at is a
            // valid index. Case 0 may erase the last characters, which ends the edits early.
            size_t at = rng() % text.size();
            switch (rng() % 4) {
                case 0: text.erase(at, 1 + rng() % 3); break;
                case 1: text.insert(at, 1, alphabet[rng() % alphabet.size()]); break;
                case 2: text.insert(at, extremes[rng() % extremes.size()]); break;
                case 3: text.insert(at, text.substr(rng() % text.size(), rng() % 12)); break;
            }
        }
        try {
            ArtRecipe recipe = ArtRecipe::Parse(text);
            ++read;
            // Rasterize throws std::logic_error on an unresolved use, so such recipes count as
            // read but are not drawn.
            if (!recipe.UsedNames().empty() || recipe.width * recipe.height > 600 * 600) continue;
            Image image = Rasterize(recipe, 0.25f);
            EXPECT_EQ(image.rgba.size(), size_t(image.width) * size_t(image.height) * 4);
        } catch (const ArtError&) {
            ++refused;
        }
    }
    // Without these floors the test could pass with almost all edits falling on one side.
    EXPECT_GT(read, 100);
    EXPECT_GT(refused, 100);
}

TEST(ArtRecipeMutationTest, ShapesOfExtremeSizeDoNoHarm) {
    Image im = Rasterize(ArtRecipe::Parse(
        "canvas 32 32\n"
        "circle 1e30 1e30 1e30 fill=#fff\n"
        "polygon -1e30 0 1e30 1 0 1e30 fill=#f00\n"
        "line -1e30 -1e30 1e30 1e30 stroke=#0f0 width=1e30\n"
        "group scale=1e30\nrect 0 0 1 1 fill=#00f\nend\n"
        "rect 8 8 16 16 fill=#ffffff\n"));
    EXPECT_EQ(im.Pixel(16, 16)[3], 255);
}

}  // namespace
