/*
 * Animates the ball's wings and fire from a few stored values. A flap or a started fire jumps to
 * its extreme at once, and OnUpdate then eases the wings back to rest and the fire rate to its
 * target. A smash detaches the wings and OnUpdate moves them as free bodies until a new game or a
 * continue puts them back. Swish counts arrive with each passed hoop and pick smoke or fire.
 */
#include "run/BobbleAnimation.h"

#include <cmath>

#include "core/Challenge.h"
#include "effects/BigExplosion.h"
#include "effects/ParticleShot.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/audio/AudioSource.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "run/Fever.h"
#include "run/GameCamera.h"
#include "run/Parameters.h"

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {
// Far out of view, where the first bursts burn out unseen.
constexpr Vec3 PARKING{0, 1000, 0};

template <class Shot>
void Park() {
    Shot::Get().transform().SetPosition(PARKING);
}

// A broken-off wing flies up when the ball smashes low, down when it smashes high.
float ThrowSpeed(float y, float u) { return y < 0 ? 16 + 8 * u : -5 - 8 * u; }
}  // namespace

void BobbleAnimation::OnCreate() {
    Neuron::OnCreate();
    spriteRenderer = gameObject().GetComponent<engine::SpriteRenderer>();
    source = gameObject().GetComponent<engine::AudioSource>();
    // The places set up in the scene are noted before any smash, since RestartPositions returns
    // the wings to them.
    if (leftWing) startLeftWingPosition = leftWing->transform().localPosition;
    if (rightWing) startRightWingPosition = rightWing->transform().localPosition;
    // The first real bursts then find a ready instance in each pool.
    Park<SmokePuff>();
    Park<Explosion>();
    Park<BigExplosion>();
}

void BobbleAnimation::Flap() {
    // The angle is set, not added, so a flap before the wings have settled simply starts the beat
    // again.
    for (GameObject* wing : {leftWing, rightWing})
        if (wing) wing->transform().localEulerAngles = {0, 0, FLAP_ANGLE};
    if (source) source->Play();
}

void BobbleAnimation::OnUpdate() {
    const float dt = engine::Time::deltaTime();
    float d = targetFireRate - fireRate;
    // Each frame closes a part of the gap: at 60 frames per second that is 5/60, so a fading rate
    // goes from 1 to about 0.92, then 0.84. Within the tolerance the rate is left alone and the
    // materials are no longer written.
    if (std::fabs(d) > FIRE_TOLERANCE) {
        fireRate += d * dt * SETTLE_SPEED;
        SetFireRate(fireRate);
    }
    if (!smashed) {
        SettleWing(leftWing, dt * SETTLE_SPEED);
        SettleWing(rightWing, dt * SETTLE_SPEED);
    } else {
        Tumble(leftWing, leftWingEndVelocity, WING_SPIN, dt);
        // The right wing spins the other way from the left.
        Tumble(rightWing, rightWingEndVelocity, -WING_SPIN, dt);
    }
}

void BobbleAnimation::SettleWing(GameObject* wing, float t) {
    if (!wing) return;
    auto& angles = wing->transform().localEulerAngles;
    // The angle shrinks by the fraction t each frame, so at 60 frames per second 150 degrees first
    // becomes 137.5.
    angles = engine::Lerp(angles, Vec3{0, 0, 0}, t);
}

void BobbleAnimation::Tumble(GameObject* wing, Vec2& velocity, float spin, float dt) {
    if (!wing) return;
    // The velocity is a reference to the wing's stored one, so the fall builds up from frame to
    // frame. The gravity is the table's sample, not that of a challenge.
    velocity.y += Parameters::SampleParameter("Gravity") * dt;
    auto& t = wing->transform();
    t.SetPosition(t.position() + Vec3{velocity.x, velocity.y, 0} * dt);
    t.SetRotationZ(t.rotationZ() + spin * dt);
}

