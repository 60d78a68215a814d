#include "publisher/Calyx.h"

#include "engine/Log.h"
#include "engine/Runtime.h"
#include "publisher/RewardedVideoCard.h"

void Calyx::ResetOnShutdown() {
    static bool hooked = [] {
        engine::Runtime::OnShutdown([] {
            gamesStarted = gamesFinished = 0;
            crossPromoShown = gdprBannerShown = false;
            videoAvailable = true;
            nextVideoOutcome.reset();
            videosShown = 0;
        });
        return true;
    }();
    (void)hooked;
}

Calyx::Calyx() {
    ResetOnShutdown();
    current = this;
}

Calyx::~Calyx() {
    if (current == this) current = nullptr;
}

std::optional<std::string> Calyx::GetPlayerCohort() { return cohort; }
void Calyx::SetPlayerCohort(std::optional<std::string> c) { cohort = std::move(c); }

void Calyx::OnGameStarted() {
    ++gamesStarted;
    engine::Log::Debug("publisher: game started");
}

void Calyx::OnGameFinished(bool levelComplete, float score, const Properties& eventProperties,
                           const Properties&) {
    ++gamesFinished;
    engine::Log::Debug(std::string("publisher: game finished, complete=") + (levelComplete ? "yes" : "no") +
                       " score=" + std::to_string(score) + " properties=" + std::to_string(eventProperties.size()));
}

void Calyx::ShowCrossPromo() {
    if (!crossPromoShown) engine::Log::Info("publisher: cross-promotion shown");
    crossPromoShown = true;
}

void Calyx::HideCrossPromo() {
    if (crossPromoShown) engine::Log::Info("publisher: cross-promotion hidden");
    crossPromoShown = false;
}

void Calyx::ShowGDPRBanner() {
    // No consent is due on this machine: the banner is asked for and noted.
    if (!gdprBannerShown) engine::Log::Info("publisher: privacy banner requested");
    gdprBannerShown = true;
}

bool Calyx::IsRewardedVideoAvailable() {
    RewardedVideoCard* card = RewardedVideoCard::current();
    return videoAvailable && card && card->gameObject().activeInHierarchy() && !card->IsPlaying();
}

void Calyx::ShowRewardedVideo(VideoCompletion onComplete) {
    if (!IsRewardedVideoAvailable()) {
        engine::Log::Warning("publisher: no rewarded video to show");
        if (onComplete) onComplete(false);
        return;
    }
    ++videosShown;
    engine::Log::Info("publisher: rewarded video shown");
    RewardedVideoCard* card = RewardedVideoCard::current();
    card->Play(std::move(onComplete));
    if (nextVideoOutcome) {
        card->Decide(*nextVideoOutcome);
        nextVideoOutcome.reset();
    }
}

void Calyx::SetVideoAvailable(bool available) {
    ResetOnShutdown();
    videoAvailable = available;
    engine::Log::Info(std::string("publisher: rewarded videos ") + (available ? "available" : "turned off"));
}

void Calyx::SetNextVideoOutcome(bool finished) {
    ResetOnShutdown();
    RewardedVideoCard* card = RewardedVideoCard::current();
    if (card && card->IsPlaying()) {
        card->Decide(finished);
        return;
    }
    nextVideoOutcome = finished;
}
