#include "publisher/Calyx.h"

#include "core/Data.h"
#include "engine/AnalyticsClient.h"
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
            consentApplies.reset();
            consentScreen = nullptr;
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

void Calyx::OnCreate() { ApplyConsent(); }

void Calyx::OnGameStarted() {
    ++gamesStarted;
    engine::Log::Debug("publisher: game started");
    engine::AnalyticsClient::Report("Game Started", {});
}

void Calyx::OnGameFinished(bool levelComplete, float score, const Properties& eventProperties,
                           const Properties&) {
    ++gamesFinished;
    engine::Log::Debug(std::string("publisher: game finished, complete=") + (levelComplete ? "yes" : "no") +
                       " score=" + std::to_string(score) + " properties=" + std::to_string(eventProperties.size()));
    engine::AnalyticsClient::Fields fields{{"levelComplete", levelComplete}, {"score", score}};
    for (const auto& property : eventProperties)
        std::visit([&](const auto& v) { fields.emplace_back(property.first, v); }, property.second);
    engine::AnalyticsClient::Report("Game Finished", fields);
}

bool Calyx::ConsentApplies() {
    if (consentApplies) return *consentApplies;
    return Data::LoadInt(CONSENT_APPLIES_KEY, 0) != 0;
}

void Calyx::SetConsentApplies(bool applies) {
    ResetOnShutdown();
    consentApplies = applies;
    ApplyConsent();
}

void Calyx::RequestGdprApplicability(std::function<void(bool)> callback) {
    if (callback) callback(ConsentApplies());
}

void Calyx::SetConsentScreen(std::function<void()> open) {
    ResetOnShutdown();
    consentScreen = std::move(open);
}

void Calyx::ShowGDPRSettings() {
    if (!consentScreen) {
        engine::Log::Warning("publisher: there is no consent settings page to open");
        return;
    }
    consentScreen();
}

// Where consent applies, nothing is given until the player says so.
bool Calyx::PersonalisedAdsConsent() {
    return !ConsentApplies() || Data::LoadInt(ADS_CONSENT_KEY, 0) != 0;
}
bool Calyx::AnalyticsConsent() { return !ConsentApplies() || Data::LoadInt(ANALYTICS_CONSENT_KEY, 0) != 0; }

void Calyx::SetConsent(bool personalisedAds, bool analytics) {
    Data::SaveInt(ADS_CONSENT_KEY, personalisedAds ? 1 : 0);
    Data::SaveInt(ANALYTICS_CONSENT_KEY, analytics ? 1 : 0);
    engine::Log::Info(std::string("publisher: consent stored, personalised adverts ") + (personalisedAds ? "on" : "off") +
                      ", analytics " + (analytics ? "on" : "off"));
    ApplyConsent();
}

void Calyx::ApplyConsent() { engine::AnalyticsClient::SetEnabled(AnalyticsConsent()); }

void Calyx::ShowCrossPromo() {
    if (!crossPromoShown) engine::Log::Info("publisher: cross-promotion shown");
    crossPromoShown = true;
}

void Calyx::HideCrossPromo() {
    if (crossPromoShown) engine::Log::Info("publisher: cross-promotion hidden");
    crossPromoShown = false;
}

void Calyx::ShowGDPRBanner() {
    // The banner is the consent page itself, opened once where consent
    // applies and the player has not chosen yet.
    if (!gdprBannerShown) engine::Log::Info("publisher: privacy banner requested");
    bool firstAsk = !gdprBannerShown;
    gdprBannerShown = true;
    if (firstAsk && ConsentApplies() && !Data::HasKey(ANALYTICS_CONSENT_KEY) && consentScreen) consentScreen();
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
