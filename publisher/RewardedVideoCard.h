#pragma once
#include <functional>
#include <optional>

#include "engine/Component.h"

namespace engine {
class UiButton;
class UiGroup;
class UiImage;
class UiRect;
class UiText;
}

// The game's own rewarded video: a full-screen card that plays for LENGTH
// seconds of unscaled time with a countdown and a close button. Watched to
// the end it reports finished; closed early it reports not finished. Its
// completion runs exactly once, from the main loop. The scene builds the
// card's widgets and hands them over; the card hides itself until played.
class RewardedVideoCard : public engine::Component {
public:
    using Completion = std::function<void(bool finished)>;
    static constexpr float LENGTH = 5;

    // Set by the scene.
    engine::UiText* countdown = nullptr;   // whole seconds left
    engine::UiImage* progress = nullptr;   // a ring that empties as the video plays
    engine::UiButton* closeButton = nullptr;
    engine::UiRect* picture = nullptr;     // something that moves, so the card reads as a video

    ~RewardedVideoCard() override;
    // The card of the running scene, if one is built.
    static RewardedVideoCard* current() { return instance; }

    bool IsPlaying() const { return playing; }
    // Shows the card and starts the video; `onComplete` hears how it ended.
    void Play(Completion onComplete);
    // Decides how the video on screen ends; it ends so on its next frame.
    void Decide(bool finished);
    // The close button: the video ends now, not watched to its end.
    void Close();
    float Remaining() const;

    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void End(bool finished);
    void ShowTime();

    static inline RewardedVideoCard* instance = nullptr;
    engine::UiGroup* group = nullptr;
    Completion completion;
    std::optional<bool> decided;
    float elapsed = 0;
    bool playing = false;
};
