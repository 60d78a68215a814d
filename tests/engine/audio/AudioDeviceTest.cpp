/*
 * Plays a short tone through AudioSystem with SDL pointed at another audio driver, then judges the
 * result from outside. For the sound itself the disk driver records the device's output to a
 * temporary file, and the tests examine the raw samples after the device is closed. The driver is
 * chosen through environment variables, so these have to be set before AudioSystem::Open and are
 * put back when the helper objects go out of scope. The last test asks for a driver that does not
 * exist and expects the game to carry on without a device.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Synth.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Points SDL's audio at another driver for one test, then back.
class AudioDriver {
public:
    explicit AudioDriver(const char* driver) {
        const char* old = std::getenv("SDL_AUDIODRIVER");
        // Copied into a string at once, because the setenv below may invalidate the pointer getenv
        // returned.
        previous_ = old ? old : "";
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~AudioDriver() {
        // A variable that was unset and one that was set but empty are both left unset.
        if (previous_.empty()) unsetenv("SDL_AUDIODRIVER");
        else setenv("SDL_AUDIODRIVER", previous_.c_str(), 1);
        unsetenv("SDL_DISKAUDIOFILE");
        unsetenv("SDL_DISKAUDIODELAY");
    }
private:
    std::string previous_;
};

// The disk driver writes what the device plays, raw, to a file.
class DiskOutput {
public:
    // driver_ is declared first, so it is built first and destroyed last: the file is removed
    // before the environment is put back.
    DiskOutput() : driver_("disk") {
        // The process id keeps parallel test runs apart, the counter keeps apart several outputs
        // within one run.
        file_ = fs::temp_directory_path() / ("skyloop-audio-" + std::to_string(getpid()) + "-" +
                                             std::to_string(counter_++) + ".raw");
        setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "1", 1);  // ms between buffers: faster than real time
    }
    ~DiskOutput() { fs::remove(file_); }
    std::vector<float> Read() const {
        std::ifstream in(file_, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Whole floats only: 10 bytes would give 2 samples and drop the rest. A file that cannot
        // be opened gives an empty vector.
        std::vector<float> samples(bytes.size() / sizeof(float));
        std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
        return samples;
    }
private:
    AudioDriver driver_;
    fs::path file_;
    static inline int counter_ = 0;
};

class AudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        AudioClips::Register("tone", SynthesizeClip(SoundRecipe::Parse("voice sine freq=440 gain=0.8 decay=0 hold=0.2\n")));
    }
    // Plays the tone to its end through a freshly opened device; returns what it wrote.
    std::vector<float> PlayThroughDisk(float master) {
        // Declared before audio, so the driver is in place when Open runs and the file outlives
        // the audio system.
        DiskOutput disk;
        AudioSystem audio;
        EXPECT_TRUE(audio.Open());
        EXPECT_TRUE(audio.hasDevice());
        AudioSystem::SetMasterVolume(master);
        auto& source = GameObject::Create("speaker")->AddComponent<AudioSource>("tone");
        source.Play();
        // The tone takes about 0.2 s; the deadline turns a device that never pulls into a failed
        // test instead of a hang.
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (source.isPlaying() && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_FALSE(source.isPlaying()) << "the device never pulled the sound to its end";
        // Closed before reading, so the file is no longer being written.
        audio.Close();
        return disk.Read();
    }
    Runtime runtime;
};

TEST_F(AudioDeviceTest, PlayedClipReachesTheDevice) {
    std::vector<float> pcm = PlayThroughDisk(1.0f);
    size_t toneFrames = AudioClips::Get("tone")->samples.size();
    // Two floats per frame, one for each channel. The file may be longer, with silence around the
    // tone.
    ASSERT_GE(pcm.size(), toneFrames * 2);
    float peak = 0;
    size_t loud = 0;
    for (float s : pcm) {
        peak = std::max(peak, std::fabs(s));
        if (std::fabs(s) > 0.1f) ++loud;
    }
    EXPECT_NEAR(peak, 0.8f, 0.02f);
    // One channel holds at most toneFrames loud samples, so a higher count needs both.
    EXPECT_GT(loud, toneFrames);  // most of the tone, on both channels
    for (size_t i = 0; i + 1 < pcm.size(); i += 2) ASSERT_EQ(pcm[i], pcm[i + 1]) << "left and right differ";
}

TEST_F(AudioDeviceTest, MasterVolumeZeroIsSilence) {
    std::vector<float> pcm = PlayThroughDisk(0.0f);
    // Without this check an empty recording would pass as silence.
    ASSERT_GE(pcm.size(), AudioClips::Get("tone")->samples.size() * 2);
    for (float s : pcm) ASSERT_EQ(s, 0.0f);
}

TEST_F(AudioDeviceTest, MissingDriverMeansSilenceAndOneWarning) {
    AudioDriver none("no-such-driver");
    // Emptied first, so the warning found below comes from this Open.
    Log::Clear();
    AudioSystem audio;
    EXPECT_FALSE(audio.Open());
    EXPECT_FALSE(audio.hasDevice());
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "audio: no device, running silently"));
    auto& source = GameObject::Create("speaker")->AddComponent<AudioSource>("tone");
    source.Play();  // the game goes on
    EXPECT_TRUE(source.isPlaying());
}

}  // namespace
