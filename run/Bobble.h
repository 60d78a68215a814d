#pragma once
#include <functional>

#include "core/Singleton.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {
class AudioSource;
class Rigidbody2D;
class Collider2D;
class GameObject;
}

// The player's winged ball. Decides every pass, swish, failure and a
// challenge's success, and tells the rest of the game through the bus.
class Bobble : public Singleton<Bobble> {
public:
    // Hears the count of bounces on one hoop each time it grows; the skin
    // rules set it while they exist.
    static inline std::function<void(int)> onHoopBounces;

    engine::AudioSource* pass = nullptr;    // set by the scene
    engine::AudioSource* bounce = nullptr;

    void OnCreate() override;
    void OnUpdate() override;
    void OnPhysicsStep() override;
    void OnCollisionEnter(const engine::Collision2D& collision) override;
    void OnTriggerEnter(engine::Collider2D& other) override;
    void OnTriggerExit(engine::Collider2D& other) override;

    // The tap: replaces the whole velocity with (scroll speed, flap force).
    void Flap();
    float GetPosition() const;
    engine::Rigidbody2D* Body() const { return body; }
    bool IsControlled() const { return controlled; }
    bool WorkEnabled() const { return workEnabled; }
    int BouncesOnSameHoop() const { return bouncesOnSameHoop; }
    int BouncesOnGround() const { return bouncesOnGround; }
    int BounceSounds() const { return bounceSounds; }
    float LastBounceVolume() const { return lastBounceVolume; }

protected:
    void OnNewGame(Challenge* challenge) override;
    void OnStartGame() override;
    void OnPause() override;
    void OnUnpause() override;
    void OnGameOver(GameOverType type) override;
    void OnBackToMenu() override;
    void OnPassHoop(int32_t swish) override;
    void OnContinue() override;

private:
    void Freeze();
    void SetWork(bool on) { workEnabled = on; }
    bool IsBelow(const engine::GameObject& area, engine::Vec3 ball) const;
    void PlayBounce(const engine::Collision2D* collision);
    float ScrollSpeed() const;

    engine::Rigidbody2D* body = nullptr;
    Challenge* currentChallenge = nullptr;
    bool controlled = false;
    engine::Vec2 lastVelocity;
    // Where the ball was before the physics step: an area is entered during
    // the step, so whether the ball came from below is judged from there.
    engine::Vec3 positionBeforeStep;
    engine::GameObject* lastHoopCollided = nullptr;
    engine::Collider2D* lastCollided = nullptr;
    int bouncesOnSameHoop = 0;
    float lastTimeCollided = 0;
    int bouncesOnGround = 0;
    float lastBounceTime = 0;
    // Per-frame and per-physics-step work; collisions are handled either way.
    bool workEnabled = false;
    engine::DelayedCallId pendingFreeze = 0;
    int bounceSounds = 0;
    float lastBounceVolume = 0;
};
