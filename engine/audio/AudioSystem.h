#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "engine/Runtime.h"
#include "engine/audio/Mixer.h"

namespace engine {

// The sound output. Open() connects the shared mixer to an audio device;
// with none (headless, no driver, a failure) the game runs silently and
// the sounds still start, play out their length in frame time and end, so
// tests can follow them. Add it to the Runtime as a frame system.
class AudioSystem : public FrameSystem {
public:
    AudioSystem() = default;
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Opens the default output device; `useDevice` false (headless) skips
    // it. Returns whether a device plays. Without one it says once in the
    // log "audio: no device, running silently".
    bool Open(bool useDevice = true);
    void Close();
    bool hasDevice() const { return device_ != 0; }

    // Without a device, moves the sounds on by the frame's unscaled time.
    void EndFrame() override;

    // The master volume, 0..1, over every sound.
    static void SetMasterVolume(float volume);
    static float MasterVolume();

    // Which sounds were asked to play since the last Runtime started:
    // counted by clip name, device or not.
    static void CountPlay(const std::string& clip);
    static int PlayCount(const std::string& clip);
    static int TotalPlayCount();
    static const std::map<std::string, int>& PlayCounts();

private:
    uint32_t device_ = 0;
    bool initialisedSdl_ = false;
};

}  // namespace engine
