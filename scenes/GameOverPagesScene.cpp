#include "scenes/GameOverPagesScene.h"

#include <string>

#include "core/TextTraduction.h"
#include "engine/GameObject.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/ObjectAnimation.h"
#include "engine/audio/AudioSource.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Textures.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "publisher/RewardedVideoCard.h"
#include "scenes/Art.h"
#include "scenes/RunLayout.h"
#include "skins/SkinSprite.h"
#include "scenes/Widgets.h"
#include "ui/BestScoreAnimation.h"
#include "ui/ContinuePage.h"
#include "ui/ScorePage.h"

using engine::Color;
using engine::GameObject;
using engine::UiImage;
using engine::UiRect;
using engine::UiText;
using engine::Vec2;
using namespace widgets;

namespace {

// --- colours ---
constexpr Color PANEL_INK{0.13f, 0.19f, 0.32f, 1};    // dark text on light panels
constexpr Color SHADE{0.05f, 0.08f, 0.16f, 0.62f};    // dims the run behind the offer
constexpr Color GREEN{0.18f, 0.78f, 0.36f, 1};         // the continue button
constexpr Color CROSS_RED{0.93f, 0.24f, 0.22f, 1};
constexpr Color GOLD{1.0f, 0.78f, 0.16f, 1};

// A title with a soft drop shadow: the shadow is drawn first, the text over it.
GameObject* ShadowedTitle(const std::string& name, GameObject* parent, Vec2 position, Vec2 size,
                          const std::string& text, float fontSize) {
    GameObject* title = Widget(name, parent, position, size);
    GameObject* shadow = Widget("Shadow", title, {0, -8}, size);
    Label(shadow, text, fontSize, {0, 0, 0, 0.28f}, true);
    GameObject* face = Widget("Text", title, {0, 0}, size);
    Label(face, text, fontSize, WHITE, true);
    return title;
}

engine::AnimationClip FadeIn(const std::string& name, float seconds) {
    engine::AnimationClip clip;
    clip.name = name;
    clip.alpha.Add(0, 0).Add(seconds, 1, engine::Ease::Out);
    return clip;
}

engine::AnimationClip Pulse(const std::string& name, float seconds, float grow) {
    engine::AnimationClip clip;
    clip.name = name;
    clip.wrap = engine::WrapMode::Loop;
    clip.localScale.Add(0, {1, 1, 1})
        .Add(seconds / 2, {grow, grow, 1}, engine::Ease::InOut)
        .Add(seconds, {1, 1, 1}, engine::Ease::InOut);
    return clip;
}

// --- the pages ---

void BuildScorePage(GameObject* canvas) {
    GameObject* page = FullScreen("ScorePage", canvas);
    page->AddComponent<engine::AudioSource>("fail", 0.9f);
    auto& scorePage = page->AddComponent<ScorePage>();

    // The score hangs from the top of the screen over a soft shadow, so it
    // reads over clouds too; the cross takes its place.
    auto topText = [&](const char* name, float drop, Color color) {
        GameObject* o = GameObject::Create(name, page);
        auto& rect = o->AddComponent<UiRect>();
        rect.SetAnchors({0.5f, 1}, {0.5f, 1});
        rect.pivot = {0.5f, 1};
        rect.anchoredPosition = {0, -150 - drop};
        rect.sizeDelta = {700, 240};
        return &Text(o, "0", 200, color);
    };
    scorePage.scoreShadow = topText("ScoreShadow", 10, {0.1f, 0.2f, 0.4f, 0.3f});
    scorePage.score = &Edged(*topText("Score", 0, WHITE));
    scorePage.score->keepsPicture = true;  // over every frame of a run, drawn again only when it changes

    GameObject* cross = GameObject::Create("Cross", page);
    auto& crossRect = cross->AddComponent<UiRect>();
    crossRect.SetAnchors({0.5f, 1}, {0.5f, 1});
    crossRect.anchoredPosition = {0, -265};
    crossRect.sizeDelta = {250, 250};
    scorePage.cross = &Picture(cross, "iconCross", CROSS_RED);
    auto& pop = cross->AddComponent<engine::ObjectAnimation>();
    pop.AddClip(engine::AnimationClip::PopIn("Pop", 0.35f, 1.3f));
    pop.playOnAwake = true;
    cross->SetActive(false);
}

void BuildContinuePage(GameObject* canvas) {
    GameObject* page = FullScreen("ContinuePage", canvas);
    // The shade catches every press that misses the button: a press declines.
    Picture(page, "", SHADE, true);
    page->AddComponent<engine::ObjectAnimation>().AddClip(FadeIn("Offer", 0.25f));
    auto& offer = page->AddComponent<ContinuePage>();

    offer.secondChance = ShadowedTitle("SecondChance", page, {0, 480}, {1000, 280}, "SECOND CHANCE?", 112);

    // The countdown ring around the round continue button.
    GameObject* countdown = Widget("Countdown", page, {0, -20}, {600, 600});
    Picture(Widget("Track", countdown, {0, 0}, {600, 600}), "pages/offerRing", {1, 1, 1, 0.22f});
    auto& fill = Picture(Widget("Fill", countdown, {0, 0}, {600, 600}), "pages/offerRing", WHITE);
    fill.fillMethod = engine::FillMethod::Radial360;
    fill.fillOrigin = engine::FillOrigin::Top;
    fill.fillClockwise = true;
    offer.fill = &fill;

    GameObject* button = Widget("Continue", page, {0, -20}, {470, 470});
    Picture(button, "pages/offerDisc", GREEN, true);
    offer.buttons = &button->AddComponent<engine::UiGroup>();
    auto& accept = button->AddComponent<engine::UiButton>();
    // Space, a controller's A and a script's tap land on the centre: they decline, never accept.
    accept.takesUnaimedPresses = false;
    accept.onClick.AddListener([] {
        if (ContinuePage::i) ContinuePage::i->TryContinue();
    });
    auto& pulse = button->AddComponent<engine::ObjectAnimation>();
    pulse.AddClip(Pulse("Pulse", 1.1f, 1.05f));
    pulse.playOnAwake = true;
    Picture(Widget("Icon", button, {14, 56}, {230, 230}), "iconPlay", WHITE);
    Label(Widget("Label", button, {0, -112}, {440, 90}), "CONTINUE", 62, WHITE, true);

    Label(Widget("WatchVideo", page, {0, -410}, {1000, 90}), "WATCH A VIDEO", 60, WHITE, true);
    // Not a button: the whole shade declines; this only says so.
    Label(Widget("NoThanks", page, {0, -690}, {900, 100}), "NO THANKS", 56, {1, 1, 1, 0.7f}, true);
}

void BuildBestScoreAnimation(GameObject* canvas) {
    GameObject* banner = GameObject::Create("BestScoreAnimation", canvas);
    // In the open sky under the menu's play button.
    auto& rect = banner->AddComponent<UiRect>();
    rect.anchoredPosition = {0, -600};
    rect.sizeDelta = {860, 215};
    auto& group = banner->AddComponent<engine::UiGroup>();
    group.alpha = 0;
    group.interactable = false;
    group.blocksRaycasts = false;  // the menu under it takes every press
    // Pops in, holds while the particles burst, then fades away by itself.
    auto& anim = banner->AddComponent<engine::ObjectAnimation>();
    engine::AnimationClip clip;
    clip.name = "Celebrate";
    clip.alpha.Add(0, 0).Add(0.2f, 1, engine::Ease::Out).Add(3.4f, 1).Add(4.0f, 0, engine::Ease::In);
    clip.localScale.Add(0, {0.2f, 0.2f, 1})
        .Add(0.3f, {1.15f, 1.15f, 1}, engine::Ease::Out)
        .Add(0.5f, {1, 1, 1}, engine::Ease::InOut);
    anim.AddClip(clip);
    banner->AddComponent<engine::AudioSource>("bestscore");
    auto& celebration = banner->AddComponent<BestScoreAnimation>();

    // Rays turn slowly behind the banner.
    GameObject* rays = Widget("Rays", banner, {0, 0}, {700, 700});
    Picture(rays, "pages/rays", {1, 0.86f, 0.35f, 0.75f});
    auto& spin = rays->AddComponent<engine::ObjectAnimation>();
    engine::AnimationClip turn;
    turn.name = "Turn";
    turn.localRotationZ.Add(0, 0).Add(4.0f, -60);
    turn.localScale.Add(0, {0.3f, 0.3f, 1}).Add(0.6f, {1, 1, 1}, engine::Ease::Out);
    spin.AddClip(turn);
    celebration.newDesignAnim = &spin;

    // The pill and its stars follow the banner's width, which the celebration sets to fit its text.
    celebration.banner = &rect;
    GameObject* panel = Widget("Panel", banner, {0, 0}, {860, 215});
    panel->GetComponent<UiRect>()->Stretch();
    Picture(panel, "pages/pill", WHITE);
    for (bool left : {true, false}) {
        GameObject* star = Widget(left ? "StarLeft" : "StarRight", banner, {left ? 0.0f : 1.0f, 0.5f},
                                  {left ? 35.0f : -35.0f, 70}, {150, 150});
        Picture(star, "pages/star", GOLD);
    }
    GameObject* text = Widget("Text", banner, {0, 0}, {760, 180});
    auto& textRect = *text->GetComponent<UiRect>();
    textRect.SetAnchors({0, 0.5f}, {1, 0.5f});
    textRect.sizeDelta = {-100, 180};  // inside the pill's round ends
    celebration.bestScoreText = &Text(text, "", 80, PANEL_INK);
    celebration.bestScoreText->minFontSize = 60;  // a long language shrinks before it would wrap

    // Bursts of confetti around the banner, one after another. They
    // fly in the world, carried by the camera so they are always in view.
    GameObject* camera = GameObject::Find("Main Camera");
    GameObject* holder = GameObject::Create("BestScoreParticles", camera);
    holder->transform().localPosition = {0, 0, camera ? 10.0f : 0.0f};
    struct Burst { const char* name; Vec2 at; Color a, b; };
    const Burst bursts[] = {
        {"Left", {-3.2f, -5.6f}, {1, 0.8f, 0.2f, 1}, {1, 0.45f, 0.2f, 1}},
        {"Right", {3.2f, -5.6f}, {0.3f, 0.9f, 1, 1}, {0.4f, 1, 0.5f, 1}},
        // In the middle, a shower of little balls in the player's ball skin.
        {"Middle", {0, -4.8f}, WHITE, WHITE},
    };
    for (const Burst& b : bursts) {
        GameObject* o = GameObject::Create(b.name, holder);
        o->transform().localPosition = {b.at.x, b.at.y, 0};
        auto& p = o->AddComponent<engine::ParticleSystem>(60);
        p.looping = false;
        p.playOnAwake = false;
        p.duration = 0.5f;
        p.rateOverTime = 0;
        p.bursts = {{0, 40}};
        p.shape = engine::EmissionShape::Circle(0.3f);
        p.startLifetime = {1.0f, 1.7f};
        p.startSpeed = {3.5f, 8.5f};
        p.startSize = {0.45f, 0.9f};
        p.startRotation = {0, 360};
        p.startColor = {b.a, b.b};
        p.gravityModifier = 0.45f;
        p.SetSizeOverLifetime(1, 0.35f);
        p.SetColorOverLifetime(WHITE, {1, 1, 1, 0});
        p.textureName = "spark";
        p.sortingOrder = layout::ORDER_GROUND + 10;
        if (std::string(b.name) == "Middle") {
            p.textureName = "ball";
            p.bursts = {{0, 14}};
            auto& skin = o->AddComponent<SkinSprite>();
            skin.type = Skin::SkinType::Ball;
            skin.stars = &p;
            skin.particleSystemImageIndex = 0;
        }
        celebration.particles.push_back(&p);
    }
}

// --- the rewarded video card, above every other canvas ---

void BuildRewardedVideoCard() {
    GameObject* root = GameObject::Create("RewardedVideo");
    root->AddComponent<engine::Canvas>().sortingOrder = 100;
    GameObject* card = FullScreen("Card", root);
    Picture(card, "", {0.05f, 0.07f, 0.12f, 0.97f}, true);  // the whole screen is the video's
    auto& video = card->AddComponent<RewardedVideoCard>();

    GameObject* frame = Widget("Frame", card, {0, 0}, {900, 1200});
    Picture(frame, "pages/videoCard", {0.15f, 0.2f, 0.31f, 1});
    Label(Widget("Title", frame, {0, 500}, {800, 110}), "Rewarded video", 76, WHITE, false);

    // The "video": our ball bouncing in a patch of sky.
    GameObject* screen = Widget("Screen", frame, {0, 110}, {780, 600});
    Picture(screen, "", {0.55f, 0.78f, 0.96f, 1});
    GameObject* grass = GameObject::Create("Grass", screen);
    auto& grassRect = grass->AddComponent<UiRect>();
    grassRect.SetAnchors({0, 0}, {1, 0});
    grassRect.pivot = {0.5f, 0};
    grassRect.sizeDelta = {0, 90};
    Picture(grass, "", {0.42f, 0.78f, 0.3f, 1});
    GameObject* ball = GameObject::Create("Ball", screen);
    auto& ballRect = ball->AddComponent<UiRect>();
    ballRect.SetAnchors({0.5f, 0}, {0.5f, 0});
    ballRect.pivot = {0.5f, 0};
    ballRect.sizeDelta = {230, 230};
    // The card lifts the ball's rectangle; the picture rests on the grass.
    Picture(Widget("Picture", ball, {0, 84}, {230, 230}), "ball", WHITE);
    video.picture = &ballRect;

    // Seconds left, in a ring that empties as the video plays.
    GameObject* clock = Widget("Countdown", frame, {0, -370}, {260, 260});
    Picture(Widget("Track", clock, {0, 0}, {260, 260}), "pages/offerRing", {1, 1, 1, 0.2f});
    auto& ring = Picture(Widget("Ring", clock, {0, 0}, {260, 260}), "pages/offerRing", GOLD);
    ring.fillMethod = engine::FillMethod::Radial360;
    ring.fillOrigin = engine::FillOrigin::Top;
    ring.fillClockwise = true;
    video.progress = &ring;
    video.countdown = &Text(Widget("Seconds", clock, {0, 0}, {240, 200}), "5", 120, WHITE);

    // Closing early gives up the reward.
    GameObject* close = Widget("Close", card, {0, 0}, {150, 150});
    auto& closeRect = *close->GetComponent<UiRect>();
    closeRect.SetAnchors({1, 1}, {1, 1});
    closeRect.anchoredPosition = {-110, -110};
    Picture(close, "pages/offerDisc", {1, 1, 1, 0.16f}, true);
    video.closeButton = &close->AddComponent<engine::UiButton>();
    Picture(Widget("Icon", close, {0, 0}, {110, 110}), "iconCross", WHITE);
}

}  // namespace

void BuildGameOverPages(GameObject& canvas) {
    BuildScorePage(&canvas);
    BuildContinuePage(&canvas);
    BuildBestScoreAnimation(&canvas);
    BuildRewardedVideoCard();
}
