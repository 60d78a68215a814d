#include "scenes/BallLooks.h"

#include <memory>

#include "effects/Negative.h"
#include "effects/Pixelization.h"
#include "engine/GameObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/render/NegativeFilter.h"
#include "engine/render/PixelateFilter.h"
#include "engine/render/SpriteRenderer.h"
#include "run/BobbleAnimation.h"
#include "run/Fever.h"
#include "scenes/Art.h"
#include "scenes/RunLayout.h"
#include "skins/SkinSprite.h"

using engine::Color;
using engine::GameObject;
using engine::ParticleSystem;
using engine::SpriteRenderer;
using engine::Vec2;

namespace {

// The ball picture's circle is 240 px across and spans the ball's collider;
// the wings are drawn at the same density.
constexpr float PIXELS_PER_UNIT = 240 / (2 * layout::BALL_RADIUS);
constexpr float BALL_PICTURE = 256;
constexpr float WING_WIDTH = 176, WING_HEIGHT = 160, WING_ROOT_Y = 118;
constexpr float WING_SCALE = 1.3f;  // a little larger than drawn, to read at phone size
constexpr float LEFT_WING_ROOT_X = 160, RIGHT_WING_ROOT_X = 16;
// Where the wings meet the ball, as a share of its radius.
constexpr float WING_JOINT_X = 0.78f * layout::BALL_RADIUS, WING_JOINT_Y = 0.32f * layout::BALL_RADIUS;

// Back to front around the ball: fever smoke, flame core, trails, wings, ball, sparks.
constexpr int ORDER_FEVER_SMOKE = layout::ORDER_BALL - 5;
constexpr int ORDER_FEVER_CORE = layout::ORDER_BALL - 4;
constexpr int ORDER_TRAIL = layout::ORDER_BALL - 3;
constexpr int ORDER_WINGS = layout::ORDER_BALL - 1;
constexpr int ORDER_FEVER_SPARKS = layout::ORDER_BALL + 2;

// The default skin's fire look: a dark body with a bright rim of flame.
constexpr int FIRE_MODE_BLACK_HIGHLIGHT = 0;

GameObject* Child(GameObject& parent, const char* name) { return GameObject::Create(name, &parent); }

std::shared_ptr<engine::Material> FireMaterial() {
    auto m = std::make_shared<engine::Material>("Fire");
    m->SetFloat("_FireRate", 0);
    m->SetColor("_FireColor", Color::Clear());
    m->SetInt("_FireMode", FIRE_MODE_BLACK_HIGHLIGHT);
    return m;
}

// The picture follows the selected skin, and a skin being tried.
void DressedBy(GameObject& o, Skin::SkinType type, int index) {
    auto& skin = o.AddComponent<SkinSprite>();
    skin.type = type;
    skin.imageIndex = index;
    skin.tryable = true;
    skin.isFire = true;  // the ball and its wings burn together
}

SpriteRenderer& Wing(GameObject& body, const char* name, const char* picture, float rootX, float side,
                     const std::shared_ptr<engine::Material>& fire) {
    GameObject* wing = Child(body, name);
    wing->transform().localPosition = {side * WING_JOINT_X, WING_JOINT_Y, 0};
    // The wing turns about its root, where it meets the ball.
    Vec2 pivot{rootX / WING_WIDTH, 1 - WING_ROOT_Y / WING_HEIGHT};
    float width = WING_SCALE * WING_WIDTH / PIXELS_PER_UNIT;
    auto& r = wing->AddComponent<SpriteRenderer>(art::SpriteOf(picture, width, pivot), ORDER_WINGS);
    r.material = fire;
    DressedBy(*wing, Skin::SkinType::Wing, side < 0 ? 0 : 1);
    return r;
}

// A looping trail or flame that starts only when asked.
ParticleSystem& Looping(GameObject& o, int capacity, const char* texture, int order) {
    auto& p = o.AddComponent<ParticleSystem>(capacity);
    p.looping = true;
    p.playOnAwake = false;
    p.duration = 1;
    p.textureName = texture;
    p.sortingOrder = order;
    // Particles stay where they were born, so they trail behind the moving ball.
    p.simulationSpace = engine::SimulationSpace::World;
    return p;
}

void BuildSmokeTrails(GameObject& ball, BobbleAnimation& animation) {
    GameObject* small = Child(ball, "SmallSmoke");
    auto& wisp = Looping(*small, 40, "smoke", ORDER_TRAIL);
    wisp.rateOverTime = 30;
    wisp.shape = engine::EmissionShape::Circle(0.25f);
    wisp.startLifetime = {0.35f, 0.55f};
    wisp.startSpeed = {0.1f, 0.4f};
    wisp.startSize = {0.25f, 0.4f};
    wisp.startColor = engine::ColorRange({1, 1, 1, 0.45f});
    wisp.SetSizeOverLifetime(0.8f, 1.6f);
    wisp.SetColorOverLifetime({1, 1, 1, 1}, {1, 1, 1, 0});
    animation.smallSmoke = &wisp;

    GameObject* medium = Child(ball, "MediumSmoke");
    auto& puffs = Looping(*medium, 70, "smoke", ORDER_TRAIL);
    puffs.rateOverTime = 55;
    puffs.shape = engine::EmissionShape::Circle(0.35f);
    puffs.startLifetime = {0.6f, 0.9f};
    puffs.startSpeed = {0.2f, 0.6f};
    puffs.startSize = {0.55f, 0.85f};
    puffs.startRotation = {0, 360};
    // Grey enough to read against the pale sky.
    puffs.startColor = engine::ColorRange({0.82f, 0.83f, 0.87f, 0.9f}, {0.64f, 0.66f, 0.72f, 0.9f});
    puffs.gravityModifier = -0.08f;  // warm smoke drifts up
    puffs.SetSizeOverLifetime(0.7f, 2.0f);
    puffs.SetColorOverLifetime({1, 1, 1, 1}, {1, 1, 1, 0});
    // Darker soot at the heart of the trail.
    GameObject* soot = Child(*medium, "Soot");
    auto& dark = Looping(*soot, 30, "smoke", ORDER_TRAIL);
    dark.rateOverTime = 18;
    dark.shape = engine::EmissionShape::Circle(0.2f);
    dark.startLifetime = {0.4f, 0.6f};
    dark.startSpeed = {0.1f, 0.3f};
    dark.startSize = {0.4f, 0.6f};
    dark.startColor = engine::ColorRange({0.5f, 0.5f, 0.56f, 0.4f});
    dark.SetSizeOverLifetime(0.8f, 1.5f);
    dark.SetColorOverLifetime({1, 1, 1, 1}, {1, 1, 1, 0});
    animation.mediumSmoke = &puffs;
}

// The fever flame: smoke on the object itself, sparks on its first child,
// the flame's core on its second (Fever finds them in that order).
void BuildFever(GameObject& ball) {
    GameObject* fever = Child(ball, "Fever");
    auto& smoke = Looping(*fever, 60, "smoke", ORDER_FEVER_SMOKE);
    smoke.rateOverTime = 24;
    smoke.shape = engine::EmissionShape::Circle(0.3f);
    smoke.startLifetime = {0.8f, 1.1f};
    smoke.startSpeed = {0.2f, 0.5f};
    smoke.startSize = {0.5f, 0.8f};
    smoke.startRotation = {0, 360};
    smoke.startColor = engine::ColorRange({0.28f, 0.22f, 0.2f, 0.32f});
    smoke.gravityModifier = -0.25f;
    smoke.SetSizeOverLifetime(0.8f, 2.4f);
    smoke.SetColorOverLifetime({1, 1, 1, 1}, {1, 1, 1, 0});

    GameObject* sparksObject = Child(*fever, "Sparks");
    auto& sparks = Looping(*sparksObject, 50, "spark", ORDER_FEVER_SPARKS);
    sparks.rateOverTime = 30;
    sparks.shape = engine::EmissionShape::Circle(0.45f);
    sparks.startLifetime = {0.3f, 0.6f};
    sparks.startSpeed = {1, 3};
    sparks.startSize = {0.12f, 0.28f};
    sparks.startColor = engine::ColorRange({1, 0.8f, 0.3f, 1});
    sparks.gravityModifier = -0.3f;
    sparks.material = std::make_shared<engine::Material>("Particle", engine::BlendMode::Additive);
    sparks.SetSizeOverLifetime(1, 0.2f);

    GameObject* coreObject = Child(*fever, "Core");
    auto& core = Looping(*coreObject, 80, "flame", ORDER_FEVER_CORE);
    // The flame clings to the ball: its tongues move with it and rise from it.
    core.simulationSpace = engine::SimulationSpace::Local;
    core.rateOverTime = 130;
    core.shape = engine::EmissionShape::Circle(0.38f);
    core.startLifetime = {0.28f, 0.45f};
    core.startSpeed = {0.2f, 0.6f};
    core.startSize = {0.85f, 1.2f};
    core.startColor = engine::ColorRange({1, 0.62f, 0.2f, 1});
    core.gravityModifier = -2.5f;  // flames lick upward
    core.SetSizeOverLifetime(1, 0.3f);
    // Flares up, burns, then reddens and clears as it dies.
    core.colorOverLifetime.Clear();
    core.colorOverLifetime.Add(0, {1, 1, 1, 0}).Add(0.15f, {1, 1, 1, 1}).Add(0.5f, {1, 0.85f, 0.8f, 0.75f})
        .Add(1, {0.8f, 0.3f, 0.3f, 0});

    fever->AddComponent<Fever>();
}

// The camera is built after the ball: its filters go on once the whole scene
// stands, before anything of it runs.
class ScreenFiltersMount : public engine::Component {
public:
    void OnCreate() override {
        if (GameObject* camera = GameObject::Find("Main Camera")) BuildScreenFilters(*camera);
    }
};

}  // namespace

