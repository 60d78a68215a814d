#pragma once
#include "effects/ParticleShot.h"

// The burst of a long swish chain, tinted with the fever colour.
class BigExplosion : public ParticleShot<BigExplosion> {
public:
    engine::ParticleSystem* main = nullptr;
    engine::ParticleSystem* smoke = nullptr;
    engine::Color mainColor, smokeColor;

    void OnCreate() override;
    // Transparent black restores the authored colours.
    void SetColor(engine::Color c);
};
