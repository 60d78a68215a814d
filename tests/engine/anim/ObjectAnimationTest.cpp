/*
 * Checks keyframe tracks and easing curves by themselves, then ObjectAnimation playing clips on a
 * live object. A track turns a time into a value; the component advances its clip time as the
 * runtime ticks, evaluates the clip's tracks and writes the results to the transform or to
 * whatever shows colour and alpha. Play applies the first pose at once, which several tests rely
 * on before any tick. Most expected values follow from counting frames of 1/60 s.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/anim/Easing.h"
#include "engine/anim/ObjectAnimation.h"
#include "engine/anim/Track.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiImage.h"

using namespace engine;

namespace {

constexpr float DT = 1.0f / 60.0f;

TEST(TrackTest, InterpolatesBetweenKeysAndHoldsOutside) {
    Track<float> track;
    // Add has to sort by time: at 0.5 the neighbours are the keys at 0 and 1, giving 5. Before the
    // first key and after the last, the nearest key's value holds, so -1 gives 0 and 9 gives 30.
    track.Add(1, 10).Add(0, 0).Add(3, 30);  // out of order on purpose
    struct Case { float time; float expected; };
    for (Case c : {Case{-1, 0}, Case{0, 0}, Case{0.5f, 5}, Case{1, 10}, Case{2, 20}, Case{3, 30}, Case{9, 30}})
        EXPECT_FLOAT_EQ(track.Evaluate(c.time), c.expected) << "at " << c.time;
    EXPECT_FLOAT_EQ(track.duration(), 3);
}

TEST(TrackTest, TheLaterKeysEaseShapesTheSegment) {
    Track<float> track;
    // The ease belongs to the key a segment ends on. In shapes 0 to 1, so halfway gives 0.5
    // squared, and Step holds the value 1 until time 2 is reached.
    track.Add(0, 0).Add(1, 1, Ease::In).Add(2, 2, Ease::Step);
    EXPECT_FLOAT_EQ(track.Evaluate(0.5f), 0.25f);  // quadratic start
    EXPECT_FLOAT_EQ(track.Evaluate(1.5f), 1.0f);   // held until the step key
    EXPECT_FLOAT_EQ(track.Evaluate(2.0f), 2.0f);
}

TEST(TrackTest, InterpolatesColoursAndVectors) {
    Track<Color> colors;
    colors.Add(0, Color{0, 0, 0, 0}).Add(2, Color{1, 0.5f, 0, 1});
    // Time 1 lies halfway between keys at 0 and 2, and every channel, alpha included, is blended
    // by that half.
    EXPECT_EQ(colors.Evaluate(1), (Color{0.5f, 0.25f, 0, 0.5f}));
    Track<Vec3> points;
    points.Add(0, {0, 0, 0}).Add(1, {2, -4, 6});
    EXPECT_EQ(points.Evaluate(0.25f), (Vec3{0.5f, -1, 1.5f}));
}

TEST(EasingTest, EveryEaseStartsAtZeroAndEndsAtOne) {
    for (Ease e : {Ease::Linear, Ease::In, Ease::Out, Ease::InOut, Ease::BackOut}) {
        EXPECT_FLOAT_EQ(ApplyEase(e, 0), 0) << int(e);
        EXPECT_FLOAT_EQ(ApplyEase(e, 1), 1) << int(e);
        EXPECT_GT(ApplyEase(e, 0.5f), 0) << int(e);
    }
    EXPECT_LT(ApplyEase(Ease::In, 0.5f), 0.5f);
    EXPECT_GT(ApplyEase(Ease::Out, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(ApplyEase(Ease::InOut, 0.5f), 0.5f);
    // Back-out passes the target before settling.
    float peak = 0;
    // The highest point is found by sampling, as its exact place does not matter, just that the
    // curve rises clearly above 1.
    for (int i = 0; i <= 100; ++i) peak = std::max(peak, ApplyEase(Ease::BackOut, i / 100.0f));
    EXPECT_GT(peak, 1.05f);
}

class ObjectAnimationTest : public ::testing::Test {
protected:
    // Members are built in the order declared, so the runtime must stay first: creating the object
    // needs it. It is also destroyed last.
    Runtime runtime;
    GameObject* object = GameObject::Create("animated");
    ObjectAnimation& anim = object->AddComponent<ObjectAnimation>();

    void Frames(int n, float dt = DT) {
        for (int i = 0; i < n; ++i) runtime.Tick(dt);
    }
};

// The slide covers 6 units in one second without easing, so x is six times the clip time.
AnimationClip Slide(WrapMode wrap) {
    AnimationClip clip;
    clip.name = "slide";
    clip.wrap = wrap;
    clip.localPosition.Add(0, {0, 0, 0}).Add(1, {6, 0, 0});
    return clip;
}

TEST_F(ObjectAnimationTest, OnceStopsOnTheLastPose) {
    anim.AddClip(Slide(WrapMode::Once));
    anim.Play();
    EXPECT_TRUE(anim.isPlaying());
    // 30 frames are half a second, so x is 3. The next 40 run past the clip's end, and x must land
    // exactly on 6 and not beyond it.
    Frames(30);
    EXPECT_NEAR(object->transform().localPosition.x, 3, 1e-3);
    EXPECT_TRUE(anim.isPlaying());
    Frames(40);
    EXPECT_FALSE(anim.isPlaying());
    EXPECT_FLOAT_EQ(object->transform().localPosition.x, 6);
}

TEST_F(ObjectAnimationTest, LoopWrapsAroundAndKeepsPlaying) {
    anim.AddClip(Slide(WrapMode::Loop));
    anim.Play();
    Frames(90);  // 1.5 s into a 1 s loop
    EXPECT_TRUE(anim.isPlaying());
    EXPECT_NEAR(anim.time(), 0.5f, 1e-3);
    EXPECT_NEAR(object->transform().localPosition.x, 3, 1e-2);
}

TEST_F(ObjectAnimationTest, PopInShowsZeroAtOnceOvershootsAndEndsAtOne) {
    anim.AddClip(AnimationClip::PopIn("pop", 0.5f));
    anim.Play("pop");
    EXPECT_FLOAT_EQ(object->transform().localScale.x, 0);  // no frame at full size first
    float peak = 0;
    // 40 frames are 0.67 s, enough to carry the half-second pop past its end, so the peak and the
    // final size are both seen.
    for (int i = 0; i < 40; ++i) {
        runtime.Tick(DT);
        peak = std::max(peak, object->transform().localScale.x);
    }
    EXPECT_NEAR(peak, 1.2f, 0.01f);
    EXPECT_FALSE(anim.isPlaying());
    EXPECT_EQ(object->transform().localScale, (Vec3{1, 1, 1}));
}

// The score's pop-up played again in a window at 144 Hz: it starts from
// nothing, instead of being drawn shrinking from its last size first, and
// grows between the steps from then on.
TEST_F(ObjectAnimationTest, APopPlayedAgainStartsFromItsFirstPoseBetweenSteps) {
    runtime.drawsBetweenSteps = true;
    anim.AddClip(AnimationClip::PopIn("pop", 0.5f));
    anim.Play();
    Frames(40);
    // The first pop must have ended at full size, or the replay would have no larger size to
    // shrink from and the test would prove nothing.
    ASSERT_EQ(object->transform().localScale.x, 1);
    // Starts the pop from inside a step's update, as game code does. The pointer is cleared after
    // one use, so the second Step lets the pop go on instead of restarting it.
    struct Replay : Component {
        ObjectAnimation* anim = nullptr;
        void OnUpdate() override { if (anim) anim->Play(); anim = nullptr; }
    };
    GameObject::Create("event")->AddComponent<Replay>().anim = &anim;
    runtime.Step(DT);
    const float first = object->transform().localScale.x;
    ASSERT_LT(first, 0.2f);
    // Were the old size 1 blended in, alpha 0 would draw the object at full size. Both draws must
    // show the new pose as it is, since there is nothing valid to blend from.
    for (float alpha : {0.0f, 0.5f}) {
        runtime.Draw(alpha);
        // With no rotation and no parent, the matrix entry a is simply the x scale.
        EXPECT_EQ(object->transform().DrawnWorldMatrix().a, first) << "alpha " << alpha;
    }
    runtime.Step(DT);
    const float second = object->transform().localScale.x;
    ASSERT_GT(second, first);
    runtime.Draw(0.5f);
    // From the second step on both ends belong to the same run, so alpha 0.5 draws the average of
    // the two sizes.
    EXPECT_NEAR(object->transform().DrawnWorldMatrix().a, (first + second) / 2, 1e-5f);
}

TEST_F(ObjectAnimationTest, StopKeepsThePoseAndPlayRestarts) {
    anim.AddClip(Slide(WrapMode::Once));
    anim.Play();
    Frames(15);
    anim.Stop();
    EXPECT_FALSE(anim.isPlaying());
    // After 15 frames the slide stands part of the way along, so a pose that was reset or still
    // moving would show as a different x.
    float x = object->transform().localPosition.x;
    Frames(15);
    EXPECT_FLOAT_EQ(object->transform().localPosition.x, x);
    anim.Play();
    EXPECT_FLOAT_EQ(object->transform().localPosition.x, 0);
}

TEST_F(ObjectAnimationTest, PlayByNameChoosesTheClipAndRejectsUnknownNames) {
    anim.AddClip(Slide(WrapMode::Once));
    AnimationClip spin;
    spin.name = "spin";
    spin.localRotationZ.Add(0, 0).Add(1, 90);
    anim.AddClip(std::move(spin));
    anim.Play("spin");
    Frames(60);
    EXPECT_NEAR(object->transform().localEulerAngles.z, 90, 1e-3);
    EXPECT_FLOAT_EQ(object->transform().localPosition.x, 0);  // the slide never ran
    EXPECT_THROW(anim.Play("missing"), std::invalid_argument);
}

TEST_F(ObjectAnimationTest, UnscaledTimeAnimatesDuringPause) {
    anim.AddClip(Slide(WrapMode::Once));
    // A second object on ordinary game time is the control: it must stay at 0 while the unscaled
    // one reaches 3.
    auto& paused = GameObject::Create("paused")->AddComponent<ObjectAnimation>();
    paused.AddClip(Slide(WrapMode::Once));
    anim.useUnscaledTime = true;
    anim.Play();
    paused.Play();
    Time::SetTimeScale(0);
    Frames(30);
    EXPECT_NEAR(object->transform().localPosition.x, 3, 1e-3);
    EXPECT_FLOAT_EQ(paused.transform().localPosition.x, 0);
}

TEST_F(ObjectAnimationTest, SpeedScalesTheClip) {
    anim.AddClip(Slide(WrapMode::Once));
    anim.speed = 2;
    anim.Play();
    // At double speed, 30 frames carry the clip through its whole second.
    Frames(30);
    EXPECT_FALSE(anim.isPlaying());
    EXPECT_FLOAT_EQ(object->transform().localPosition.x, 6);
}

TEST_F(ObjectAnimationTest, AlphaAndColourGoToTheTarget) {
    AnimationClip fade;
    fade.name = "fade";
    fade.color.Add(0, Color{1, 0, 0, 1}).Add(1, Color{0, 0, 1, 1});
    fade.alpha.Add(0, 1).Add(1, 0);
    anim.AddClip(std::move(fade));
    Color seen{};
    // The value starts outside the range of alpha, so a callback that was never called cannot
    // pass.
    float alpha = -1;
    anim.SetAppearanceTarget({[&](float a) { alpha = a; }, [&](Color c) { seen = c; }});
    anim.Play();
    Frames(30);
    EXPECT_NEAR(alpha, 0.5f, 1e-3);
    EXPECT_NEAR(seen.r, 0.5f, 1e-3);
    EXPECT_NEAR(seen.b, 0.5f, 1e-3);
}

TEST_F(ObjectAnimationTest, AlphaAndColourFindTheSpriteOnTheObject) {
    auto& sprite = object->AddComponent<SpriteRenderer>();  // added after the animation
    AnimationClip blink;
    blink.name = "blink";
    blink.color.Add(0, Color{0, 1, 0, 1});
    blink.alpha.Add(0, 0).Add(1, 1);
    anim.AddClip(std::move(blink));
    anim.Play();
    // The colour key has alpha 1, but the alpha track's 0 wins. No tick has run yet, so Play alone
    // has found the sprite and set it.
    EXPECT_EQ(sprite.color, (Color{0, 1, 0, 0}));
    Frames(60);
    EXPECT_EQ(sprite.color, (Color{0, 1, 0, 1}));
}

TEST_F(ObjectAnimationTest, AGroupTakesTheAlphaAndAnImageTheColour) {
    auto& group = object->AddComponent<UiGroup>();
    auto& image = object->AddComponent<UiImage>();
    AnimationClip fade;
    fade.name = "fade";
    fade.alpha.Add(0, 1).Add(0.5f, 0);
    fade.color.Add(0, Color{1, 0, 0, 1});
    anim.AddClip(std::move(fade));
    anim.useUnscaledTime = true;  // pages fade while the game is paused
    Time::SetTimeScale(0);
    anim.Play();
    Frames(30);
    // With a group present the alpha track goes to it, so the image does not fade a second time by
    // itself.
    EXPECT_FLOAT_EQ(group.alpha, 0);
    EXPECT_EQ(image.color, (Color{1, 0, 0, 1}));  // the image keeps its own alpha
}

TEST_F(ObjectAnimationTest, PlayOnAwakeRestartsWhenTheObjectIsEnabledAgain) {
    GameObject* popper = GameObject::Create("popper");
    // While the object is inactive its creation callbacks are held back, which leaves time to add
    // the clip and set playOnAwake before they run.
    popper->SetActive(false);
    auto& pop = popper->AddComponent<ObjectAnimation>();
    pop.AddClip(AnimationClip::PopIn("pop", 0.25f));
    pop.playOnAwake = true;
    popper->SetActive(true);
    EXPECT_TRUE(pop.isPlaying());
    Frames(30);
    EXPECT_FALSE(pop.isPlaying());
    popper->SetActive(false);
    popper->SetActive(true);
    EXPECT_TRUE(pop.isPlaying());
    // Enabling again must go back to the first pose, not leave the full size from the finished
    // run.
    EXPECT_FLOAT_EQ(popper->transform().localScale.x, 0);
}

}  // namespace