void BuildBallLooks(GameObject& ball) {
    GameObject* body = Child(ball, "Body");
    auto fire = FireMaterial();
    auto& sprite = body->AddComponent<SpriteRenderer>(
        art::SpriteOf("ball", BALL_PICTURE / PIXELS_PER_UNIT), layout::ORDER_BALL);
    sprite.material = fire;
    DressedBy(*body, Skin::SkinType::Ball, 0);
    // The first sound is the flap; the animation finds it on its own object.
    body->AddComponent<engine::AudioSource>("flap", 0.6f);
    auto& crash = body->AddComponent<engine::AudioSource>("crash", 0.9f);
    auto& animation = body->AddComponent<BobbleAnimation>();
    animation.crash = &crash;
    animation.leftWingRenderer = &Wing(*body, "LeftWing", "wingLeft", LEFT_WING_ROOT_X, -1, fire);
    animation.rightWingRenderer = &Wing(*body, "RightWing", "wingRight", RIGHT_WING_ROOT_X, 1, fire);
    animation.leftWing = &animation.leftWingRenderer->gameObject();
    animation.rightWing = &animation.rightWingRenderer->gameObject();
    BuildSmokeTrails(ball, animation);
    BuildFever(ball);
    GameObject::Create("ScreenFilters")->AddComponent<ScreenFiltersMount>();
}

void BuildScreenFilters(GameObject& camera) {
    // Each switch finds its filter beside it and turns it off.
    camera.AddComponent<engine::PixelateFilter>();
    camera.AddComponent<Pixelization>();
    camera.AddComponent<engine::NegativeFilter>();
    camera.AddComponent<Negative>();
}
