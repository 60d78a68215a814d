/*
 * Turns game events into design events for AnalyticsClient and reports the start and finish of
 * runs to Calyx. Ratings, adverts and finished games are recorded for everyone, with a second "AB
 * Test" event when AbApplies allows it. That needs a cohort and sendEvents, which is turned off
 * for a forced cohort or when the stored session differs from SESSION. OnNewGame remembers the
 * challenge, which OnGameOver uses to tell the two modes apart.
 */
#include "records/Analytics.h"

#include <cmath>

#include "core/Data.h"
#include "engine/AnalyticsClient.h"
#include "engine/LocalTime.h"
#include "engine/Runtime.h"
#include "engine/store/Store.h"
#include "publisher/Calyx.h"
#include "run/Stats.h"

using engine::AnalyticsClient;

namespace {
// A std::string, so that event names can be joined with + between literals.
std::string Session() { return Analytics::SESSION; }
}

std::optional<std::string> Analytics::GetCohort() {
    // The star reaches the optional inside PerRun, so this tests whether a cohort was forced; if
    // so it wins over the one Calyx holds.
    if (*forcedABTest) return *forcedABTest;
    return Calyx::GetPlayerCohort();
}

void Analytics::ForceABTest(const std::string& abTest) {
    forcedABTest = abTest;
    // The instance may not exist yet; OnStart then sees the forced cohort and turns the events off
    // itself.
    if (i) i->sendEvents = false;
}

int Analytics::Today() { return int(std::floor(float(engine::LocalTime::OleDate()))); }

// Callers dereference GetCohort() without a test of their own, relying on has_value() here.
bool Analytics::AbApplies() const { return sendEvents && GetCohort().has_value(); }

void Analytics::OnCreate() {
    Singleton<Analytics>::OnCreate();
    // Every line of the local log names the player's cohort.
    AnalyticsClient::SetCohortSource(&Analytics::GetCohort);
}

void Analytics::OnStart() {
    if (*forcedABTest) sendEvents = false;
    // The session is written only when the key is missing, so it keeps the value of the first
    // launch. A player who first launched under another SESSION therefore stays out of the AB
    // events on every later start.
    if (!Data::HasKey("analyticsSession")) {
        Data::SaveString("analyticsSession", SESSION);
        AnalyticsClient::Record("First Time:App Launched");
        if (AbApplies()) AnalyticsClient::Record("AB Test:" + Session() + ":Installation:" + *GetCohort());
        return;
    }
    if (Data::LoadString("analyticsSession", "") != SESSION) sendEvents = false;
}

void Analytics::OnNewGame(Challenge* challenge) {
    // Null means an endless run; OnGameOver reads it that way.
    currentChallenge = challenge;
    Calyx::OnGameStarted();
    if (AbApplies()) Retention();
}

void Analytics::Retention() {
    int today = Today();
    // The day keys go straight to the store; a new day is written out at once.
    auto& store = engine::Store::Current();
    // The first game counted here only sets the starting day and sends no retention event.
    if (!store.HasKey("dayOfInstallForABTest")) {
        store.SetInt("dayOfInstallForABTest", today);
        store.SetInt("currentPlayDay", today);
        return;
    }
    // Sends at most once per day, and nothing if the clock was set back. With install day 100, the
    // first game on day 103 reports 3 days and a second game that day reports nothing.
    if (today > store.GetInt("currentPlayDay", today)) {
        int days = today - store.GetInt("dayOfInstallForABTest", today);
        store.SetInt("currentPlayDay", today);
        Data::Flush();
        std::string cohort = *GetCohort();
        // The same fact goes out in both orders: cohort B after 3 days gives "B:3" here and "3:B"
        // below.
        AnalyticsClient::Record("AB Test:" + Session() + ":Retention:" + cohort + ":" + std::to_string(days));
        AnalyticsClient::Record("AB Test:" + Session() + ":Retention:" + std::to_string(days) + ":" + cohort);
    }
}

void Analytics::OnGameOver(GameOverType type) {
    // The run may still go on, so nothing is counted until it ends for good.
    if (type == GameOverType::CanContinue) return;
    int rv = Stats::i && Stats::i->IsSecondChanceUsed() ? 1 : 0;
    int score = Stats::i ? Stats::i->GetScore() : 0;
    try {
        Calyx::Properties props{{"rv_used", rv},
                                {"mode", int(currentChallenge ? GameMode::challenge : GameMode::endless)}};
        // An endless run is reported as complete with its score; a challenge reports whether it
        // succeeded, with score 0.
        if (!currentChallenge) Calyx::OnGameFinished(true, float(score), props, {});
        else Calyx::OnGameFinished(type == GameOverType::Success, 0, props, {});
    } catch (const std::exception&) {
        // The publisher's report is best effort; the design events go out anyway.
    }
    if (!currentChallenge) AnalyticsClient::Record("Game Played:Endless", float(score));
    else AnalyticsClient::Record("Game Played:Any Challenge");
    if (AbApplies()) AnalyticsClient::Record("AB Test:" + Session() + ":Game Played:" + *GetCohort());
}

void Analytics::Rated(int stars) {
    AnalyticsClient::Record("Rated", float(stars));
    if (AbApplies()) AnalyticsClient::Record("AB Test:" + Session() + ":Rated:" + *GetCohort(), float(stars));
}

void Analytics::AdShown(const std::string& adType) {
    AnalyticsClient::Record("AdDisplayed:" + adType);
    // The cohort comes before the advert type, as in "Ad Shown:B:Banner"; AdClicked keeps the same
    // order.
    if (AbApplies()) AnalyticsClient::Record("AB Test:" + Session() + ":Ad Shown:" + *GetCohort() + ":" + adType);
}

void Analytics::AdClicked(const std::string& adType) {
    AnalyticsClient::Record("AdClicked:" + adType);
    if (AbApplies()) AnalyticsClient::Record("AB Test:" + Session() + ":Ad Clicked:" + *GetCohort() + ":" + adType);
}
