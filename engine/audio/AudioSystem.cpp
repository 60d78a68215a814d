#include "engine/audio/AudioSystem.h"

#include <SDL.h>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

#include "engine/Log.h"
#include "engine/PerRun.h"
#include "engine/Time.h"

namespace engine {
namespace {

constexpr int CHANNELS = 2;
#ifdef __EMSCRIPTEN__
// A browser mixes on the page's own thread, between frames: a longer buffer
// (about 43 ms) rides out a slow frame without a crackle.
constexpr int BUFFER_FRAMES = 2048;
#else
constexpr int BUFFER_FRAMES = 512;  // about 12 ms: a flap is heard at once
#endif

std::map<std::string, int>& Counts() {
    static PerRun<std::map<std::string, int>> counts;
    return *counts;
}

void FillBuffer(void* mixer, Uint8* stream, int bytes) {
    size_t frames = size_t(bytes) / (sizeof(float) * CHANNELS);
    static_cast<Mixer*>(mixer)->Render(reinterpret_cast<float*>(stream), frames, CHANNELS);
}

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
void SilentAlsa(const char*, int, const char*, int, const char*, ...) {}

// SDL loads the ALSA library itself, and without a sound card that library
// prints a dozen lines of its own before SDL reports the failure. Its error
// handler is set on the same (shared) library first, so only our one line
// is shown. Nothing happens when the library is not there.
void QuietAlsa() {
    static bool done = false;
    if (done) return;
    done = true;
    void* alsa = dlopen("libasound.so.2", RTLD_NOW);
    if (!alsa) return;  // kept open: SDL uses it from here on
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&SilentAlsa);
}
#else
void QuietAlsa() {}
#endif

}  // namespace

AudioSystem::~AudioSystem() { Close(); }

bool AudioSystem::Open(bool useDevice) {
    if (device_) return true;
    if (!useDevice) {
        Log::Info("audio: no device, running silently (headless)");
        return false;
    }
    QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("audio: no device, running silently (") + SDL_GetError() + ")");
        return false;
    }
    initialisedSdl_ = true;
    SDL_AudioSpec want{};
    want.freq = AudioClip::SAMPLE_RATE;
    want.format = AUDIO_F32SYS;
    want.channels = CHANNELS;
    want.samples = BUFFER_FRAMES;
    want.callback = FillBuffer;
    want.userdata = &Mixer::Shared();
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware wants, so
    // the mix always runs at the clips' own rate and layout.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        Log::Warning(std::string("audio: no device, running silently (") + SDL_GetError() + ")");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        initialisedSdl_ = false;
        return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    Log::Info(std::string("audio: playing through ") + SDL_GetCurrentAudioDriver());
    return true;
}

void AudioSystem::Close() {
    if (device_) {
        SDL_CloseAudioDevice(device_);  // waits for the device thread to stop
        device_ = 0;
    }
    if (initialisedSdl_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        initialisedSdl_ = false;
    }
}

void AudioSystem::EndFrame() {
    if (!device_) Mixer::Shared().Advance(Time::unscaledDeltaTime());
}

void AudioSystem::SetMasterVolume(float volume) {
    Mixer::Shared().SetMasterVolume(volume);
}

float AudioSystem::MasterVolume() { return Mixer::Shared().masterVolume(); }

void AudioSystem::CountPlay(const std::string& clip) {
    ++Counts()[clip];
}

int AudioSystem::PlayCount(const std::string& clip) {
    auto it = Counts().find(clip);
    return it == Counts().end() ? 0 : it->second;
}

int AudioSystem::TotalPlayCount() {
    int total = 0;
    for (auto& [name, count] : Counts()) total += count;
    return total;
}

const std::map<std::string, int>& AudioSystem::PlayCounts() { return Counts(); }

}  // namespace engine
