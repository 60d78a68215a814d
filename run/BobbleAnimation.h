#pragma once
#include "core/Singleton.h"
#include "engine/audio/AudioSource.h"

// The ball's looks: wing pose and flap sound, the smash on the ground and the
// fire. This first version plays the flap sound and keeps the fire state;
// wings, smoke and flames come with the full ball animation.
class BobbleAnimation : public Singleton<BobbleAnimation> {
public:
    engine::AudioSource* flapSound = nullptr;
    void Flap() {
        ++flaps;
        if (flapSound) flapSound->Play();
    }
    int Flaps() const { return flaps; }
    void Smash() { ++smashes; }
    void StopFire() { onFire = false; }
    bool IsOnFire() const { return onFire; }
    int Smashes() const { return smashes; }

private:
    bool onFire = false;
    int smashes = 0;
    int flaps = 0;
};
