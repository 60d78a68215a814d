#pragma once
// A still scene that shows off most of what the renderer does: the sky and
// ground tiles, the winged ball with its fire shared by ball and wings, three
// hoops of different kinds (plain, gilded on a rail, burning), a particle
// burst with smoke, and a text with colour mark-up on the interface canvas. Used by the render test
// that writes test-output/demo.png and by the render benchmark.
#include <map>
#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/art/ArtLibrary.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/render/TextureAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"

namespace demo {

struct DemoScene {
    engine::Camera* camera = nullptr;
    engine::SpriteRenderer* ball = nullptr;
    std::shared_ptr<engine::Material> fire;
    engine::ParticleSystem* sparks = nullptr;
    engine::Vec2 burstAt{2.6f, 1.2f};
    engine::Vec2 ballAt{-2.2f, 3.5f};
    engine::Vec2 burningHoopAt{2.4f, -5.2f};
    engine::UiText* banner = nullptr;
    static constexpr engine::Color BANNER_MARK{1, 0.82f, 0.2f, 1};  // the colour of "SWISH"
};

inline engine::SpriteRenderer& Place(const char* sprite, engine::Vec2 at, int order, engine::GameObject* parent = nullptr) {
    engine::GameObject* o = engine::GameObject::Create(sprite, parent);
    o->transform().localPosition = {at, 0};
    return o->AddComponent<engine::SpriteRenderer>(engine::Sprites::Get(sprite), order);
}

// Ring halves in front of and behind the ball, the net hanging below.
inline engine::GameObject* Hoop(engine::Vec2 at, engine::Color tint, std::shared_ptr<engine::Material> front = nullptr,
                                std::shared_ptr<engine::Material> back = nullptr) {
    engine::GameObject* hoop = engine::GameObject::Create("Hoop");
    hoop->transform().localPosition = {at, 0};
    auto& b = Place("hoopBack", {0, 0}, 1, hoop);
    auto& n = Place("net", {0, -1.5f}, 2, hoop);
    auto& f = Place("hoopFront", {0, 0}, 10, hoop);
    b.color = f.color = tint;
    b.material = std::move(back);
    f.material = std::move(front);
    (void)n;
    return hoop;
}

// Builds the scene in the current Runtime (its camera becomes the main one).
inline DemoScene BuildDemoScene() {
    using namespace engine;
    DemoScene scene;

    // Pictures: the project's art, packed into one atlas.
    std::map<std::string, Image> art = ArtLibrary::LoadAll(ArtLibrary::DefaultDirectory());
    const std::map<std::string, float> density = {
        {"skyUpper", 512 / 12.0f}, {"skyLower", 512 / 12.0f}, {"ground", 64},  {"hoopBack", 256 / 3.0f},
        {"hoopFront", 256 / 3.0f}, {"net", 256 / 3.0f},       {"rail", 64},    {"ball", 160},
        {"wingLeft", 160},         {"wingRight", 160},        {"spark", 128},  {"smoke", 96},
    };
    TextureAtlas atlas;
    for (auto& [name, ppu] : density) atlas.Add(name, art.at(name), ppu);
    atlas.Build("DemoWorld");

    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->transform().localPosition = {0, 0, -10};
    scene.camera = &cameraObject->AddComponent<Camera>();
    scene.camera->orthographicSize = 10;
    scene.camera->backgroundColor = {0.42f, 0.70f, 0.93f, 1};

    // Background: two rows of sky tiles, ground along the bottom.
    for (float x : {-6.0f, 6.0f}) {
        Place("skyUpper", {x, 6}, -100);
        Place("skyLower", {x, -6}, -100);
    }
    for (float x = -6; x <= 6; x += 4) Place("ground", {x, -9}, 50);

    // The ball and its wings share one fire material.
    scene.fire = std::make_shared<Material>("Fire");
    scene.fire->SetFloat("_FireRate", 0.7f);
    scene.fire->SetInt("_FireMode", 1);
    scene.fire->SetColor("_FireColor", {1, 0.42f, 0.05f, 1});
    GameObject* ballObject = GameObject::Create("Ball");
    ballObject->transform().localPosition = {scene.ballAt, 0};
    ballObject->transform().localEulerAngles = {0, 0, 18};
    scene.ball = &ballObject->AddComponent<SpriteRenderer>(Sprites::Get("ball"), 5);
    scene.ball->material = scene.fire;
    auto& left = Place("wingLeft", {-0.95f, 0.45f}, 4, ballObject);
    auto& right = Place("wingRight", {0.95f, 0.45f}, 4, ballObject);
    left.transform().localEulerAngles = {0, 0, -12};
    right.transform().localEulerAngles = {0, 0, 12};
    left.material = right.material = scene.fire;

    // Three hoops: plain, moving on a rail, burning away.
    Hoop({2.6f, 1.2f}, Color::White());
    for (float y = -7.5f; y <= -1.5f; y += 0.5f) Place("rail", {-2.0f, y}, 0);
    Hoop({-2.0f, -3.0f}, Color::White());
    auto burnFront = std::make_shared<Material>("Dissolve");
    auto burnBack = std::make_shared<Material>("Dissolve");
    burnFront->SetFloat("_DissolveRate", 0.45f);
    burnBack->SetFloat("_DissolveRate", 0.45f);
    Hoop(scene.burningHoopAt, Color::White(), burnFront, burnBack);

    // A burst of sparks and a few smoke puffs at the plain hoop.
    GameObject* burst = GameObject::Create("Burst");
    burst->transform().localPosition = {scene.burstAt, 0};
    scene.sparks = &burst->AddComponent<ParticleSystem>(120);
    ParticleSystem& sparks = *scene.sparks;
    sparks.looping = false;
    sparks.rateOverTime = 0;
    sparks.bursts = {{0, 90}};
    sparks.shape = EmissionShape::Circle(0.4f);
    sparks.startSpeed = {2, 7};
    sparks.startLifetime = {0.8f, 1.4f};
    sparks.startSize = {0.25f, 0.6f};
    sparks.startColor = {Color{1, 0.85f, 0.3f, 1}, Color{1, 0.45f, 0.1f, 1}};
    sparks.gravityModifier = 0.3f;
    sparks.SetSizeOverLifetime(1, 0.3f);
    sparks.sprite = Sprites::Get("spark");
    sparks.material = std::make_shared<Material>("Particle", BlendMode::Additive);
    sparks.sortingOrder = 20;
    GameObject* smokeObject = GameObject::Create("Smoke", burst);
    auto& smoke = smokeObject->AddComponent<ParticleSystem>(20);
    smoke.looping = false;
    smoke.rateOverTime = 0;
    smoke.bursts = {{0, 12}};
    smoke.shape = EmissionShape::Circle(0.6f);
    smoke.startSpeed = {0.3f, 1.2f};
    smoke.startLifetime = {1.5f, 2};
    smoke.startSize = {1, 1.8f};
    smoke.startColor = Color{1, 1, 1, 0.7f};
    smoke.sprite = Sprites::Get("smoke");
    smoke.sortingOrder = 15;

    // The interface: a score line with colour mark-up near the top.
    GameObject* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<Canvas>();
    canvasObject->AddComponent<UiRect>();
    GameObject* label = GameObject::Create("Banner", canvasObject);
    auto& rect = label->AddComponent<UiRect>();
    rect.SetAnchors({0, 1}, {1, 1});
    rect.pivot = {0.5f, 1};
    rect.anchoredPosition = {0, -80};
    rect.sizeDelta = {0, 200};
    scene.banner = &label->AddComponent<UiText>();
    scene.banner->text = "<color=#ffd133>SWISH</color> x3";
    scene.banner->fontSize = 150;
    scene.banner->fontStyle = FontStyle::Bold;
    scene.banner->alignment = TextAlignment::MiddleCenter;
    return scene;
}

}  // namespace demo
