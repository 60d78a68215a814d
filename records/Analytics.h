#pragma once
#include <optional>
#include <string>

#include "core/Singleton.h"
#include "engine/PerRun.h"

// Reports the game's use as design events and to the publisher at the start
// and finish of each run, and gives everyone the player's A/B cohort.
class Analytics : public Singleton<Analytics> {
public:
    static constexpr const char* SESSION = "Active Users (1.6.4)";
    enum class GameMode { endless = 0, challenge = 1 };

    static std::optional<std::string> GetCohort();
    static void ForceABTest(const std::string& abTest);

    void Rated(int stars);
    void AdShown(const std::string& adType);
    void AdClicked(const std::string& adType);
    void onRewardedVideoShown(const std::string&) { AdShown("Rewarded Video"); }
    void onRewardedVideoClickedEvent(const std::string&) { AdClicked("Rewarded Video"); }
    void onInterstitialShown(const std::string&) { AdShown("Interstitial"); }
    void onInterstitialClicked(const std::string&) { AdClicked("Interstitial"); }
    void onBannerShown(const std::string&, float) { AdShown("Banner"); }
    void onBannerClicked(const std::string&) { AdClicked("Banner"); }

    bool SendsEvents() const { return sendEvents; }
    // Day number: whole days of the local date as an OLE Automation date.
    static int Today();

    void OnCreate() override;
    void OnStart() override;

protected:
    void OnNewGame(Challenge* challenge) override;
    void OnGameOver(GameOverType type) override;

private:
    bool AbApplies() const;
    void Retention();

    bool sendEvents = true;
    Challenge* currentChallenge = nullptr;
    static inline engine::PerRun<std::optional<std::string>> forcedABTest;
};
