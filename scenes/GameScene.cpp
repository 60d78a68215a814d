/*
 * Assembles the world of a run from objects and components, handing the scripts pointers to the
 * parts they will drive. BuildGameScene registers textures and creates the difficulty parameters
 * and skin unlocks first, then makes the ball, camera, background, finish line, hoop spawner and
 * interface in that order. Ground and ceiling are children of the camera, so they travel with it,
 * while the finish line is built far ahead with its trigger and banners switched off.
 */
#include "scenes/GameScene.h"

#include "challenges/FinishLine.h"
#include "engine/GameObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "run/BackgroundScroller.h"
#include "run/Bobble.h"
#include "run/GameCamera.h"
#include "run/HoopSpawner.h"
#include "run/Parameters.h"
#include "scenes/Art.h"
#include "scenes/BallLooks.h"
#include "scenes/Interface.h"
#include "scenes/RunLayout.h"
#include "scenes/ScrollingStrip.h"
#include "skins/SkinUnlocks.h"

using engine::GameObject;
using engine::SpriteRenderer;

namespace {

// A solid strip carried by the camera: its collider's inner face meets the
// view's edge; its picture scrolls with the world.
GameObject* Strip(GameObject& camera, const char* name, const char* picture, bool isGround) {
    GameObject* strip = GameObject::Create(name, &camera);
    // The centre at 14.5 less half the box height of 9 leaves the inner face 10 units from the
    // camera's middle, which is the orthographicSize set in BuildCamera. Change the height or the
    // view size and this offset must change too.
    strip->transform().localPosition = {0, isGround ? -14.5f : 14.5f, 0};
    auto& box = strip->AddComponent<engine::BoxCollider2D>();
    box.size = {layout::GROUND_WIDTH, layout::GROUND_HEIGHT};
    box.friction = 0.6f;
    box.bounciness = isGround ? 0.4f : 0.2f;
    if (isGround) strip->SetTag("Ground");
    auto& scroll = strip->AddComponent<ScrollingStrip>();
    const float tile = 4;
    scroll.tileWidth = tile;
    // Local height of the inner face: +4.5 on the ground, its top, and -4.5 on the ceiling, its
    // underside.
    float face = (isGround ? 1 : -1) * layout::GROUND_HEIGHT / 2;
    // All eight tiles start at x 0 and go to ScrollingStrip in creation order; side by side they
    // cover 8 * 4 = 32 units, while the collider spans 60.
    for (int k = 0; k < 8; ++k) {
        GameObject* t = GameObject::Create(std::string(name) + " Tile", strip);
        t->transform().localPosition = {0, face, -1};
        // The ground's grass sits on the face; the ceiling hangs a little into view.
        auto sprite = art::SpriteOf(picture, tile, isGround ? engine::Vec2{0.5f, 0.92f} : engine::Vec2{0.5f, 0.3f});
        t->AddComponent<SpriteRenderer>(sprite, layout::ORDER_GROUND);
        scroll.tiles.push_back(t);
    }
    return strip;
}

void BuildCamera() {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->transform().localPosition = {0, 0, -10};
    auto& camera = cameraObject->AddComponent<engine::Camera>();
    camera.orthographicSize = 10;
    camera.backgroundColor = {0.55f, 0.78f, 0.96f, 1};
    auto& game = cameraObject->AddComponent<GameCamera>();
    game.ground = Strip(*cameraObject, "Ground", "ground", true);
    game.ceiling = Strip(*cameraObject, "Ceiling", "ceiling", false);
}

void BuildBackground() {
    GameObject* o = GameObject::Create("Background");
    o->transform().localPosition = {0, 0, 10};
    auto& scroller = o->AddComponent<BackgroundScroller>();
    auto tile = [&](const char* name, const char* picture) {
        GameObject* t = GameObject::Create(name, o);
        return &t->AddComponent<SpriteRenderer>(art::SpriteOf(picture, layout::TILE), layout::ORDER_SKY);
    };
    // Each row is the same picture twice, 2 * 16 = 32 units when laid side by side. No position is
    // set here, so both copies start at the parent's origin.
    scroller.upperRow = {tile("Upper 0", "skyUpper"), tile("Upper 1", "skyUpper")};
    scroller.lowerRow = {tile("Lower 0", "skyLower"), tile("Lower 1", "skyLower")};
}

void BuildBall() {
    GameObject* ball = GameObject::Create("Bobble");
    ball->transform().localPosition = {-3.5f, 0, 0};
    auto& body = ball->AddComponent<engine::Rigidbody2D>();
    body.SetMass(1);
    body.SetLinearDrag(0);  // the ball keeps the scroll speed between flaps
    body.SetAngularDrag(0.6f);
    body.SetAllowSleep(false);  // a sleeping body would miss gravity changes
    auto& shape = ball->AddComponent<engine::CircleCollider2D>();
    shape.radius = layout::BALL_RADIUS;
    shape.bounciness = 0.45f;
    shape.friction = 0.3f;
    auto& bobble = ball->AddComponent<Bobble>();
    // Two AudioSources share the ball, so Bobble is handed each pointer; a lookup by type could
    // not tell them apart.
    bobble.pass = &ball->AddComponent<engine::AudioSource>("pass", 0.8f);
    bobble.bounce = &ball->AddComponent<engine::AudioSource>("bounce");
    BuildBallLooks(*ball);
}

void BuildFinishLine() {
    GameObject* o = GameObject::Create("FinishLine");
    o->transform().localPosition = {1000, 0, 1};
    auto& line = o->AddComponent<FinishLine>();
    GameObject* area = GameObject::Create("SuccessArea", o);
    area->SetTag("Success");
    auto& box = area->AddComponent<engine::BoxCollider2D>();
    // A trigger reports the ball without stopping it. At 80 units high it covers the view's 20
    // four times over, so the ball cannot pass above or below it.
    box.isTrigger = true;
    box.size = {1, layout::FINISH_AREA_HEIGHT};
    // Starts disabled like the banners below, so the line neither triggers nor shows until they
    // are switched on.
    box.SetEnabled(false);
    for (float y : {5.0f, -5.0f}) {
        GameObject* banner = GameObject::Create("Line", o);
        banner->transform().localPosition = {0, y, 0};
        auto& r = banner->AddComponent<SpriteRenderer>(art::SpriteOf("finishLine", 1.2f), layout::ORDER_RING_BACK);
        r.SetEnabled(false);
        line.lines.push_back(&r);
    }
    line.successSound = &o->AddComponent<engine::AudioSource>("success");
    // The celebration: bursts of confetti up the line, one after the other.
    const engine::Color colours[][2] = {{{1, 0.85f, 0.2f, 1}, {1, 0.45f, 0.1f, 1}},
                                        {{0.2f, 0.8f, 1, 1}, {0.35f, 0.45f, 1, 1}},
                                        {{1, 0.35f, 0.6f, 1}, {0.7f, 0.3f, 1, 1}},
                                        {{0.45f, 1, 0.4f, 1}, {1, 1, 1, 1}}};
    // Four emitters at heights -6, -2, 2 and 6, stored from bottom to top. The count must match
    // the rows of `colours`, which k indexes.
    for (int k = 0; k < 4; ++k) {
        GameObject* b = GameObject::Create("Confetti " + std::to_string(k + 1), o);
        b->transform().localPosition = {0, -6.0f + 4.0f * float(k), -0.5f};
        auto& burst = b->AddComponent<engine::ParticleSystem>(60);
        burst.playOnAwake = false;
        burst.looping = false;
        burst.duration = 0.5f;
        burst.rateOverTime = 0;
        // With the rate at 0, this single burst of 40 at time 0 is all an emitter gives per play,
        // inside its capacity of 60.
        burst.bursts = {{0, 40}};
        burst.shape = engine::EmissionShape::Circle(0.6f);
        burst.startLifetime = {0.8f, 1.5f};
        burst.startSpeed = {4, 9};
        burst.startSize = {0.25f, 0.5f};
        burst.startRotation = {0, 360};
        burst.startColor = engine::ColorRange(colours[k][0], colours[k][1]);
        burst.gravityModifier = 0.8f;
        burst.simulationSpace = engine::SimulationSpace::World;
        burst.textureName = "spark";
        burst.sortingOrder = layout::ORDER_EFFECTS;
        burst.SetSizeOverLifetime(1, 0.2f);
        line.particles.push_back(&burst);
    }
}

}  // namespace

void BuildGameScene(const SceneSettings& settings) {
    // Comes before the builders, which ask for pictures by name through art::SpriteOf.
    art::RegisterTextures();
    GameObject::Create("Parameters")->AddComponent<Parameters>().parameters = settings.difficulty;
    GameObject::Create("SkinUnlocks")->AddComponent<SkinUnlocks>();
    // The ball registers before the camera, so at a continue the view
    // centres on the ball's new place at once.
    BuildBall();
    BuildCamera();
    BuildBackground();
    BuildFinishLine();
    GameObject* spawner = GameObject::Create("HoopSpawner");
    spawner->transform().localPosition = {-6, 0, 0};
    spawner->AddComponent<HoopSpawner>();
    BuildInterface(settings.skins);
}
