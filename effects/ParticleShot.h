#pragma once
#include "core/RecyclableComponent.h"
#include "engine/GameObject.h"
#include "engine/particles/ParticleSystem.h"

// A pooled one-shot burst: handed out active (its particles start), back in
// its pool once every particle, children included, has burnt out.
template <class T>
class ParticleShot : public RecyclableComponent<T> {
public:
    engine::ParticleSystem* system = nullptr;

    void OnCreate() override {
        Neuron::OnCreate();
        system = this->gameObject().template GetComponent<engine::ParticleSystem>();
    }
    void OnUpdate() override {
        if (!system || !system->IsAlive(true)) this->Disable();
    }

protected:
    void OnEnabled() override { this->gameObject().SetActive(true); }
    void OnDisabled() override { this->gameObject().SetActive(false); }
};

class SmokePuff : public ParticleShot<SmokePuff> {};
class Explosion : public ParticleShot<Explosion> {};
