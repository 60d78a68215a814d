#pragma once
#include <string>

// A play value of a challenge that changes when a hoop is passed.
struct ChallengeVolatileProperty {
    std::string name;  // "gravity", "flapForce", "scrollSpeed" or "timeScale"
    float value = 0;

    ChallengeVolatileProperty(std::string n, float v) : name(std::move(n)), value(v) {}
    operator float() const { return value; }
};
