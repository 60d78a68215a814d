/*
 * Synthesizes clips from recipe texts and measures them, with sign changes standing for pitch and
 * RMS for loudness, instead of comparing against stored samples. The game's own sounds get the
 * same treatment, with an expected range of lengths for each. The last tests cover the clip
 * library: a folder is loaded, its clips are made on first request or ahead of time by background
 * work, and a broken recipe refuses the whole folder. AudioClips is shared by the tests, so those
 * use clip names of their own.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/BackgroundWork.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/Synth.h"

using namespace engine;

namespace {

AudioClip Make(const std::string& text) { return SynthesizeClip(SoundRecipe::Parse(text)); }

// Sign changes per second over [from, to) seconds: twice the pitch of a plain tone.
float Crossings(const AudioClip& clip, float from, float to) {
    // Only the end is cut to the clip; from has to lie inside it and before the end, as b - a is
    // unsigned and is divided by below.
    size_t a = size_t(from * float(clip.sampleRate)), b = std::min(clip.samples.size(), size_t(to * float(clip.sampleRate)));
    int count = 0;
    // Starts one past a, so the pair compared stays inside the window.
    for (size_t i = a + 1; i < b; ++i)
        if ((clip.samples[i - 1] < 0) != (clip.samples[i] < 0)) ++count;
    // Divides by the time really covered, which is shorter than asked for when the clip ends
    // early.
    return float(count) / (float(b - a) / float(clip.sampleRate));
}

// Root of the mean square over the window; a plain sine of amplitude A gives A / sqrt(2). The
// window has to meet the same conditions as in Crossings.
float Rms(const AudioClip& clip, float from, float to) {
    size_t a = size_t(from * float(clip.sampleRate)), b = std::min(clip.samples.size(), size_t(to * float(clip.sampleRate)));
    double sum = 0;
    for (size_t i = a; i < b; ++i) sum += double(clip.samples[i]) * clip.samples[i];
    return float(std::sqrt(sum / double(b - a)));
}

TEST(SynthTest, ToneHasItsPitchLengthAndEnvelope) {
    AudioClip clip = Make("voice sine freq=A4 attack=0.01 decay=0.01 sustain=0.5 hold=0.3 release=0.1\n");
    EXPECT_EQ(clip.sampleRate, AudioClip::SAMPLE_RATE);
    // 0.01 + 0.01 + 0.3 + 0.1 = 0.42 s, give or take two samples.
    EXPECT_NEAR(clip.duration(), 0.42f, 1.0f / 44100 * 2);
    // The hold runs from 0.02 to 0.32 s, so this window sees only the steady part. A4 is 440 Hz
    // and crosses zero twice in each cycle, hence 880.
    EXPECT_NEAR(Crossings(clip, 0.05f, 0.3f), 880, 10);
    EXPECT_NEAR(Rms(clip, 0.05f, 0.3f), 0.5f / std::sqrt(2.0f), 0.01);  // held at the sustain level
    EXPECT_LT(Rms(clip, 0.40f, 0.42f), 0.03f);                           // released to nothing
    EXPECT_GT(clip.Peak(), 0.9f);                                         // the attack nears full level
    EXPECT_LT(std::fabs(clip.samples.back()), 1e-3);
}

TEST(SynthTest, PitchGlidesFromStartToEnd) {
    AudioClip clip = Make("voice sine freq=200:800 attack=0.005 hold=1 release=0.005 decay=0\n");
    // The glide is even in ratio, not in Hz: 200 to 800 is a factor of 4 over one second. The
    // middle of the first window is 0.025 s in, which gives about 207 Hz, and the middle of the
    // last is 0.025 s before the end, about 773 Hz. In a window of 0.05 s a single crossing is
    // worth 10 Hz, so the tolerances have to be wide.
    EXPECT_NEAR(Crossings(clip, 0.0f, 0.05f) / 2, 200 * std::pow(4.0f, 0.025f), 20);
    EXPECT_NEAR(Crossings(clip, 0.95f, 1.0f) / 2, 800 * std::pow(4.0f, -0.025f / 1.0f), 40);
}

TEST(SynthTest, LowpassTakesTheEdgeOffNoise) {
    AudioClip open = Make("voice noise hold=0.5 decay=0\n");
    AudioClip dull = Make("voice noise hold=0.5 decay=0 lowpass=500\n");
    AudioClip thin = Make("voice noise hold=0.5 decay=0 highpass=5000\n");
    // Unfiltered noise changes sign at about every second sample. Taking away the highs makes sign
    // changes rarer, taking away the lows makes them more frequent.
    EXPECT_GT(Crossings(open, 0.1f, 0.5f), 15000);
    EXPECT_LT(Crossings(dull, 0.1f, 0.5f), 2500);
    EXPECT_GT(Crossings(thin, 0.1f, 0.5f), Crossings(open, 0.1f, 0.5f));
}

TEST(SynthTest, LayersStartAtTheirOwnTimes) {
    AudioClip clip = Make("voice sine freq=300 hold=0.1 decay=0 release=0.01\nvoice sine freq=300 at=0.5 hold=0.1 decay=0 release=0.01\n");
    EXPECT_GT(Rms(clip, 0.02f, 0.1f), 0.5f);
    // The first layer is over at 0.115 s and the second starts at 0.5 s, so this window lies in
    // the gap.
    EXPECT_LT(Rms(clip, 0.2f, 0.45f), 1e-4);
    EXPECT_GT(Rms(clip, 0.52f, 0.6f), 0.5f);
    EXPECT_NEAR(clip.duration(), 0.5f + 0.005f + 0.1f + 0.01f, 1e-4);
}

TEST(SynthTest, LoudMixIsScaledDownNotClipped) {
    std::string loud;
    // Six equal voices of gain 2 add up to a peak near 12, far above what a clip may hold.
    for (int i = 0; i < 6; ++i) loud += "voice sine freq=220 gain=2 hold=0.2 decay=0\n";
    AudioClip clip = Make(loud);
    EXPECT_LE(clip.Peak(), 1.0f);
    EXPECT_GT(clip.Peak(), 0.99f);
    // Scaled as a whole, the mix keeps the shape of one voice; clipping would flatten its tops.
    AudioClip one = Make("voice sine freq=220 gain=0.5 hold=0.2 decay=0\n");
    ASSERT_EQ(one.samples.size(), clip.samples.size());
    // The single voice stays below full level and is not scaled down itself, so this ratio maps it
    // onto the loud mix sample by sample.
    float k = clip.Peak() / one.Peak();
    float worst = 0;
    for (size_t i = 0; i < clip.samples.size(); ++i) worst = std::max(worst, std::fabs(clip.samples[i] - one.samples[i] * k));
    EXPECT_LT(worst, 1e-4f);
}

TEST(SynthTest, NormalizeSetsThePeakAndLengthCutsWithAFade) {
    AudioClip quiet = Make("voice sine gain=0.1 hold=0.3 decay=0\nnormalize 0.5\n");
    // Normalizing also raises a quiet clip, here from about 0.1 to 0.5.
    EXPECT_NEAR(quiet.Peak(), 0.5f, 1e-4);
    AudioClip cut = Make("voice sine hold=2 decay=0\nlength 0.25\n");
    EXPECT_NEAR(cut.duration(), 0.25f, 1e-4);
    // Cutting a two-second tone at 0.25 s could stop it anywhere in its wave; the fade brings the
    // end close to zero.
    EXPECT_LT(std::fabs(cut.samples.back()), 0.01f);
}

TEST(SynthTest, NoiseRepeatsItselfForTheSameRecipe) {
    AudioClip a = Make("voice noise hold=0.1\n");
    AudioClip b = Make("voice noise hold=0.1\n");
    AudioClip c = Make("voice noise hold=0.1 seed=99\n");
    // Compared exactly, without tolerance: with no seed given, both clips use the same one.
    EXPECT_EQ(a.samples, b.samples);
    EXPECT_NE(a.samples, c.samples);
}

// The game's own sounds, with the length each one should roughly have.
const std::map<std::string, std::pair<float, float>> GAME_SOUNDS = {
    {"flap", {0.1f, 0.35f}},    {"bounce", {0.15f, 0.5f}},   {"pass", {0.1f, 0.4f}},
    {"swish1", {0.3f, 0.9f}},   {"swish2", {0.3f, 0.9f}},    {"swish3", {0.3f, 0.9f}},
    {"swish4", {0.3f, 0.9f}},   {"crash", {0.3f, 1.0f}},     {"whistle", {0.3f, 0.8f}},
    {"fail", {0.8f, 2.0f}},     {"success", {0.5f, 1.5f}},   {"bestscore", {0.9f, 2.5f}}};

class GameSoundsTest : public ::testing::Test {
protected:
    // Runs once for the whole suite; the clips stay in the shared library for each of its tests.
    static void SetUpTestSuite() { AudioClips::LoadAll(AudioClips::DefaultDirectory()); }
};

TEST_F(GameSoundsTest, EverySoundIsMadeAndSane) {
    for (auto& [name, range] : GAME_SOUNDS) {
        auto clip = AudioClips::Get(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_EQ(clip->name, name);
        EXPECT_GE(clip->duration(), range.first) << name;
        EXPECT_LE(clip->duration(), range.second) << name;
        EXPECT_LE(clip->Peak(), 1.0f) << name;
        EXPECT_GT(clip->Peak(), 0.3f) << name;
        // Catches a clip with one loud spike that is otherwise hardly audible, which the peak
        // check would let through.
        EXPECT_GT(clip->Rms(), 0.03f) << name << " is nearly silent";
        EXPECT_LT(std::fabs(clip->samples.back()), 0.01f) << name << " ends with a click";
    }
}

TEST_F(GameSoundsTest, SwishChimesRiseWithTheChain) {
    float last = 0;
    for (const char* name : {"swish1", "swish2", "swish3", "swish4"}) {
        // After the airy start the chime's main note rings alone.
        float pitch = Crossings(*AudioClips::Get(name), 0.15f, 0.35f) / 2;
        // Each chime has to be more than 10% higher than the one before, which is more than a
        // semitone (about 6%). With last at 0, the first needs only some pitch at all.
        EXPECT_GT(pitch, last * 1.1f) << name;
        last = pitch;
    }
}

TEST(SoundLibraryTest, ClipsAreMadeWhenFirstAskedForOrAheadByAWorkerAlike) {
    std::string dir = ::testing::TempDir() + "skyloop-sounds-lazy-" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    // The unnamed stream is destroyed at the end of the statement, so the file is written and
    // closed before LoadAll reads it.
    std::ofstream(dir + "/lazyhum.snd") << "voice noise decay=0.2 sustain=0\n";
    std::ofstream(dir + "/lazybeep.snd") << "voice sine freq=880 decay=0.1 sustain=0\n";
    ASSERT_EQ(AudioClips::LoadAll(dir), 2);
    EXPECT_TRUE(AudioClips::Has("lazyhum"));
    EXPECT_FALSE(AudioClips::IsMade("lazyhum")) << "made before anyone played it";

    auto onDemand = AudioClips::Get("lazyhum");
    ASSERT_TRUE(onDemand);
    EXPECT_TRUE(AudioClips::IsMade("lazyhum"));
    // Compares pointers, not samples: the second request has to return the very same clip.
    EXPECT_EQ(AudioClips::Get("lazyhum"), onDemand) << "made twice";
    EXPECT_EQ(onDemand->name, "lazyhum");

    BackgroundWork work;
    work.Start(AudioClips::PendingSyntheses(), 2);
    // The clips are checked only after the wait, when the background work is done.
    work.Wait();
    EXPECT_TRUE(AudioClips::IsMade("lazybeep"));
    // The clip made earlier must not be replaced by the background work.
    EXPECT_EQ(AudioClips::Get("lazyhum"), onDemand);
    // What a worker made is what playing it would have made.
    std::string text = "voice sine freq=880 decay=0.1 sustain=0\n";
    EXPECT_EQ(AudioClips::Get("lazybeep")->samples, SynthesizeClip(SoundRecipe::Parse(text)).samples);
    std::filesystem::remove_all(dir);
}

TEST(SoundLibraryTest, BadRecipeNamesItsFile) {
    std::string dir = ::testing::TempDir() + "skyloop-sounds-" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/good.snd") << "voice sine\n";
    std::ofstream(dir + "/broken.snd") << "voice sine\nvoice sine freq=loud\n";
    try {
        AudioClips::LoadAll(dir);
        ADD_FAILURE() << "loaded a broken recipe";
    } catch (const SoundError& e) {
        // The message starts with the bare file name, without its folder, followed by the parser's
        // own line and text.
        EXPECT_EQ(std::string(e.what()).rfind("broken.snd: line 2: ", 0), 0u) << e.what();
    }
    // The valid recipe must be left out too, whichever of the two files the folder listing returns
    // first.
    EXPECT_FALSE(AudioClips::Has("good")) << "nothing is registered from a folder with a broken recipe";
    std::filesystem::remove_all(dir);
}

}  // namespace
