/*
 * Tints three particle systems from one colour and starts or stops them through the smoke system.
 * The scene's start colours are captured once at creation, before any tint, and serve later as the
 * reset values and as the source of each system's alpha. A missing system is skipped throughout.
 */
#include "run/Fever.h"

#include "engine/GameObject.h"
#include "engine/particles/ParticleSystem.h"

using engine::Color;
using engine::ParticleSystem;

namespace {
ParticleSystem* SystemOfChild(const engine::GameObject& o, size_t index) {
    return index < o.children().size() ? o.children()[index]->GetComponent<ParticleSystem>() : nullptr;
}
Color StartColorOf(const ParticleSystem* p) { return p ? p->startColor.first : Color::Clear(); }
}  // namespace

void Fever::OnCreate() {
    Neuron::OnCreate();
    smoke = gameObject().GetComponent<ParticleSystem>();
    sparks = SystemOfChild(gameObject(), 0);
    core = SystemOfChild(gameObject(), 1);
    coreColor = StartColorOf(core);
    sparksColor = StartColorOf(sparks);
    smokeColor = StartColorOf(smoke);
    lookedUp = true;
}

void Fever::OnStart() {
    if (selectedSkinColor) SetColor(*selectedSkinColor);
}

// Before the lookup the colour is only remembered, since a tint needs the captured alphas; OnStart
// applies it then.
void Fever::SetSkinColor(Color color) {
    selectedSkinColor = color;
    if (lookedUp) SetColor(color);
}

void Fever::SetColor(Color c) {
    if (c == Color(0, 0, 0, 0)) {
        SetParticleColor(core, coreColor);
        SetParticleColor(sparks, sparksColor);
        SetParticleColor(smoke, smokeColor);
        return;
    }
    // The tint's own alpha is ignored; a red of 1 becomes 1, 0.8 and 0.2 in the three systems.
    SetParticleColor(core, {c.r, c.g, c.b, coreColor.a});
    SetParticleColor(sparks, {0.8f * c.r, 0.8f * c.g, 0.8f * c.b, sparksColor.a});
    SetParticleColor(smoke, {0.2f * c.r, 0.2f * c.g, 0.2f * c.b, smokeColor.a});
}

Color Fever::GetColor() const { return StartColorOf(core); }

void Fever::Play() {
    if (smoke) smoke->Play(true);
}

void Fever::Stop() {
    if (smoke) smoke->Stop(true);
}

void Fever::SetParticleColor(ParticleSystem* p, Color c) {
    if (p) p->startColor = engine::ColorRange(c);
}
