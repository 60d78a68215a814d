/*
 * Moves the ball and turns its physics contacts into bus events. Each physics step first notes
 * position and velocity, and the contact callbacks use them to judge from which side an area was
 * entered and how hard a hit was. A touched hoop is remembered until the next pass, new game or
 * continue, and that memory decides whether a pass is a swish. Events from the bus in turn hold
 * the body static (new game, pause, continue) or release it (start, unpause).
 */
#include "run/Bobble.h"

#include <cmath>

#include "core/Challenge.h"
#include "run/RunRules.h"
#include "core/App.h"
#include "core/Device.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "run/BobbleAnimation.h"
#include "run/HoopSpawner.h"
#include "run/Parameters.h"
#include "run/Stats.h"

using engine::Collider2D;
using engine::GameObject;

namespace {
float Sign(float v) { return v >= 0 ? 1.0f : -1.0f; }
// The rules of the current run choose the kind of failure; without rules it is a plain Fail.
GameOverType FailureType() { return RunRules::Current() ? RunRules::Current()->GetGameOverType() : GameOverType::Fail; }
}  // namespace

void Bobble::OnCreate() {
    Neuron::OnCreate();
    body = gameObject().GetComponent<engine::Rigidbody2D>();
    Freeze();
}

float Bobble::GetPosition() const { return transform().position().x; }

float Bobble::ScrollSpeed() const {
    return currentChallenge ? currentChallenge->scrollSpeed : Parameters::SampleParameter("Scroll Speed");
}

// Does nothing unless the ball is controlled and its body dynamic, so callers must release the
// body first.
void Bobble::Flap() {
    if (!controlled || !body || !body->isDynamic()) return;
    float s, f;
    if (!currentChallenge) {
        s = Parameters::SampleParameter("Scroll Speed");
        f = Parameters::SampleParameter("Flap Force");
    } else {
        s = currentChallenge->scrollSpeed;
        f = currentChallenge->flapForce;
        // Below the middle line the flap is mirrored: a force of 10 becomes -10 when y is
        // negative.
        if (currentChallenge->flapCentered && transform().position().y < 0) f = -f;
    }
    body->SetVelocity({s, f});
    // Forgetting the last collider lets the next touch of the same one sound and count again.
    lastCollided = nullptr;
    if (BobbleAnimation::i) BobbleAnimation::i->Flap();
}

void Bobble::OnUpdate() {
    if (!workEnabled) return;
    float y = transform().position().y;
    // Gravity changes sign as the ball crosses y = 0. With a challenge gravity of -30 the world
    // gets -30 above the line and +30 below it, so both halves pull towards the middle. The sign
    // test writes to the world only when the direction is wrong.
    if (currentChallenge && currentChallenge->gravityCentered) {
        auto& world = engine::PhysicsWorld::Current();
        float g = currentChallenge->gravity;
        float G = world.GetGravity().y;
        if (y >= 0 && Sign(g) != Sign(G)) world.SetGravity({0, g});
        else if (y < 0 && Sign(g) == Sign(G)) world.SetGravity({0, -g});
    }
    // Out of play the ball keeps itself in the air by flapping when it falls below -1. After a
    // failure Flap refuses, because control is gone, and the ball drops; after a success it flies
    // on.
    App::State state = App::GetState();
    if ((state == App::State::GameOver || state == App::State::Menu) && y < -1 && body && body->velocity().y < 0)
        Flap();
}

void Bobble::OnPhysicsStep() {
    positionBeforeStep = transform().position();
    if (workEnabled && body && body->isDynamic()) lastVelocity = body->velocity();
}

void Bobble::OnCollisionEnter(const engine::Collision2D& collision) {
    GameObject* other = collision.otherGameObject;
    Collider2D* otherCollider = collision.otherCollider;
    if (!other) return;
    const std::string& tag = other->tag();
    if (App::GetState() != App::State::Playing) {
        if (tag == "Ground" && BobbleAnimation::i) BobbleAnimation::i->Smash();
        // The ground hit that ends a run has already made this 1, so two more contacts vibrate and
        // the count rests at 3.
        if (bouncesOnGround <= 2) {
            Device::Vibrate(Vibration::Micro, false);
            ++bouncesOnGround;
        }
        PlayBounce(&collision);
        return;
    }
    if (tag == "Ground") {
        if (BobbleAnimation::i) BobbleAnimation::i->Smash();
        Device::Vibrate(Vibration::Micro, false);
        ++bouncesOnGround;
        Neuron::GameOver(FailureType());
        return;
    }
    if (tag == "Hoop") {
        if (!body || !body->isDynamic()) return;
        GameObject* hoopRoot = &other->root();
        float now = engine::Time::time();
        // A touch counts as a new bounce only on another collider than the last and more than 0.2
        // seconds after the last counted one, so one contact rolling along the rim is not counted
        // many times.
        if (otherCollider != lastCollided && now - lastTimeCollided > 0.2f) {
            PlayBounce(&collision);
            lastCollided = otherCollider;
            lastTimeCollided = now;
            // Tested before lastHoopCollided is updated below, so the first touch of a hoop is not
            // counted twice: it sets the count to 1, and the next bounce makes it 2 and is
            // reported.
            if (hoopRoot == lastHoopCollided) {
                ++bouncesOnSameHoop;
                if (onHoopBounces) onHoopBounces(bouncesOnSameHoop);
            }
        }
        if (hoopRoot != lastHoopCollided) {
            lastHoopCollided = hoopRoot;
            bouncesOnSameHoop = 1;
            if (BobbleAnimation::i) BobbleAnimation::i->StopFire();
            Device::Vibrate(Vibration::Micro, false);
            if (currentChallenge && RunRules::Current()) RunRules::Current()->NextIsNotSwish();
        }
        return;
    }
    if (otherCollider != lastCollided) {
        PlayBounce(&collision);
        lastCollided = otherCollider;
    }
}

