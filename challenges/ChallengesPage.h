#pragma once
#include "core/Challenge.h"

// Whether the player chose the mirrored list of challenges. The challenge
// pages switch it; until they exist every run uses the normal list.
class ChallengesPage {
public:
    static bool IsMirror() { return Challenge::playingMirrored; }
    static void SetMirror(bool on) { Challenge::playingMirrored = on; }
};
