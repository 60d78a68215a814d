#pragma once
#include <optional>

#include "core/Singleton.h"
#include "engine/Math.h"

namespace engine { class ParticleSystem; }

// The fever flame around a burning ball: smoke on its own object, sparks on
// the first child and the flame's core on the second. Its colours follow the
// chosen fever skin; transparent black gives back the scene's colours.
class Fever : public Singleton<Fever> {
public:
    void OnCreate() override;
    void OnStart() override;

    // The chosen fever skin's colour: applied now, or on the first frame when
    // the systems have not been looked up yet.
    void SetSkinColor(engine::Color color);
    void SetColor(engine::Color c);
    // The core's start colour as it stands.
    engine::Color GetColor() const;
    void Play();
    void Stop();

    engine::ParticleSystem* Core() const { return core; }
    engine::ParticleSystem* Sparks() const { return sparks; }
    engine::ParticleSystem* Smoke() const { return smoke; }

private:
    static void SetParticleColor(engine::ParticleSystem* p, engine::Color c);

    engine::ParticleSystem* core = nullptr;
    engine::ParticleSystem* sparks = nullptr;
    engine::ParticleSystem* smoke = nullptr;
    engine::Color coreColor, sparksColor, smokeColor;
    std::optional<engine::Color> selectedSkinColor;
    bool lookedUp = false;
};
