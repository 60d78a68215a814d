/*
 * Moves a camera along x in the late update according to the app's state, and looks after its
 * projection, viewport and horizontal reach. Speeds sampled while playing are averaged at game
 * over, and that average drives the glide afterwards. A new run resets x, measures the view,
 * settles the mirroring and only then places ground and ceiling, since a vertical flip can change
 * the camera height they are measured from. Mirroring is held as two flags that must agree with
 * the signs multiplied into the projection.
 */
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
    MeasureView();
}

void GameCamera::OnStart() {
    MeasureView();
    auto& p = transform().localPosition;
    p.y = 0;
}

void GameCamera::MeasureView() {
    // What shapes a run (the tall-screen size, how far ahead hoops are laid)
    // is taken from the window as a run starts; a resize mid-run changes only the picture.
    SetOrthographicSize(orthoSize);
    // Half the view's height times the aspect is half its width, so GetUpperBound gives the world
    // x of the right edge as measured here.
    if (thisCamera) bound = thisCamera->orthographicSize * thisCamera->aspect();
}

float GameCamera::GetUpperBound() const { return transform().position().x + bound; }

void GameCamera::SetOrthographicSize(float size) {
    float r = float(engine::Screen::height()) / float(engine::Screen::width());
    constexpr float PORTRAIT = 16.0f / 9.0f;
    // Taller screens see more height, so the width never gets narrower than 16:9.
    float used = r > PORTRAIT ? size * std::sqrt(r / PORTRAIT) : size;
    // The size grows with the square root of the excess: a window 1.21 times as tall in shape as
    // 16:9 turns a size of 10 into 11.
    if (thisCamera) thisCamera->orthographicSize = used;
}

void GameCamera::Shake(float a, float f, float fade) {
    amplitude = a;
    frequency = f;
    fadeSpeed = fade;
}

void GameCamera::SetX(float x) { transform().localPosition.x = x; }

void GameCamera::OnLateUpdate() {
    FollowWindowShape();
    const float dt = engine::Time::deltaTime();
    App::State state = App::GetState();
    if (state == App::State::Playing) {
        float oldX = transform().localPosition.x;
        SetX(Bobble::i ? Bobble::i->GetPosition() + BALL_OFFSET : oldX);
        // A frame without elapsed time has no speed and would divide by zero.
        if (dt > 0) {
            float v = (transform().localPosition.x - oldX) / dt;
            if (velocityCount < lastVelocities.size()) {
                // Until the ring is full, samples are appended behind the oldest one; after that
                // each new sample overwrites the oldest and the start moves on by one.
                lastVelocities[(velocityStart + velocityCount++) % lastVelocities.size()] = v;
            } else {
                lastVelocities[velocityStart] = v;  // drop the oldest
                velocityStart = (velocityStart + 1) % lastVelocities.size();
            }
        }
    } else if (state == App::State::GameOver) {
        // The speed is lowered before the move and stops at zero, so the camera never rolls back;
        // starting at 3 units per second it comes to rest after 1.5 seconds.
        finalVelocity = std::max(0.0f, finalVelocity - DECELERATION * dt);
        SetX(transform().localPosition.x + finalVelocity * dt);
    }
    if (amplitude > 0.001f) {
        amplitude -= dt * fadeSpeed;
        // Snapping to exactly zero lets this last pass write the full viewport {0, 0, 1, 1}; later
        // frames skip the block and leave it so.
        if (amplitude < 0.001f) amplitude = 0;
        float t = engine::Time::time();
        // The viewport wanders by the amplitude, and is grown by it on every
        // side so the moving picture never uncovers an edge of the window.
        if (thisCamera)
            thisCamera->rect = {amplitude * std::cos(t * 1.52664f * frequency) - amplitude,
                                amplitude * std::sin(t * 1.79246f * frequency) - amplitude, 1 + 2 * amplitude,
                                1 + 2 * amplitude};
    }
}

void GameCamera::OnGameOver(GameOverType) {
    float sum = 0;
    for (size_t k = 0; k < velocityCount; ++k) sum += lastVelocities[(velocityStart + k) % lastVelocities.size()];
    // Averaging smooths out a single uneven frame, and a run that ended before any sample gives no
    // glide. The samples are then dropped so that play after a continue starts a fresh set.
    finalVelocity = velocityCount == 0 ? 0 : sum / float(velocityCount);
    velocityCount = velocityStart = 0;
}

void GameCamera::OnContinue() {
    // Jumping to the ball here keeps the distance glided since the game over out of the next speed
    // sample.
    if (Bobble::i) SetX(Bobble::i->GetPosition() + 3.5f);
}

void GameCamera::OnNewGame(Challenge* challenge) {
    SetX(0);
    MeasureView();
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
        // A run played mirrored inverts only the horizontal choice, so a horizontally mirrored
        // challenge then shows unmirrored.
        if (*Challenge::playingMirrored) h = !h;
        // The flip methods toggle, so only the differences from the current state are applied:
        // going from horizontal to both needs just the vertical flip.
        bool dh = h != flippedHorizontally, dv = v != flippedVertically;
        if (dh && dv) FlipBoth();
        else if (dh) FlipHorizontally();
        else if (dv) FlipVertically();
    }
    float h = challenge && challenge->narrow ? 9.0f : 14.5f;
    // Read after the flips, which may have set it to zero; subtracting it cancels the camera's own
    // height from the two offsets.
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

void GameCamera::FollowWindowShape() {
    // A mirrored picture fixes the projection; when the window changes shape it
    // is made again for the new shape, with the same flips.
    int w = engine::Screen::width(), h = engine::Screen::height();
    if (w == screenWidth && h == screenHeight) return;
    screenWidth = w;
    screenHeight = h;
    if (!thisCamera || !thisCamera->hasCustomProjection()) return;
    // The flags already hold the wanted state, so the signs are multiplied in directly; calling a
    // flip method here would toggle them.
    thisCamera->ResetProjectionMatrix();
    Multiply(flippedHorizontally ? -1 : 1, flippedVertically ? -1 : 1);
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
