#pragma once
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/Math.h"
#include "skins/Skin.h"

// Decides when each skin unlocks: lifetime and per-run statistics, the score
// records, day streaks, challenge progress, the ball's antics during a run
// and rewarded videos. An unlock earned now is announced; one restored from
// what the player already had (at launch, or from a loaded record) is silent.
class SkinUnlocks : public Singleton<SkinUnlocks> {
public:
    static constexpr int EASY_CHALLENGES = 17;  // challenges numbered up to this are the easy ones
    static constexpr float EARTH_ROTATION = 1800;
    static constexpr float PIZZA_TIME = 8;
    static constexpr float BUOY_DEPTH = -8.5f;
    static constexpr int YELLOW_HOOP_VIDEOS = 5;

    void OnCreate() override;
    void OnStart() override;
    void OnLateUpdate() override;
    ~SkinUnlocks() override;

    // From the score records.
    void CheckScore(int score, bool fromLeaderboard);
    void CheckHighestHoopStreak(int hoops, bool fromLeaderboard);
    void CheckHighestSwishStreak(int highestSwishStreak, bool fromLeaderboard);
    // From the ball: contacts with the hoop it touched last, so far.
    void CheckHoopBounces(int bounces);
    // The video button of the how-to-unlock page.
    void WatchVideo();
    void VideoWatched(bool finished);

    static int GetDayStreak();
    int GetAdsWatchedForYellowHoop();
    static int GetSkinsPlay();
    // Throws std::out_of_range for a name no skin bears.
    void UnlockSkin(const std::string& skinName, bool alreadyHad);

    // The rule groups.
    void CheckGamesPlayed(int gamesPlayed, bool alreadyHadIt);
    void CheckChallengesPlayed(int challengesPlayed, bool alreadyHadIt);
    void CheckHoopsPassedInEndless(int hoops, bool alreadyHadIt);
    void CheckTotalSwishes(int swishes, bool alreadyHadIt);
    void CheckGameSwishes(int swishes, bool alreadyHadIt);
    void CheckSkinPlays(Skin::SkinType type, bool justChecking);
    void CheckLastNonSwishHoopStreak(int nonSwish);
    void CheckCompletedChallenges(int completed, bool alreadyHadIt);
    void CheckMirrorCompletedChallenges(int completed, bool alreadyHadIt);
    void CheckSecondChances(int secondChances);
    void CheckTotalSkinUnlocked(bool alreadyHad);
    void CheckDayStreak();
    void ChallengeComplete(const std::string& id);
    void ChallengeFailed(const std::string& id);
    void ChallengesInARow(const std::string& id);
    void CheckRainbowHoop(int number);
    void CheckDeltaRotationSinceLastHoop();
    void CheckTimeSinceLastHoop();
    void CheckMinBobbleHeight();
    void CheckBobbleHeight();

    // Challenges completed in the normal and the mirrored list.
    static int CompletedChallenges();
    static int MirrorCompletedChallenges();
    // The id the rules know a challenge by: its object's name, its number as text ("19").
    static std::string ChallengeId(const Challenge& challenge);
    // The day of the year (1-366) of the game's local clock.
    static int Today();

    bool LastWasContinue() const { return lastWasContinue; }
    float TotalRotation() const { return totalRotation; }
    float PizzaTimer() const { return pizzaTimer; }
    float MinHeight() const { return minHeight; }
    int LastCompleteID() const { return lastCompleteID; }
    const std::set<int>& CompletedInARow() const { return completedInARow; }

protected:
    void OnNewGame(Challenge* challenge) override;
    void OnStartGame() override;
    void OnPassHoop(int32_t swish) override;
    void OnGameOver(GameOverType type) override;
    void OnContinue() override;
    void OnBackToMenu() override;

private:
    static bool SelectedBallIs(const char* name);
    static engine::Vec2 BallDirection();
    static float BallHeight();

    bool lastWasContinue = false;
    engine::Vec2 lastRotation{0, 0};
    float totalRotation = 0;
    float pizzaTimer = 0;
    Challenge* currentChallenge = nullptr;
    int yellowHoopAdsWatched = -1;
    float minHeight = 0;
    int lastCompleteID = -1;
    std::set<int> completedInARow;
    std::optional<std::vector<bool>> successWithRainbowBall;
};
