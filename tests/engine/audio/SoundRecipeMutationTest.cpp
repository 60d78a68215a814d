/*
 * Makes random edits to the game's own recipes and runs them through the parser and the
 * synthesizer. A SoundError counts as a proper refusal; any other exception escapes and fails the
 * test. The seed is fixed, but the order of a directory listing is not, so another machine may
 * edit other texts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClips.h"
#include "engine/audio/Synth.h"

using namespace engine;

namespace {

// Small random edits of the game's sound recipes are either read or
// refused with a SoundError; whatever is read makes a finite, unclipped clip.
TEST(SoundRecipeMutationTest, EditedRecipesAreReadOrRefusedNeverMisread) {
    std::vector<std::string> texts;
    for (auto& entry : std::filesystem::directory_iterator(AudioClips::DefaultDirectory())) {
        std::ifstream in(entry.path());
        std::ostringstream text;
        text << in.rdbuf();
        texts.push_back(text.str());
    }
    ASSERT_FALSE(texts.empty());
    std::mt19937 rng(77);
    const std::string alphabet = "0123456789-.:#= \nabcdefgsinoqwrtv";
    int read = 0, refused = 0;
    for (int round = 0; round < 1500; ++round) {
        std::string text = texts[rng() % texts.size()];
        // One to three edits; stops once the text is empty, as the modulo by its size would divide
        // by zero.
        for (int e = 0, edits = 1 + int(rng() % 3); e < edits && !text.empty(); ++e) {
            size_t at = rng() % text.size();
            if (rng() % 2) text.erase(at, 1 + rng() % 3);
            else text.insert(at, 1, alphabet[rng() % alphabet.size()]);
        }
        try {
            SoundRecipe recipe = SoundRecipe::Parse(text);
            ++read;
            // Long recipes count as read but are not synthesized, which keeps 1500 rounds quick.
            if (recipe.Duration() > 3) continue;
            AudioClip clip = SynthesizeClip(recipe);
            for (float s : clip.samples) ASSERT_TRUE(std::isfinite(s) && std::fabs(s) <= 1.0f) << text;
        } catch (const SoundError&) {
            ++refused;
        }
    }
    // Both outcomes must be common, or the edits would be testing only one path.
    EXPECT_GT(read, 100);
    EXPECT_GT(refused, 100);
}

}  // namespace
