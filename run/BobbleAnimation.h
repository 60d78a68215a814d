#pragma once
#include "core/Singleton.h"
#include "engine/Math.h"

namespace engine {
class AudioSource;
class GameObject;
class ParticleSystem;
class SpriteRenderer;
}  // namespace engine

// The ball's drawn body: wings that beat on a flap and settle back, break off
// and tumble away on a smash, and the smoke and fire of a swish chain. The
// fire is a shader on the ball and wing sprites, together with the fever flame.
class BobbleAnimation : public Singleton<BobbleAnimation> {
public:
    static constexpr float FLAP_ANGLE = 150;    // degrees, both wings alike
    static constexpr float SETTLE_SPEED = 5;    // wing angles and fire rate ease at this rate
    static constexpr float WING_SPIN = 180;     // degrees per second of a broken-off wing
    static constexpr float FIRE_TOLERANCE = 0.01f;

    // Set by the scene.
    engine::AudioSource* crash = nullptr;
    engine::ParticleSystem* smallSmoke = nullptr;
    engine::ParticleSystem* mediumSmoke = nullptr;
    engine::SpriteRenderer* leftWingRenderer = nullptr;
    engine::SpriteRenderer* rightWingRenderer = nullptr;
    engine::GameObject* leftWing = nullptr;
    engine::GameObject* rightWing = nullptr;

    void OnCreate() override;
    void OnUpdate() override;

    // Called by the ball.
    void Flap();
    void Smash();
    void StopFire();

    void StartFire();
    void SetOnFire(int32_t swish);
    // Wings back on the ball, in their places, with the body upright.
    void RestartPositions();

    bool IsSmashed() const { return smashed; }
    float FireRate() const { return fireRate; }
    float TargetFireRate() const { return targetFireRate; }
    engine::Vec2 LeftWingEndVelocity() const { return leftWingEndVelocity; }
    engine::Vec2 RightWingEndVelocity() const { return rightWingEndVelocity; }
    engine::SpriteRenderer* BallRenderer() const { return spriteRenderer; }

protected:
    void OnNewGame(Challenge* challenge) override;
    void OnContinue() override;
    void OnPassHoop(int32_t swish) override;
    void OnGameOver(GameOverType type) override;
    void OnBackToMenu() override;

private:
    void SetFireRate(float rate);
    void SetFireColor(engine::Color color);
    void SettleWing(engine::GameObject* wing, float t);
    void Tumble(engine::GameObject* wing, engine::Vec2& velocity, float spin, float dt);

    engine::AudioSource* source = nullptr;
    engine::SpriteRenderer* spriteRenderer = nullptr;
    engine::Vec3 startLeftWingPosition;
    engine::Vec2 leftWingEndVelocity;
    engine::Vec3 startRightWingPosition;
    engine::Vec2 rightWingEndVelocity;
    bool smashed = false;
    Challenge* currentChallenge = nullptr;
    float targetFireRate = 0;
    float fireRate = 0;
};