void Bobble::PlayBounce(const engine::Collision2D* collision) {
    if (App::GetState() == App::State::Menu) return;
    float now = engine::Time::time();
    // Contacts within 0.1 seconds of the last accepted one make no sound.
    if (now - lastBounceTime < 0.1f) return;
    lastBounceTime = now;
    try {
        if (!collision || !body || !body->isDynamic() || collision->pointCount == 0) return;
        // Only the speed along the contact normal matters, taken from before the step because the
        // collision may already have changed the body's own. A speed of 1.5 or less is silent,
        // 11.5 gives half volume and 21.5 or more gives full volume.
        float d = collision->normal.Dot(lastVelocity);
        lastBounceVolume = engine::Clamp01((std::fabs(d) - 1.5f) * 0.05f);
        ++bounceSounds;
        if (bounce) {
            bounce->SetVolume(lastBounceVolume);
            bounce->Stop();
            bounce->Play();
        }
    } catch (const std::exception& e) {
        engine::Log::Warning(e.what());
    }
}

// Measured along the area's own up direction, so a tilted hoop is judged in its own frame. A point
// exactly level with the area is not below it.
bool Bobble::IsBelow(const GameObject& area, engine::Vec3 b) const {
    engine::Vec3 p = area.transform().position();
    engine::Vec2 u = area.transform().up();
    return (b - p).xy().Dot(u) < 0;
}

void Bobble::OnTriggerEnter(Collider2D& other) {
    if (App::GetState() != App::State::Playing) return;
    const std::string& tag = other.gameObject().tag();
    // Entering a hoop from underneath ends the run.
    if (tag == "Point" && IsBelow(other.gameObject(), positionBeforeStep)) {
        Neuron::GameOver(FailureType());
        return;
    }
    if (tag == "Fail") {
        Neuron::GameOver(FailureType());
        return;
    }
    if (tag == "Success" && controlled) {
        if (currentChallenge) currentChallenge->Complete();
        Neuron::GameOver(GameOverType::Success);
    }
}

void Bobble::OnTriggerExit(Collider2D& other) {
    if (App::GetState() != App::State::Playing) return;
    // A hoop is passed when the ball leaves its area on the lower side; leaving through the top
    // counts for nothing.
    if (other.gameObject().tag() != "Point" || !IsBelow(other.gameObject(), transform().position())) return;
    // An untouched hoop is a swish and sends the multiplicator plus one, so 3 becomes 4, or 2 when
    // there is no Stats. A touched hoop sends 1.
    if (&other.gameObject().root() != lastHoopCollided)
        Neuron::PassHoop(Stats::i ? Stats::i->GetMultiplicator() + 1 : 2);
    else
        Neuron::PassHoop(1);
}

void Bobble::Freeze() {
    if (body) body->SetBodyType(engine::BodyType::Static);
    SetWork(false);
}

void Bobble::OnNewGame(Challenge* challenge) {
    // A freeze still waiting from the return to the menu would otherwise stop the ball in the
    // middle of the new run.
    CancelDelayed(pendingFreeze);
    pendingFreeze = 0;
    SetWork(false);
    lastHoopCollided = nullptr;
    lastCollided = nullptr;
    if (body) body->SetBodyType(engine::BodyType::Static);
    transform().SetPosition({-3.5f, 0, 0});
    currentChallenge = challenge;
    bouncesOnGround = 0;
}

void Bobble::OnStartGame() {
    if (body) body->SetBodyType(engine::BodyType::Dynamic);
    controlled = true;
    SetWork(true);
}

void Bobble::OnPause() { Freeze(); }

void Bobble::OnUnpause() {
    if (body) body->SetBodyType(engine::BodyType::Dynamic);
    SetWork(true);
    // The flap gives the ball a fresh velocity. It must follow the switch to a dynamic body, or
    // Flap would return at once.
    Flap();
}

void Bobble::OnGameOver(GameOverType type) {
    // Control survives a success, which lets OnUpdate go on flapping.
    if (type != GameOverType::Success) controlled = false;
}

void Bobble::OnBackToMenu() {
    pendingFreeze = Delay(1.0f, [this] { OnPause(); });
}

void Bobble::OnPassHoop(int32_t) {
    lastHoopCollided = nullptr;
    lastCollided = nullptr;
    if (pass) pass->Play();
    if (body && body->isDynamic()) {
        engine::Vec2 v = body->velocity();
        // Bounces on the rim may have changed the horizontal speed, so it is reset here; the
        // vertical speed is kept.
        body->SetVelocity({ScrollSpeed(), v.y});
    }
}

void Bobble::OnContinue() {
    SetWork(false);
    lastHoopCollided = nullptr;
    lastCollided = nullptr;
    if (body) body->SetBodyType(engine::BodyType::Static);
    float x;
    // The ball is put 9 units before the current hoop, or before the finish if there is no hoop.
    // With neither, the 9 added here cancels the 9 taken off below and x stays as it was.
    if (HoopSpawner::i && HoopSpawner::i->GetCurrentHoop()) x = HoopSpawner::i->GetCurrentHoop()->GetX();
    else x = RunRules::Current() ? RunRules::Current()->FinishTransform().position().x : GetPosition() + 9;
    transform().SetPosition({x - 9, 0, 0});
}
