#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundRecipe.h"

namespace engine {

// Renders a sound recipe into a clip at AudioClip::SAMPLE_RATE. The result
// never exceeds 1 in magnitude: a louder mix is scaled down as a whole.
// Noise comes from the voice's own seed, not the game's random source, so
// making sounds never changes a seeded run.
AudioClip SynthesizeClip(const SoundRecipe& recipe);

}  // namespace engine
