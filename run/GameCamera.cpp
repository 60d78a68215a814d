#include "run/GameCamera.h"

#include <cmath>

#include "core/Challenge.h"
#include "core/App.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/render/Screen.h"
#include "run/Bobble.h"

void GameCamera::OnCreate() {
    Neuron::OnCreate();
    thisCamera = gameObject().GetComponent<engine::Camera>();
    if (thisCamera) bound = std::fabs(thisCamera->ViewportToWorldPoint({1, 1}).x);
}

void GameCamera::OnStart() {
    SetOrthographicSize(orthoSize);
    auto& p = transform().localPosition;
    p.y = 0;
}

float GameCamera::GetUpperBound() const { return transform().position().x + bound; }

void GameCamera::SetOrthographicSize(float size) {
    float r = float(engine::Screen::height()) / float(engine::Screen::width());
    constexpr float PORTRAIT = 16.0f / 9.0f;
    // Taller screens see more height, so the width never gets narrower than 16:9.
    float used = r > PORTRAIT ? size * std::sqrt(r / PORTRAIT) : size;
    if (thisCamera) thisCamera->orthographicSize = used;
}

void GameCamera::Shake(float a, float f, float fade) {
    amplitude = a;
    frequency = f;
    fadeSpeed = fade;
}

void GameCamera::SetX(float x) { transform().localPosition.x = x; }

void GameCamera::OnLateUpdate() {
    const float dt = engine::Time::deltaTime();
    App::State state = App::GetState();
    if (state == App::State::Playing) {
        float oldX = transform().localPosition.x;
        SetX(Bobble::i ? Bobble::i->GetPosition() + BALL_OFFSET : oldX);
        if (dt > 0) {
            float v = (transform().localPosition.x - oldX) / dt;
            if (velocityCount < lastVelocities.size()) {
                lastVelocities[(velocityStart + velocityCount++) % lastVelocities.size()] = v;
            } else {
                lastVelocities[velocityStart] = v;  // drop the oldest
                velocityStart = (velocityStart + 1) % lastVelocities.size();
            }
        }
    } else if (state == App::State::GameOver) {
        finalVelocity = std::max(0.0f, finalVelocity - DECELERATION * dt);
        SetX(transform().localPosition.x + finalVelocity * dt);
    }
    if (amplitude > 0.001f) {
        amplitude -= dt * fadeSpeed;
        if (amplitude < 0.001f) amplitude = 0;
        float t = engine::Time::time();
        if (thisCamera)
            thisCamera->rect = {amplitude * std::cos(t * 1.52664f * frequency),
                                amplitude * std::sin(t * 1.79246f * frequency), 1, 1};
    }
}

void GameCamera::OnGameOver(GameOverType) {
    float sum = 0;
    for (size_t k = 0; k < velocityCount; ++k) sum += lastVelocities[(velocityStart + k) % lastVelocities.size()];
    finalVelocity = velocityCount == 0 ? 0 : sum / float(velocityCount);
    velocityCount = velocityStart = 0;
}

void GameCamera::OnContinue() {
    if (Bobble::i) SetX(Bobble::i->GetPosition() + 3.5f);
}

void GameCamera::OnNewGame(Challenge* challenge) {
    SetX(0);
    if (!challenge) {
        ResetFlip();
    } else {
        bool h = false, v = false;
        switch (challenge->mirror) {
            case Challenge::MirrorMode::None: break;
            case Challenge::MirrorMode::Horizontal: h = true; break;
            case Challenge::MirrorMode::Vertical: v = true; break;
            case Challenge::MirrorMode::Both: h = v = true; break;
        }
        if (Challenge::playingMirrored) h = !h;
        bool dh = h != flippedHorizontally, dv = v != flippedVertically;
        if (dh && dv) FlipBoth();
        else if (dh) FlipHorizontally();
        else if (dv) FlipVertically();
    }
    float h = challenge && challenge->narrow ? 9.0f : 14.5f;
    float camY = transform().localPosition.y;
    if (ground) {
        auto& p = ground->transform().localPosition;
        p.x = 0;
        p.y = -h - camY;
    }
    if (ceiling) {
        auto& p = ceiling->transform().localPosition;
        p.x = 0;
        p.y = h - camY;
    }
}

void GameCamera::Multiply(float sx, float sy) {
    if (thisCamera) thisCamera->SetProjectionMatrix(thisCamera->projectionMatrix() * engine::Mat4::Scale(sx, sy, 1));
}

void GameCamera::FlipHorizontally() {
    flippedHorizontally = !flippedHorizontally;
    Multiply(-1, 1);
}

void GameCamera::FlipVertically() {
    flippedVertically = !flippedVertically;
    transform().localPosition.y = 0;
    Multiply(1, -1);
}

void GameCamera::FlipBoth() {
    flippedHorizontally = !flippedHorizontally;
    flippedVertically = !flippedVertically;
    transform().localPosition.y = 0;
    Multiply(-1, -1);
}

void GameCamera::ResetFlip() {
    if (flippedHorizontally && flippedVertically) FlipBoth();
    else if (flippedHorizontally) FlipHorizontally();
    else if (flippedVertically) FlipVertically();
}
