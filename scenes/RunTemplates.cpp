/*
 * Registers the run's spawnable objects by name: four hoops and three short effects, each as a
 * callback that fills in the root object it is given. A hoop callback adds the hoop component
 * first, because BuildHoop and BuildMovingHoop create the parts and store pointers to them in it.
 * BuildMovingHoop adds a slider and rail, then calls BuildHoop with the slider as the ring's
 * parent. Hoops come out with their colliders off; effects are set to play on their own through
 * Burst.
 */
#include "scenes/RunTemplates.h"

#include <memory>

#include "effects/BigExplosion.h"
#include "effects/ParticleShot.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/anim/ObjectAnimation.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "run/LateralHoop.h"
#include "run/StaticHoop.h"
#include "run/VerticalHoop.h"
#include "run/WTFHoop.h"
#include "scenes/Art.h"
#include "scenes/RunLayout.h"
#include "skins/SkinSprite.h"

using engine::Color;
using engine::GameObject;
using engine::ParticleSystem;
using engine::SpriteRenderer;

namespace {

// The pictures' ring spans 228 of their 256 pixels.
float HoopArtWidth(const RingGeometry& ring) { return 2 * ring.rimHalfSpan * 256.0f / 228.0f; }

GameObject* Child(GameObject& parent, const char* name, engine::Vec3 at = {}) {
    GameObject* o = GameObject::Create(name, &parent);
    o->transform().localPosition = at;
    return o;
}

// The ring, net, rims, pass area, miss area and sparks, wired into `hoop`.
// The net's scale is the hoop's width; the ring's parts hang below it with
// their height scale undone, so they widen with the net but keep their height.
template <class T>
void BuildHoop(GameObject& root, Hoop<T>& hoop, GameObject& ringParent) {
    const RingGeometry& ring = HoopKind::Of(T::KIND).ring;
    // Scales the whole picture so that the drawn ring matches the rims: a half span of 1.14 gives
    // 2.28 * 256 / 228 = 2.56 units of picture, of which the ring takes 2.28.
    const float artWidth = HoopArtWidth(ring);
    hoop.hoop = Child(ringParent, "Hoop");
    hoop.net = Child(*hoop.hoop, "Net");
    hoop.net->transform().localScale = {1, 0.5f, 0.5f};
    GameObject* net = hoop.net;
    auto part = [net](const char* name, engine::Vec3 at = engine::Vec3{}) -> GameObject* {
        GameObject* o = Child(*net, name, at);
        // In height and depth 0.5 * 2 gives 1 again, while the width comes from the net alone.
        // Offsets in `at` are still scaled by the net, so the rims move apart as it widens, and a
        // y offset would count half.
        o->transform().localScale = {1, 2, 2};
        return o;
    };
    // The three pictures share one ring: its centre sits 40 px below their tops.
    auto& back = static_cast<GameObject*>(part("Back"))->AddComponent<SpriteRenderer>(
        art::SpriteOf("hoopBack", artWidth, {0.5f, 1 - 40.0f / 80.0f}), layout::ORDER_RING_BACK);
    auto& front = static_cast<GameObject*>(part("Front"))->AddComponent<SpriteRenderer>(
        art::SpriteOf("hoopFront", artWidth, {0.5f, 1 - 40.0f / 80.0f}), layout::ORDER_RING_FRONT);
    for (SpriteRenderer* half : {&back, &front}) {
        // One material per half, so changing the dissolve rate on one leaves the other half and
        // other hoops alone.
        half->material = std::make_shared<engine::Material>("Dissolve");
        half->material->SetFloat("_DissolveRate", 0);
    }
    engine::Sprite netSprite = art::SpriteOf("net", artWidth, {0.5f, 1.0f});
    // The pivot follows the net picture's real height: at 160 px it is 1 - 40 / 160 = 0.75. The
    // floor of 1 keeps an empty rect from dividing by zero.
    netSprite.pivot.y = 1 - 40.0f / float(std::max(netSprite.rect.h, 1));
    hoop.netPicture =
        &static_cast<GameObject*>(part("NetPicture"))->AddComponent<SpriteRenderer>(netSprite, layout::ORDER_NET);
    hoop.front = &front;
    hoop.back = &back;
    // Back, front and net follow the selected hoop skin, and one being tried.
    int index = 0;
    // The order sets each picture's imageIndex: back 0, front 1, net 2. Reordering the list would
    // mix up the skin's pictures.
    for (SpriteRenderer* picture : {&back, &front, hoop.netPicture}) {
        auto& skin = picture->gameObject().AddComponent<SkinSprite>();
        skin.type = Skin::SkinType::Hoop;
        skin.imageIndex = index++;
        skin.tryable = true;
    }

    for (int k = 0; k < 2; ++k) {
        float side = k == 0 ? -1.0f : 1.0f;
        GameObject* rim = part(k == 0 ? "RimLeft" : "RimRight", {side * ring.rimHalfSpan, 0, 0});
        hoop.rims[k] = rim;
        rim->SetTag("Hoop");
        auto& c = rim->AddComponent<engine::CircleCollider2D>();
        c.radius = ring.rimRadius;
        c.bounciness = 0.35f;
        c.friction = 0.2f;
        hoop.colliders.push_back(&c);
    }
    GameObject* point = part("PassArea");
    hoop.passArea = point;
    point->SetTag("Point");
    auto& pass = point->AddComponent<engine::BoxCollider2D>();
    pass.isTrigger = true;
    pass.size = {ring.OpeningWidth(), ring.passAreaHeight};
    hoop.colliders.push_back(&pass);

    // Hung on the root rather than on `ringParent`, so on a moving hoop it stays put while the
    // slider carries the ring.
    hoop.trigger = Child(root, "MissArea", {4, 0, 0});
    hoop.trigger->SetTag("Fail");
    GameObject* missObject = hoop.trigger;
    auto& miss = missObject->AddComponent<engine::BoxCollider2D>();
    miss.isTrigger = true;
    miss.size = {ring.missAreaWidth, ring.missAreaHeight};
    hoop.colliders.push_back(&miss);

    GameObject* sparksObject = Child(*hoop.hoop, "Sparks");
    auto& sparks = sparksObject->AddComponent<ParticleSystem>(40);
    sparks.playOnAwake = false;
    sparks.looping = false;
    sparks.duration = 0.5f;
    sparks.rateOverTime = 0;
    sparks.bursts = {{0, 24}};
    sparks.shape = engine::EmissionShape::Circle(ring.rimHalfSpan);
    sparks.startLifetime = {0.35f, 0.7f};
    sparks.startSpeed = {2, 6};
    sparks.startSize = {0.15f, 0.35f};
    sparks.startColor = engine::ColorRange({1, 0.95f, 0.6f, 1}, {1, 0.6f, 0.2f, 1});
    sparks.textureName = "spark";
    sparks.sortingOrder = layout::ORDER_EFFECTS;
    sparks.SetSizeOverLifetime(1, 0);
    hoop.swishParticles = &sparks;
    // Must come after the last push_back: rims, pass area and miss area all start disabled, so the
    // ball meets none of them until they are enabled.
    for (auto* c : hoop.colliders) c->SetEnabled(false);
}

template <class T>
void BuildMovingHoop(GameObject& root, MovingHoop<T>& hoop) {
    const float railAngle = HoopKind::Of(T::KIND).RailAngle();
    hoop.slider = Child(root, "Slider");
    GameObject* slider = hoop.slider;
    GameObject* rail = Child(*slider, "Rail");
    // Only the rail is tilted; the slider keeps its rotation, so the ring stays upright.
    rail->transform().localEulerAngles.z = railAngle;
    // The rail picture is one unit long at scale 1; its y scale is the rail's length.
    engine::Sprite railSprite = art::SpriteOf("rail", 1);
    // Pixels per unit equal to the picture's height make it one unit tall whatever its size, so
    // the y scale of 5 below means 5 units.
    railSprite.pixelsPerUnit = float(railSprite.rect.h);
    hoop.line = &rail->AddComponent<SpriteRenderer>(railSprite, layout::ORDER_RAIL);
    rail->transform().localScale = {1, 5, 1};
    hoop.line->color.a = 0.5f;
    BuildHoop(root, hoop, *hoop.slider);
}

ParticleSystem& Burst(GameObject& o, int count, const char* texture, Color color, float size, float speed,
                      float lifetime) {
    auto& p = o.AddComponent<ParticleSystem>(count + 8);
    p.looping = false;
    p.playOnAwake = true;
    p.duration = 0.2f;
    p.rateOverTime = 0;
    p.bursts = {{0, count}};
    p.shape = engine::EmissionShape::Circle(0.3f);
    // Each range runs from a fraction of the given maximum: a lifetime of 0.9 gives 0.54 to 0.9,
    // and a speed of 1.5 gives 0.6 to 1.5.
    p.startLifetime = {lifetime * 0.6f, lifetime};
    p.startSpeed = {speed * 0.4f, speed};
    p.startSize = {size * 0.6f, size};
    p.startColor = engine::ColorRange(color);
    p.textureName = texture;
    p.sortingOrder = layout::ORDER_EFFECTS;
    p.simulationSpace = engine::SimulationSpace::World;
    p.SetSizeOverLifetime(0.6f, 1.4f);
    p.SetColorOverLifetime({1, 1, 1, 1}, {1, 1, 1, 0});
    return p;
}

}  // namespace

