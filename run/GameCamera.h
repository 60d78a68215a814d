#pragma once
#include <array>

#include "core/Singleton.h"
#include "engine/render/Camera.h"

// The run's camera: follows the ball during play, glides on after a game
// over, shakes, mirrors the picture for mirrored challenges, and carries the
// ground and the ceiling.
class GameCamera : public Singleton<GameCamera> {
public:
    static constexpr float BALL_OFFSET = 3.5f;
    static constexpr float DECELERATION = 2;

    engine::GameObject* ground = nullptr;
    engine::GameObject* ceiling = nullptr;
    float orthoSize = 10;

    engine::Camera* GetCamera() const { return thisCamera; }
    float GetUpperBound() const;
    void Shake(float amplitude, float frequency, float fadeSpeed);
    void FlipHorizontally();
    void FlipVertically();
    void FlipBoth();
    void ResetFlip();
    void SetOrthographicSize(float size);
    bool IsFlippedHorizontally() const { return flippedHorizontally; }
    bool IsFlippedVertically() const { return flippedVertically; }
    float Amplitude() const { return amplitude; }

    void OnCreate() override;
    void OnStart() override;
    // Runs after every other per-frame step, so it sees the ball of this frame.
    void OnLateUpdate() override;

protected:
    void OnNewGame(Challenge* challenge) override;
    void OnGameOver(GameOverType type) override;
    void OnContinue() override;

private:
    void MeasureView();
    void FollowWindowShape();
    void SetX(float x);
    void Multiply(float sx, float sy);

    engine::Camera* thisCamera = nullptr;
    float bound = 0;
    // The horizontal speeds of the last frames of play, oldest first.
    std::array<float, 10> lastVelocities{};
    size_t velocityCount = 0, velocityStart = 0;
    float finalVelocity = 0;
    bool flippedHorizontally = false;
    bool flippedVertically = false;
    float amplitude = 0;
    float frequency = 0;
    float fadeSpeed = 0;
    int screenWidth = 0, screenHeight = 0;  // the window's shape the projection was made for
};
