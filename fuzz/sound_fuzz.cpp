// Sound recipes: read, then synthesised when short enough for a fuzzer.
#include "engine/audio/SoundRecipe.h"
#include "engine/audio/Synth.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    try {
        engine::SoundRecipe recipe = engine::SoundRecipe::Parse(fuzz::Text(data, size));
        float work = 0;
        for (const auto& v : recipe.voices) work += v.length();
        if (recipe.Duration() <= 1.0f && work <= 2.0f) engine::SynthesizeClip(recipe);
    } catch (const engine::SoundError&) {
    }
    return 0;
}
