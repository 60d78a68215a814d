/*
 * Runs the rewarded video as a timer on a card of widgets. Play stores the completion and shows
 * the card, OnUpdate adds up unscaled time, and ShowTime redraws the widgets from it. A timeout, a
 * decided outcome and the close button all finish through End, which hides the card and then calls
 * the completion. Destroying the component drops the completion without calling it.
 */
#include "publisher/RewardedVideoCard.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"

namespace {
constexpr float BOUNCE_HEIGHT = 140;  // canvas units
constexpr float BOUNCES_PER_SECOND = 1.5f;
}  // namespace

RewardedVideoCard::~RewardedVideoCard() {
    if (instance == this) instance = nullptr;
}

void RewardedVideoCard::OnCreate() {
    instance = this;
    group = gameObject().GetComponent<engine::UiGroup>();
    if (group) group->SetShown(false);
    // The button must be set before OnCreate, or no listener is attached. The listener holds a
    // bare pointer to this card.
    if (closeButton) closeButton->onClick.AddListener([this] { Close(); });
}

void RewardedVideoCard::Play(Completion onComplete) {
    if (playing) {
        // One video at a time: the caller that came second hears at once that it saw nothing.
        engine::Log::Warning("publisher: a rewarded video is already playing");
        if (onComplete) onComplete(false);
        return;
    }
    completion = std::move(onComplete);
    decided.reset();
    elapsed = 0;
    // Set before ShowTime, because Remaining gives 0 while idle and the countdown would open on 0
    // instead of 5.
    playing = true;
    if (group) group->SetShown(true);
    ShowTime();
}

void RewardedVideoCard::Decide(bool finished) {
    // Only noted here; OnUpdate acts on it, so the completion does not run inside the caller's own
    // call.
    if (playing) decided = finished;
}

void RewardedVideoCard::Close() {
    if (playing) End(false);
}

float RewardedVideoCard::Remaining() const { return playing ? std::max(0.0f, LENGTH - elapsed) : 0.0f; }

void RewardedVideoCard::OnUpdate() {
    if (!playing) return;
    // Checked before the clock, so a decided abort wins even on the frame where the time would run
    // out.
    if (decided) {
        End(*decided);
        return;
    }
    // The video plays on while the game's clock is slowed or stopped.
    elapsed += engine::Time::unscaledDeltaTime();
    if (elapsed >= LENGTH) {
        End(true);
        return;
    }
    ShowTime();
}

void RewardedVideoCard::OnDestroy() {
    // The scene is going away with the program: nobody is left to hear the end.
    if (playing) engine::Log::Debug("publisher: rewarded video dropped with its scene");
    playing = false;
    completion = nullptr;
}

void RewardedVideoCard::End(bool finished) {
    playing = false;
    decided.reset();
    if (group) group->SetShown(false);
    engine::Log::Info(std::string("publisher: rewarded video ") + (finished ? "watched to its end" : "closed early"));
    // The completion is moved out and playing is already false before the call, so it may start
    // another video with Play without its new completion being wiped.
    Completion call = std::move(completion);
    completion = nullptr;
    if (call) call(finished);
}

void RewardedVideoCard::ShowTime() {
    float left = Remaining();
    // Rounded up: 4.2 seconds left shows 5, and the last 0.3 seconds show 1.
    if (countdown) countdown->text = std::to_string(int(std::ceil(left)));
    if (progress) progress->fillAmount = left / LENGTH;
    if (picture) {
        // The absolute sine touches 0 every 2/3 of a second and peaks halfway: at 1/3 of a second
        // the angle is half of pi, so the picture stands at 140.
        float bounce = std::fabs(std::sin(elapsed * BOUNCES_PER_SECOND * 3.14159265f));
        picture->anchoredPosition.y = bounce * BOUNCE_HEIGHT;
    }
}