void BobbleAnimation::Smash() {
    // The ball reports every ground hit, also after the run has ended; only the first one breaks
    // the wings off.
    if (smashed) return;
    smashed = true;
    if (crash) crash->Play();
    // Without a parent the wings stop following the ball, and Tumble can move them in world
    // coordinates.
    for (GameObject* wing : {leftWing, rightWing})
        if (wing) wing->SetParent(nullptr, true);
    float s = Parameters::SampleParameter("Scroll Speed");
    float y = transform().position().y;
    float u1 = engine::Random::Value();
    float u2 = engine::Random::Value();
    // The left wing is slower than the scroll speed and the right one faster, so they drift apart.
    // With s = 5 and draws of 0.5 they get 3 and 7; their vertical speed is then 20 for a smash
    // below the middle and -9 above it.
    leftWingEndVelocity = {s - 1 - 2 * u1, ThrowSpeed(y, u2)};
    float u3 = engine::Random::Value();
    float u4 = engine::Random::Value();
    rightWingEndVelocity = {s + 1 + 2 * u3, ThrowSpeed(y, u4)};
}

void BobbleAnimation::RestartPositions() {
    transform().SetRotationZ(0);
    auto reattach = [this](GameObject* wing, Vec3 at) {
        if (!wing) return;
        // The parent comes first, because the position and angles set next are relative to it.
        wing->SetParent(&gameObject());
        wing->transform().localPosition = at;
        wing->transform().localEulerAngles = {0, 0, 0};
    };
    reattach(leftWing, startLeftWingPosition);
    reattach(rightWing, startRightWingPosition);
}

void BobbleAnimation::OnNewGame(Challenge* challenge) {
    currentChallenge = challenge;
    RestartPositions();
    // Lets OnUpdate settle the wings again and the next Smash take effect.
    smashed = false;
    // An invisible challenge hides only the ball itself: wings, smoke and fire still show.
    if (spriteRenderer) spriteRenderer->SetEnabled(!(challenge && challenge->invisible));
}

// The same challenge is passed again, so an invisible ball stays invisible after a continue.
void BobbleAnimation::OnContinue() { OnNewGame(currentChallenge); }

void BobbleAnimation::OnPassHoop(int32_t swish) { SetOnFire(swish); }

void BobbleAnimation::OnGameOver(GameOverType type) {
    // The fire outlives a completed challenge until the menu comes back.
    if (type != GameOverType::Success) StopFire();
}

void BobbleAnimation::OnBackToMenu() { StopFire(); }

void BobbleAnimation::SetOnFire(int32_t swish) {
    // A count of 1, a pass after touching the hoop, changes nothing here. A count of 2 brings the
    // medium smoke, and 3 or more replaces it with fire.
    if (swish == 2) {
        if (smallSmoke) smallSmoke->Stop(true);
        if (mediumSmoke) mediumSmoke->Play(true);
    } else if (swish > 2) {
        if (mediumSmoke) mediumSmoke->Stop(true);
        StartFire();
    }
}

void BobbleAnimation::StartFire() {
    // Both values jump to 1, so OnUpdate sees no gap and writes nothing; the materials must be set
    // directly below.
    targetFireRate = fireRate = 1;
    engine::Color c = Fever::i ? Fever::i->GetColor() : engine::Color::Clear();
    SetFireRate(1);
    // Alpha is forced to 1 whatever the fever colour carries.
    SetFireColor({c.r, c.g, c.b, 1});
    if (Fever::i) Fever::i->Play();
    if (GameCamera::i) GameCamera::i->Shake(0.01f, 40, 0.02f);
}

void BobbleAnimation::StopFire() {
    // Only the target drops, so the fire on the sprites fades out over the next frames, while
    // flame and smoke are told to stop at once.
    targetFireRate = 0;
    if (Fever::i) Fever::i->Stop();
    if (smallSmoke) smallSmoke->Stop(true);
    if (mediumSmoke) mediumSmoke->Stop(true);
}

void BobbleAnimation::SetFireRate(float rate) {
    for (engine::SpriteRenderer* r : {spriteRenderer, leftWingRenderer, rightWingRenderer})
        if (r && r->material) r->material->SetFloat("_FireRate", rate);
}

void BobbleAnimation::SetFireColor(engine::Color color) {
    for (engine::SpriteRenderer* r : {spriteRenderer, leftWingRenderer, rightWingRenderer})
        if (r && r->material) r->material->SetColor("_FireColor", color);
}