void RegisterRunTemplates(engine::Runtime& runtime) {
    runtime.RegisterTemplate("StaticHoop", [](GameObject& root) {
        auto& h = root.AddComponent<StaticHoop>();
        BuildHoop(root, h, root);
    });
    runtime.RegisterTemplate("VerticalHoop", [](GameObject& root) {
        auto& h = root.AddComponent<VerticalHoop>();
        BuildMovingHoop(root, h);
    });
    runtime.RegisterTemplate("LateralHoop", [](GameObject& root) {
        auto& h = root.AddComponent<LateralHoop>();
        BuildMovingHoop(root, h);
    });
    runtime.RegisterTemplate("WTFHoop", [](GameObject& root) {
        auto& h = root.AddComponent<WTFHoop>();
        BuildHoop(root, h, root);
        // A slow wobble and breathing of the whole ring.
        GameObject* ring = h.hoop;
        // The clip moves the ring's own object, so it leaves alone the net's separate width scale
        // and the miss area on the root.
        auto& anim = ring->AddComponent<engine::ObjectAnimation>();
        engine::AnimationClip clip;
        clip.name = "wobble";
        clip.wrap = engine::WrapMode::Loop;
        // Both tracks end on the values they start with, -25 degrees and scale 1, so the loop
        // closes without a jump.
        clip.localRotationZ.Add(0, -25, engine::Ease::InOut).Add(1.2f, 25, engine::Ease::InOut).Add(2.4f, -25);
        clip.localScale.Add(0, {1, 1, 1}, engine::Ease::InOut)
            .Add(0.6f, {1.25f, 1.25f, 1}, engine::Ease::InOut)
            .Add(1.2f, {1, 1, 1});
        anim.AddClip(clip);
    });
    runtime.RegisterTemplate("SmokePuff", [](GameObject& root) {
        Burst(root, 10, "smoke", {1, 1, 1, 0.7f}, 1.2f, 1.5f, 0.9f);
        root.AddComponent<SmokePuff>();
    });
    runtime.RegisterTemplate("Explosion", [](GameObject& root) {
        Burst(root, 18, "spark", {1, 0.85f, 0.4f, 1}, 0.45f, 7, 0.5f);
        root.AddComponent<Explosion>();
    });
    runtime.RegisterTemplate("BigExplosion", [](GameObject& root) {
        Burst(root, 30, "flame", {1, 0.6f, 0.15f, 1}, 0.8f, 9, 0.6f);
        // The root already carries the flames, so the smoke gets a child of its own. It lives 0.6
        // to 1 against their 0.36 to 0.6, so it lingers after they are gone.
        GameObject* smoke = GameObject::Create("Smoke", &root);
        Burst(*smoke, 12, "smoke", {0.35f, 0.3f, 0.3f, 0.6f}, 1.6f, 2, 1.0f);
        root.AddComponent<BigExplosion>();
    });
}
