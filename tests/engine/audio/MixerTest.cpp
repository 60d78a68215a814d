/*
 * Drives a Mixer by hand with clips of constant or hand-picked samples, so each expected output
 * can be worked out by simple arithmetic. There is no device and no clock: sounds move on only
 * when Pull renders a block or Advance is given a time step. The id returned by Play is the handle
 * for asking about a sound, changing its volume or stopping it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/Mixer.h"

using namespace engine;

namespace {

std::shared_ptr<const AudioClip> Constant(float value, size_t frames) {
    auto clip = std::make_shared<AudioClip>();
    clip->samples.assign(frames, value);
    return clip;
}

std::vector<float> Pull(Mixer& mixer, size_t frames, int channels = 2) {
    // Filled with a value no mix can reach, so a sample that Render leaves unwritten shows up.
    std::vector<float> out(frames * size_t(channels), 123.0f);
    mixer.Render(out.data(), frames, channels);
    return out;
}

TEST(MixerTest, AddsSoundsScaledByTheirVolumeAndTheMaster) {
    Mixer mixer;
    mixer.Play(Constant(0.5f, 100), 1.0f);
    mixer.Play(Constant(0.2f, 100), 0.5f);
    auto out = Pull(mixer, 10);
    // 0.5 * 1.0 + 0.2 * 0.5 = 0.6; the master volume of 0.5 then halves it to 0.3.
    EXPECT_FLOAT_EQ(out[0], 0.6f);
    EXPECT_FLOAT_EQ(out[1], 0.6f);  // the same on both channels
    mixer.SetMasterVolume(0.5f);
    EXPECT_FLOAT_EQ(Pull(mixer, 10)[0], 0.3f);
    mixer.SetMasterVolume(0);
    for (float s : Pull(mixer, 10)) EXPECT_EQ(s, 0.0f);
}

TEST(MixerTest, SoundsEndWithTheirClipAndSilenceFollows) {
    Mixer mixer;
    Mixer::VoiceId id = mixer.Play(Constant(0.25f, 15), 1.0f);
    EXPECT_TRUE(mixer.IsPlaying(id));
    auto out = Pull(mixer, 20, 1);
    // Samples 0 to 14 come from the clip; from 15 on Render has to write zeros itself.
    EXPECT_FLOAT_EQ(out[14], 0.25f);
    EXPECT_EQ(out[15], 0.0f);
    EXPECT_EQ(out[19], 0.0f);
    EXPECT_FALSE(mixer.IsPlaying(id));
    EXPECT_EQ(mixer.playingCount(), 0u);
}

TEST(MixerTest, LoopingSoundWrapsAround) {
    Mixer mixer;
    auto clip = std::make_shared<AudioClip>();
    clip->samples = {0.1f, 0.2f, 0.3f};
    Mixer::VoiceId id = mixer.Play(clip, 1.0f, true);
    auto out = Pull(mixer, 7, 1);
    // Output 3 is clip sample 3 mod 3 = 0, and output 6 is again sample 0.
    EXPECT_FLOAT_EQ(out[3], 0.1f);
    EXPECT_FLOAT_EQ(out[6], 0.1f);
    EXPECT_TRUE(mixer.IsPlaying(id));
    mixer.Stop(id);
    EXPECT_FALSE(mixer.IsPlaying(id));
}

TEST(MixerTest, VolumeChangeReachesAPlayingSound) {
    Mixer mixer;
    Mixer::VoiceId id = mixer.Play(Constant(0.5f, 100), 1.0f);
    mixer.SetVolume(id, 0.5f);
    EXPECT_FLOAT_EQ(Pull(mixer, 1)[0], 0.25f);
    mixer.SetVolume(id, 7);  // held to 0..1
    EXPECT_FLOAT_EQ(Pull(mixer, 1)[0], 0.5f);
}

TEST(MixerTest, TheMixNeverLeavesMinusOneToOne) {
    Mixer mixer;
    for (int i = 0; i < 4; ++i) mixer.Play(Constant(0.9f, 10), 1.0f);
    mixer.Play(Constant(-1.0f, 10), 1.0f);
    // The sum is 4 * 0.9 - 1.0 = 2.6, held to 1. Limiting after each added sound would give 0
    // here, so the limit has to come after the whole sum.
    EXPECT_FLOAT_EQ(Pull(mixer, 1)[0], 1.0f);
}

TEST(MixerTest, OldestSoundMakesWayWhenAllVoicesAreBusy) {
    Mixer mixer;
    Mixer::VoiceId first = mixer.Play(Constant(0.01f, 1000), 1.0f);
    Mixer::VoiceId second = mixer.Play(Constant(0.01f, 1000), 1.0f);
    // Starts at 2 because two voices are already taken. Nothing is rendered, so none of them ends
    // by itself.
    for (size_t i = 2; i < Mixer::MAX_VOICES; ++i) mixer.Play(Constant(0.01f, 1000), 1.0f);
    EXPECT_TRUE(mixer.IsPlaying(first));
    Mixer::VoiceId extra = mixer.Play(Constant(0.01f, 1000), 1.0f);
    EXPECT_FALSE(mixer.IsPlaying(first));
    EXPECT_TRUE(mixer.IsPlaying(second));
    EXPECT_TRUE(mixer.IsPlaying(extra));
    EXPECT_EQ(mixer.playingCount(), Mixer::MAX_VOICES);
}

TEST(MixerTest, AdvanceMovesSoundsOnSilentlyInSmallSteps) {
    Mixer mixer;
    Mixer::VoiceId id = mixer.Play(Constant(0.5f, AudioClip::SAMPLE_RATE / 10), 1.0f);  // 0.1 s
    // The steps have to add up exactly: losing part of a frame in each would leave the sound
    // playing after the sixth.
    for (int i = 0; i < 5; ++i) mixer.Advance(1.0 / 60);  // 0.083 s
    EXPECT_TRUE(mixer.IsPlaying(id));
    mixer.Advance(1.0 / 60);                              // 0.1 s: done
    EXPECT_FALSE(mixer.IsPlaying(id));
}

TEST(MixerTest, EmptyOrMissingClipPlaysNothing) {
    Mixer mixer;
    // Id 0 stands for no sound, and asking about it is allowed.
    EXPECT_EQ(mixer.Play(nullptr, 1.0f), 0u);
    EXPECT_EQ(mixer.Play(std::make_shared<AudioClip>(), 1.0f), 0u);
    EXPECT_FALSE(mixer.IsPlaying(0));
}

}  // namespace
