#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>

#include "engine/Component.h"
#include "engine/PerRun.h"

// The publisher services the game calls. There is no publisher SDK on this
// machine: this is our own small local layer that does the least the game
// needs and logs what it was asked, so nothing pretends to be an advert network.
class Calyx : public engine::Component {
public:
    using Property = std::variant<int, float, std::string>;
    using Properties = std::map<std::string, Property>;

    Calyx();
    ~Calyx() override;
    static Calyx* instance() { return current; }

    // The player's A/B cohort, or none. Set from the command line (--cohort).
    static std::optional<std::string> GetPlayerCohort();
    static void SetPlayerCohort(std::optional<std::string> cohort);

    static void OnGameStarted();
    static void OnGameFinished(bool levelComplete, float score, const Properties& eventProperties,
                               const Properties& contextProperties);

    // Cross-promotion of other games and the privacy-consent banner. There is
    // no advert network here: the layer only keeps whether each is shown.
    static void ShowCrossPromo();
    static void HideCrossPromo();
    static void ShowGDPRBanner();
    static bool IsCrossPromoShown() { return run->crossPromoShown; }

    // Privacy consent. Whether it applies to the player is decided here by
    // --consent-applies or by the stored "Privacy Consent Applies" (1); the
    // answer comes at once, through the callback. The consent settings screen
    // is the game's own page, registered by the interface; the player's
    // choices are stored, and with analytics refused nothing is recorded.
    static void RequestGdprApplicability(std::function<void(bool isApplicable)> callback);
    static void ShowGDPRSettings();
    static bool ConsentApplies();
    static void SetConsentApplies(bool applies);
    static void SetConsentScreen(std::function<void()> open);
    static bool PersonalisedAdsConsent();
    static bool AnalyticsConsent();
    static void SetConsent(bool personalisedAds, bool analytics);
    static constexpr const char* CONSENT_APPLIES_KEY = "Privacy Consent Applies";
    static constexpr const char* ADS_CONSENT_KEY = "Consent Personalised Ads";
    static constexpr const char* ANALYTICS_CONSENT_KEY = "Consent Analytics";
    static bool IsGDPRBannerShown() { return run->gdprBannerShown; }

    // Rewarded videos: our own short card (RewardedVideoCard), not an advert.
    // Available when the setting allows it and the scene has a card that is
    // free. The completion runs exactly once, on the main thread, with true
    // only when the video was watched to its end; with no video to show it
    // runs at once with false.
    using VideoCompletion = std::function<void(bool finished)>;
    static bool IsRewardedVideoAvailable();
    static void ShowRewardedVideo(VideoCompletion onComplete);
    // --no-video turns videos off for the whole run of the program.
    static void SetVideoAvailable(bool available);
    // Decides how the video on screen ends, or else the next one shown
    // (headless scripts: "video finish" / "video abort").
    static void SetNextVideoOutcome(bool finished);
    // The outcome decided for the next video, if one is.
    static std::optional<bool> NextVideoOutcome() { return run->nextVideoOutcome; }
    static int VideosShown() { return run->videosShown; }

    static int GamesStarted() { return run->gamesStarted; }
    static int GamesFinished() { return run->gamesFinished; }

    void OnCreate() override;

private:
    static void ApplyConsent();

    static inline Calyx* current = nullptr;
    // What the publisher services know during one run of the program.
    struct RunState {
        std::optional<std::string> cohort;
        int gamesStarted = 0;
        int gamesFinished = 0;
        bool crossPromoShown = false;
        bool gdprBannerShown = false;
        bool videoAvailable = true;
        std::optional<bool> nextVideoOutcome;
        int videosShown = 0;
        std::optional<bool> consentApplies;  // from the command line
        std::function<void()> consentScreen;
    };
    static engine::PerRun<RunState> run;
};

inline engine::PerRun<Calyx::RunState> Calyx::run;
