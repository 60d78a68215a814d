#pragma once

// Whether the player chose the mirrored list of challenges. The challenge
// pages switch it; until they exist every run uses the normal list.
class ChallengesPage {
public:
    static bool IsMirror() { return mirror; }
    static void SetMirror(bool on) { mirror = on; }

private:
    static inline bool mirror = false;
};
