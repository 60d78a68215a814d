#pragma once

namespace engine {

// Shapes of the move between two keys. `t` runs 0..1 over the segment.
enum class Ease {
    Linear,
    In,      // starts slow
    Out,     // ends slow
    InOut,   // slow at both ends
    BackOut, // overshoots the target a little and settles back (pop-ins)
    Step,    // holds the previous value, then jumps at the end of the segment
};

float ApplyEase(Ease ease, float t);

}  // namespace engine
