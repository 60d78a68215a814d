/*
 * Checks how an AudioSource starts, restarts, stops and follows its game object, all without an
 * output device. The fixture opens AudioSystem silently and adds it to the runtime, so each Tick
 * moves the playing sounds on by one frame's time; one test renders from the shared mixer directly
 * to measure loudness. Mixer, play counts and master volume are reached through static calls, so
 * they are shared state, and the last test checks that a new Runtime starts with the volume and
 * counts reset.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Synth.h"

using namespace engine;

namespace {

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // 0.25 s of tone, 15 frames at 60 per second.
        AudioClips::Register("beep", SynthesizeClip(SoundRecipe::Parse("voice sine decay=0 hold=0.245 release=0\n")));
        audio.Open(false);
        runtime.AddSystem(&audio);
        object = GameObject::Create("speaker");
    }
    // audio is declared after runtime and so is destroyed before it; taking it out here keeps the
    // runtime from holding a pointer to a dead system.
    void TearDown() override { runtime.RemoveSystem(&audio); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Tick(1.0f / 60);
    }

    Runtime runtime;
    AudioSystem audio;
    GameObject* object = nullptr;
};

TEST_F(AudioSourceTest, PlaysForTheClipsLengthWithoutADevice) {
    auto& source = object->AddComponent<AudioSource>("beep");
    EXPECT_FALSE(audio.hasDevice());
    EXPECT_FALSE(source.isPlaying());
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(source.playCount(), 1);
    // 14 frames are 0.233 s, just short of the clip's 0.25 s; the fifteenth reaches its end.
    Frames(14);
    EXPECT_TRUE(source.isPlaying());
    Frames(1);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(AudioSystem::PlayCount("beep"), 1);
}

TEST_F(AudioSourceTest, PlayStartsOverAndStopEnds) {
    auto& source = object->AddComponent<AudioSource>("beep");
    source.Play();
    Frames(10);
    source.Play();  // from the beginning again: a full clip is left
    // 10 + 14 = 24 frames in all, more than the clip's 15, so the source can still be playing only
    // if the second Play went back to the start.
    Frames(14);
    EXPECT_TRUE(source.isPlaying());
    // The restart replaced the first sound; it was not laid on top of it.
    EXPECT_EQ(Mixer::Shared().playingCount(), 1u);
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.playCount(), 2);
    EXPECT_EQ(AudioSystem::TotalPlayCount(), 2);
}

TEST_F(AudioSourceTest, VolumeIsHeldToZeroToOneAndFollowedWhilePlaying) {
    auto& source = object->AddComponent<AudioSource>("beep", 0.4f);
    EXPECT_FLOAT_EQ(source.volume(), 0.4f);
    source.SetVolume(3);
    EXPECT_FLOAT_EQ(source.volume(), 1.0f);
    source.SetVolume(-1);
    EXPECT_FLOAT_EQ(source.volume(), 0.0f);
    source.SetVolume(0.5f);
    source.Play();
    std::vector<float> buffer(2 * 400);
    Mixer::Shared().Render(buffer.data(), 400, 2);  // past the attack
    // Shrunk to the size of the next block, so the peak below is taken from fresh samples and not
    // from leftovers of the first render.
    buffer.resize(2 * 200);
    Mixer::Shared().Render(buffer.data(), 200, 2);
    float peak = 0;
    for (float s : buffer) peak = std::max(peak, std::fabs(s));
    EXPECT_NEAR(peak, 0.5f * AudioClips::Get("beep")->Peak(), 0.01);
    source.SetVolume(0.25f);
    Mixer::Shared().Render(buffer.data(), 200, 2);
    // Started again from zero, or the louder first measurement would hide the drop to 0.25.
    peak = 0;
    for (float s : buffer) peak = std::max(peak, std::fabs(s));
    EXPECT_NEAR(peak, 0.25f * AudioClips::Get("beep")->Peak(), 0.01);
}

TEST_F(AudioSourceTest, SwitchingOffOrDestroyingStopsTheSound) {
    auto& source = object->AddComponent<AudioSource>("beep");
    source.Play();
    object->SetActive(false);
    EXPECT_FALSE(source.isPlaying());
    source.Play();  // a switched-off source stays quiet
    EXPECT_FALSE(source.isPlaying());
    // The refused Play is not counted; only the first one is.
    EXPECT_EQ(source.playCount(), 1);
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "switched-off source"));
    object->SetActive(true);
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    runtime.DestroyNow(object);
    // The source went with its object and must not be touched any more, so the mixer is asked
    // instead.
    EXPECT_EQ(Mixer::Shared().playingCount(), 0u);
}

TEST_F(AudioSourceTest, UnknownClipWarnsOnceAndPlaysNothing) {
    Log::Clear();
    auto& source = object->AddComponent<AudioSource>("no such sound");
    source.Play();
    source.Play();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.playCount(), 0);
    int warnings = 0;
    // Counted one by one, since Log::Contains could not tell one warning from two.
    for (auto& e : Log::Entries())
        if (e.level == LogLevel::Warning && e.message.find("no clip named 'no such sound'") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1);
}

TEST_F(AudioSourceTest, PlayOnEnableAndLoop) {
    GameObject* other = GameObject::Create("jingle");
    // Switched off before the component is added, so both flags are set by the time the object is
    // enabled.
    other->SetActive(false);
    auto& source = other->AddComponent<AudioSource>("beep");
    source.playOnEnable = true;
    source.loop = true;
    EXPECT_FALSE(source.isPlaying());
    other->SetActive(true);
    EXPECT_TRUE(source.isPlaying());
    // 40 frames are 0.667 s, more than two and a half passes through the clip.
    Frames(40);  // well past the clip's length
    EXPECT_TRUE(source.isPlaying());
}

TEST(AudioSystemTest, HeadlessSaysOnceThatItRunsSilently) {
    Runtime runtime;
    Log::Clear();
    AudioSystem audio;
    EXPECT_FALSE(audio.Open(false));
    EXPECT_TRUE(Log::Contains(LogLevel::Info, "audio: no device, running silently"));
}

TEST(AudioSystemTest, MasterVolumeIsHeldToRangeAndResetBetweenRuntimes) {
    {
        Runtime runtime;
        AudioSystem::SetMasterVolume(0.3f);
        EXPECT_FLOAT_EQ(AudioSystem::MasterVolume(), 0.3f);
        AudioSystem::SetMasterVolume(2);
        EXPECT_FLOAT_EQ(AudioSystem::MasterVolume(), 1.0f);
        // Leaves volume 0 and one counted play behind, both different from the starting values, so
        // the checks after the scope can see the reset.
        AudioSystem::SetMasterVolume(0);
        AudioSystem::CountPlay("flap");
        EXPECT_EQ(AudioSystem::PlayCount("flap"), 1);
    }
    Runtime next;
    EXPECT_FLOAT_EQ(AudioSystem::MasterVolume(), 1.0f);
    EXPECT_EQ(AudioSystem::TotalPlayCount(), 0);
}

}  // namespace
