#pragma once
#include <cmath>
#include <vector>

#include "core/AbstractHoop.h"
#include "core/Challenge.h"
#include "core/App.h"
#include "core/RecyclableComponent.h"
#include "effects/BigExplosion.h"
#include "effects/ParticleShot.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "run/Fever.h"
#include "run/IHoop.h"
#include "run/Parameters.h"

// A pooled hoop: a tilted ring with a net, two rims, a pass area inside the
// ring and a miss area beside it. Waiting (faint, no colliders) until it is
// made current, then passed, faded out and returned to its pool.
template <class T>
class Hoop : public RecyclableComponent<T>, public IHoop {
public:
    static constexpr float maxFrontAngle = 67.4f;
    static constexpr float maxBackAngle = 44.9f;
    static constexpr float angleFrontResolution = 15;
    static constexpr float angleBackResolution = 10;

    // Parts wired up by the template.
    engine::GameObject* hoop = nullptr;
    engine::GameObject* net = nullptr;
    engine::GameObject* trigger = nullptr;
    engine::GameObject* rims[2] = {nullptr, nullptr};
    engine::GameObject* passArea = nullptr;
    engine::SpriteRenderer* front = nullptr;
    engine::SpriteRenderer* back = nullptr;
    engine::SpriteRenderer* netPicture = nullptr;  // shown and faded with the ring
    std::vector<engine::Collider2D*> colliders;
    engine::ParticleSystem* swishParticles = nullptr;

    Challenge* currentChallenge = nullptr;
    IHoop* next = nullptr;
    uint64_t enabledFrame = 0;  // the frame it was taken out (new or from the pool)
    bool returning = false;     // on its way back to the pool
    const AbstractHoop* source = nullptr;

    // --- IHoop ---
    void Disable() override {
        // Going back to the pool may pass through OnEnabled; that pass draws
        // no look, so a run's random numbers never depend on what the pool held.
        returning = true;
        RecyclableComponent<T>::Disable();
        returning = false;
    }
    void SetPosition(engine::Vec3 position) final { this->transform().SetPosition(position); }
    float GetX() const final { return this->transform().position().x; }
    void SetNext(IHoop* hoopAfter) final { next = hoopAfter; }
    IHoop* GetNext() const final { return next; }
    HoopKind::Id Kind() const final { return T::KIND; }
    engine::Vec3 GetPosition() const final { return this->transform().position(); }
    Pose GetPose() const override {
        Pose p;
        for (int k = 0; k < 2; ++k) p.rims[k] = &rims[k]->transform();
        p.passArea = &passArea->transform();
        p.missArea = &trigger->transform();
        return p;
    }

    void Activate() final {
        SetAlpha(1);
        SetColliders(true);
    }

    void Pass(int swish) final {
        SetColliders(false);
        this->StartRoutine(FadeOut(swish > 3));
        if (next) next->Activate();
        if (currentChallenge) currentChallenge->TriggerAbstractHoop(source);
        if (swish <= 1) return;
        engine::Vec3 at = net->transform().position();
        engine::GameObject* explosion;
        if (swish == 2) {
            SmokePuff::Get().transform().SetPosition(at);
            explosion = &Explosion::Get().gameObject();
        } else {
            BigExplosion& big = BigExplosion::Get();
            big.SetColor(Fever::i ? Fever::i->GetColor() : engine::Color(0, 0, 0, 0));
            explosion = &big.gameObject();
        }
        explosion->transform().SetPosition(at);
        if (swishParticles) swishParticles->Play();
    }

    void SetFromAbstract(const AbstractHoop& abstractHoop) override {
        source = &abstractHoop;
        hoop->transform().SetRotationZ(abstractHoop.angle);  // a world tilt, whatever its slider did before
        net->transform().localScale = {abstractHoop.width, 0.5f, 0.5f};
        trigger->transform().localPosition = {abstractHoop.fromRight ? -4.0f : 4.0f, 0, 0};
    }

    // A random tilt from the difficulty table, in whole steps.
    static float GetHoopAngle() {
        float a = Parameters::SampleParameter("Hoop Angle");
        if (a > 1) a = 1;
        float u = engine::Random::Value();
        if (u >= 1) u = std::nextafter(1.0f, 0.0f);  // the draw is meant to be below 1
        float step, t;
        if (u < 0.5f) {
            step = angleFrontResolution;
            t = 2 * u * a * maxFrontAngle;
        } else {
            step = angleBackResolution;
            t = (u - 0.5f) * a * -maxBackAngle;
        }
        return step * std::nearbyint(t / step);  // halves go to the even neighbour
    }

protected:
    void OnNewGame(Challenge* challenge) override { currentChallenge = challenge; }

    void OnEnabled() override {
        enabledFrame = engine::Time::frameCount();
        this->StopAllRoutines();
        SetDissolve(0);
        next = nullptr;
        SetAlpha(0.3f);
        front->SetEnabled(true);
        back->SetEnabled(true);
        if (netPicture) netPicture->SetEnabled(true);
        if (!returning) SetRandom();
        auto& s = net->transform().localScale;
        s.y = 0.5f;
    }

    void OnDisabled() override {
        front->SetEnabled(false);
        back->SetEnabled(false);
        if (netPicture) netPicture->SetEnabled(false);
        SetColliders(false);
    }

    virtual void SetRandom() {
        hoop->transform().SetRotationZ(GetHoopAngle());
        net->transform().localScale = {Parameters::SampleParameter("Hoop Width"), 0.5f, 0.5f};
        trigger->transform().localPosition = {4, 0, 0};
    }

    virtual void OnFadeStep(float /*alpha*/) {}

    engine::Routine FadeOut(bool burn) {
        while (front->color.a > 0) {
            float alpha = engine::Clamp01(front->color.a - 2 * engine::Time::deltaTime());
            SetAlpha(alpha);
            if (burn) SetDissolve(1 - alpha);
            float grow = engine::Time::deltaTime();
            net->transform().localScale += {grow, grow, grow};
            OnFadeStep(alpha);
            co_await engine::NextFrame{};
        }
        Disable();
    }

    void SetAlpha(float alpha) {
        engine::Color c = front->color;
        c.a = alpha;
        front->color = c;
        back->color = c;
        if (netPicture) netPicture->color.a = alpha;
    }
    void SetDissolve(float rate) {
        for (auto* half : {front, back})
            if (half->material) half->material->SetFloat("_DissolveRate", rate);
    }
    void SetColliders(bool on) {
        for (auto* c : colliders) c->SetEnabled(on);
    }
};
