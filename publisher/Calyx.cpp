/*
 * Answers the game's publisher calls from one per-run state, writes a log line for many of them
 * and hands game events on to AnalyticsClient. Consent combines that state with choices stored
 * through Data, and each method here that changes it ends in ApplyConsent, which switches
 * AnalyticsClient on or off. Rewarded videos are passed to the scene's RewardedVideoCard, which
 * keeps the completion until the video ends. An outcome decided in advance waits in the state
 * until a video starts.
 */
#include "publisher/Calyx.h"

#include "core/Data.h"
#include "engine/AnalyticsClient.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "publisher/RewardedVideoCard.h"

Calyx::Calyx() {
    current = this;
}

Calyx::~Calyx() {
    // Cleared only if it still points here, so destroying an older instance after a newer one was
    // built leaves the newer one in place.
    if (current == this) current = nullptr;
}

std::optional<std::string> Calyx::GetPlayerCohort() { return run->cohort; }
void Calyx::SetPlayerCohort(std::optional<std::string> c) { run->cohort = std::move(c); }

void Calyx::OnCreate() { ApplyConsent(); }

void Calyx::OnGameStarted() {
    ++run->gamesStarted;
    engine::Log::Debug("publisher: game started");
    engine::AnalyticsClient::Report("Game Started", {});
}

void Calyx::OnGameFinished(bool levelComplete, float score, const Properties& eventProperties,
                           const Properties&) {
    ++run->gamesFinished;
    engine::Log::Debug(std::string("publisher: game finished, complete=") + (levelComplete ? "yes" : "no") +
                       " score=" + std::to_string(score) + " properties=" + std::to_string(eventProperties.size()));
    engine::AnalyticsClient::Fields fields{{"levelComplete", levelComplete}, {"score", score}};
    // Unpacks each variant so the field receives the int, float or string itself; these follow the
    // two fixed fields.
    for (const auto& property : eventProperties)
        std::visit([&](const auto& v) { fields.emplace_back(property.first, v); }, property.second);
    engine::AnalyticsClient::Report("Game Finished", fields);
}

bool Calyx::ConsentApplies() {
    // An answer given for this run wins over the stored one, even when it is false: with 1 stored,
    // SetConsentApplies(false) still makes this return false.
    if (run->consentApplies) return *run->consentApplies;
    return Data::LoadInt(CONSENT_APPLIES_KEY, 0) != 0;
}

void Calyx::SetConsentApplies(bool applies) {
    run->consentApplies = applies;
    ApplyConsent();
}

void Calyx::RequestGdprApplicability(std::function<void(bool)> callback) {
    // The callback runs before this method returns, so the caller must be ready for the answer
    // when it asks.
    if (callback) callback(ConsentApplies());
}

void Calyx::SetConsentScreen(std::function<void()> open) {
    run->consentScreen = std::move(open);
}

void Calyx::ShowGDPRSettings() {
    // Calling an empty std::function would throw, so a missing page ends in a warning.
    if (!run->consentScreen) {
        engine::Log::Warning("publisher: there is no consent settings page to open");
        return;
    }
    run->consentScreen();
}

// Where consent applies, nothing is given until the player says so.
bool Calyx::PersonalisedAdsConsent() {
    // Where consent does not apply the stored choice is not read, so a stored 0 still gives true.
    // Where it applies, a missing key loads as 0 and counts as refused.
    return !ConsentApplies() || Data::LoadInt(ADS_CONSENT_KEY, 0) != 0;
}
bool Calyx::AnalyticsConsent() { return !ConsentApplies() || Data::LoadInt(ANALYTICS_CONSENT_KEY, 0) != 0; }

// Both choices are saved before ApplyConsent, which reads the analytics one back from Data. Saving
// also makes the key exist, and that stops ShowGDPRBanner from opening the page in later runs.
void Calyx::SetConsent(bool personalisedAds, bool analytics) {
    Data::SaveInt(ADS_CONSENT_KEY, personalisedAds ? 1 : 0);
    Data::SaveInt(ANALYTICS_CONSENT_KEY, analytics ? 1 : 0);
    engine::Log::Info(std::string("publisher: consent stored, personalised adverts ") + (personalisedAds ? "on" : "off") +
                      ", analytics " + (analytics ? "on" : "off"));
    ApplyConsent();
}

void Calyx::ApplyConsent() { engine::AnalyticsClient::SetEnabled(AnalyticsConsent()); }

void Calyx::ShowCrossPromo() {
    if (!run->crossPromoShown) engine::Log::Info("publisher: cross-promotion shown");
    run->crossPromoShown = true;
}

void Calyx::HideCrossPromo() {
    if (run->crossPromoShown) engine::Log::Info("publisher: cross-promotion hidden");
    run->crossPromoShown = false;
}

void Calyx::ShowGDPRBanner() {
    // The banner is the consent page itself, opened once where consent
    // applies and the player has not chosen yet.
    if (!run->gdprBannerShown) engine::Log::Info("publisher: privacy banner requested");
    // Read before the flag is set, or no call would count as the first. The flag is set even if no
    // page opens, so the consent screen must be registered before the first call.
    bool firstAsk = !run->gdprBannerShown;
    run->gdprBannerShown = true;
    if (firstAsk && ConsentApplies() && !Data::HasKey(ANALYTICS_CONSENT_KEY) && run->consentScreen) run->consentScreen();
}

bool Calyx::IsRewardedVideoAvailable() {
    RewardedVideoCard* card = RewardedVideoCard::current();
    return run->videoAvailable && card && card->gameObject().activeInHierarchy() && !card->IsPlaying();
}

void Calyx::ShowRewardedVideo(VideoCompletion onComplete) {
    // Passing this check also guarantees that the card fetched below is not null.
    if (!IsRewardedVideoAvailable()) {
        engine::Log::Warning("publisher: no rewarded video to show");
        if (onComplete) onComplete(false);
        return;
    }
    ++run->videosShown;
    engine::Log::Info("publisher: rewarded video shown");
    RewardedVideoCard* card = RewardedVideoCard::current();
    card->Play(std::move(onComplete));
    // Must follow Play, since the card ignores Decide while idle and Play clears an earlier
    // decision. The reset makes the outcome count for one video only.
    if (run->nextVideoOutcome) {
        card->Decide(*run->nextVideoOutcome);
        run->nextVideoOutcome.reset();
    }
}

void Calyx::SetVideoAvailable(bool available) {
    run->videoAvailable = available;
    engine::Log::Info(std::string("publisher: rewarded videos ") + (available ? "available" : "turned off"));
}

void Calyx::SetNextVideoOutcome(bool finished) {
    RewardedVideoCard* card = RewardedVideoCard::current();
    // A playing video takes the outcome itself. Otherwise it is kept for the next one, and a later
    // call before then replaces it.
    if (card && card->IsPlaying()) {
        card->Decide(finished);
        return;
    }
    run->nextVideoOutcome = finished;
}
