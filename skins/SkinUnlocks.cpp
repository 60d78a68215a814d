/*
 * Turns play results into skin unlocks. Stats totals are checked at launch and again at game over,
 * while the rotation, time and depth of the ball are measured each frame and judged at each hoop
 * passed in endless play. Every rule ends in UnlockSkin, which also rechecks the rewards for the
 * number of skins owned. Records that must outlast a run go through Data, and currentChallenge,
 * null in endless play, decides which rules apply.
 */
#include "skins/SkinUnlocks.h"

#include <cctype>
#include <cmath>
#include <sstream>

#include "core/Challenge.h"
#include "core/App.h"
#include "core/Data.h"
#include "core/Saturating.h"
#include "engine/GameObject.h"
#include "engine/LocalTime.h"
#include "engine/Time.h"
#include "publisher/Calyx.h"
#include "run/Bobble.h"
#include "run/Stats.h"
#include "skins/SkinHowToUnlockPage.h"
#include "skins/SkinsMenuLink.h"
#include "skins/SkinsPage.h"

namespace {

// Empty parts are kept: "a||b" gives three parts and an empty text gives one empty part, so
// callers that count parts must treat empty text separately.
std::vector<std::string> SplitBars(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t bar = text.find('|', start);
        parts.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    return parts;
}

// Accepts an optional sign followed by digits only. "+7" gives 7, while "", "-" and "12a" give
// none; a number too large for int makes stoi throw and also gives none.
std::optional<int> ParseInt(const std::string& text) {
    if (text.empty()) return std::nullopt;
    size_t k = (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (k == text.size()) return std::nullopt;
    for (size_t j = k; j < text.size(); ++j)
        if (!std::isdigit(static_cast<unsigned char>(text[j]))) return std::nullopt;
    try {
        return std::stoi(text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// A missing record reads as 0, so zero and negative values are not written.
void RaiseStored(const char* key, int value) {
    if (value > Data::LoadInt(key, 0)) Data::SaveInt(key, value);
}

// The pictures that every player has from the start do not count as skins played.
bool IsPlainSkin(const Skin& skin) { return skin.GetDefaultState() == Skin::State::Selected; }

}  // namespace

void SkinUnlocks::OnCreate() {
    Singleton<SkinUnlocks>::OnCreate();
    // The callback goes through the singleton pointer, not a captured this, so it does nothing
    // when no instance exists.
    Bobble::onHoopBounces = [](int bounces) {
        if (SkinUnlocks::i) SkinUnlocks::i->CheckHoopBounces(bounces);
    };
}

SkinUnlocks::~SkinUnlocks() {
    // Only the current instance removes the callback; destroying another one must not cut off the
    // one in use.
    if (i == this) Bobble::onHoopBounces = nullptr;
}

// ---- launch ----------------------------------------------------------------

void SkinUnlocks::OnStart() {
    // Runs the stored totals through the same rules as play does, with the already-had flag set,
    // so a threshold passed in an earlier session still yields its skin.
    if (!Stats::i) return;
    const Stats& s = *Stats::i;
    CheckChallengesPlayed(s.GetChallengesPlayed(), true);
    CheckScore(s.GetScore(), true);
    CheckGamesPlayed(s.GetGamesPlayed(), true);
    CheckTotalSkinUnlocked(true);
    CheckSkinPlays(Skin::SkinType::Ball, true);
    CheckTotalSwishes(s.GetTotalSwishes(), true);
}

// ---- unlocking -------------------------------------------------------------

void SkinUnlocks::UnlockSkin(const std::string& skinName, bool alreadyHad) {
    Skin::Get(skinName).Unlock(alreadyHad);
    // Counted after the unlock, because this skin may itself bring the total to a reward.
    CheckTotalSkinUnlocked(alreadyHad);
    if (SkinsMenuLink::refreshMainMenu) SkinsMenuLink::refreshMainMenu();
}

bool SkinUnlocks::SelectedBallIs(const char* name) {
    Skin* ball = Skin::GetSelected(Skin::SkinType::Ball);
    return ball && ball->Name() == name;
}

// ---- the score records -------------------------------------------------------

void SkinUnlocks::CheckScore(int score, bool fromLeaderboard) {
    // The branches exclude each other, so 42 must be hit exactly: 41 and 43 give nothing here.
    // From 150 on, both the bowling and baseball skins are given.
    if (score >= 150) {
        UnlockSkin("bowling", fromLeaderboard);
        UnlockSkin("baseball", fromLeaderboard);
    } else if (score >= 100) {
        UnlockSkin("baseball", fromLeaderboard);
    } else if (score == 42) {
        UnlockSkin("hoopOrangeBack", fromLeaderboard);
    }
    // Skipped at launch, when the ball selected now says nothing about the ball that made the
    // stored score.
    if (!fromLeaderboard && SelectedBallIs("watermelon")) {
        RaiseStored("Best Score With Watermelon", score);
        if (score >= 75) UnlockSkin("wingGreen", false);
    }
    if (lastWasContinue) RaiseStored("Best Score With Second Chance", score);
    if (score >= 50) UnlockSkin("football", fromLeaderboard);
    if (score >= 25) {
        if (lastWasContinue) UnlockSkin("hoopWhiteBack", false);
        UnlockSkin("green", fromLeaderboard);
    }
    // Reads the stored record, not this score, so a good continued run from an earlier session
    // also counts, even when the current run had no continue.
    int secondChance = Data::LoadInt("Best Score With Second Chance", 0);
    if (secondChance >= 50) {
        UnlockSkin("volley", false);
        if (secondChance >= 100) UnlockSkin("BlueFever", false);
    }
}

void SkinUnlocks::CheckHighestHoopStreak(int hoops, bool fromLeaderboard) {
    if (hoops >= 3) UnlockSkin("yellow", fromLeaderboard);
    if (hoops >= 30) UnlockSkin("cd", fromLeaderboard);
    if (hoops >= 50) UnlockSkin("hoopPinkBack", fromLeaderboard);
}

void SkinUnlocks::CheckHighestSwishStreak(int highestSwishStreak, bool fromLeaderboard) {
    if (highestSwishStreak >= 3) UnlockSkin("purple", fromLeaderboard);
    if (highestSwishStreak >= 10) UnlockSkin("pink", fromLeaderboard);
    if (highestSwishStreak >= 15) {
        UnlockSkin("white", fromLeaderboard);
        UnlockSkin("poker", fromLeaderboard);
    }
    if (highestSwishStreak >= 25) UnlockSkin("wingRed", fromLeaderboard);
}

// ---- lifetime and run counters --------------------------------------------

void SkinUnlocks::CheckGamesPlayed(int gamesPlayed, bool alreadyHadIt) {
    // Each threshold stands alone and ownership is not asked: 120 games calls UnlockSkin for "red"
    // and "black" at every check.
    if (gamesPlayed >= 30) UnlockSkin("red", alreadyHadIt);
    if (gamesPlayed >= 100) UnlockSkin("black", alreadyHadIt);
    if (gamesPlayed >= 200) UnlockSkin("moon", alreadyHadIt);
    if (gamesPlayed >= 300) UnlockSkin("PinkFever", alreadyHadIt);
}

void SkinUnlocks::CheckChallengesPlayed(int challengesPlayed, bool alreadyHadIt) {
    if (challengesPlayed >= 100) UnlockSkin("PurpleFever", alreadyHadIt);
    if (challengesPlayed >= 30) UnlockSkin("wingPurple", alreadyHadIt);
}

void SkinUnlocks::CheckHoopsPassedInEndless(int hoops, bool alreadyHadIt) {
    if (hoops >= 1000) UnlockSkin("poolball", alreadyHadIt);
    if (hoops >= 2000) UnlockSkin("watermelon", alreadyHadIt);
}

void SkinUnlocks::CheckTotalSwishes(int swishes, bool alreadyHadIt) {
    if (swishes >= 350) UnlockSkin("RedFever", alreadyHadIt);
    if (swishes >= 200) UnlockSkin("wingBlack", alreadyHadIt);
    if (swishes >= 100) UnlockSkin("hoopPurpleBack", alreadyHadIt);
}

void SkinUnlocks::CheckGameSwishes(int swishes, bool alreadyHadIt) {
    if (swishes >= 15) {
        UnlockSkin("poker", alreadyHadIt);
        if (swishes >= 25) UnlockSkin("wingRed", alreadyHadIt);
    }
    // The record and its reward need the watermelon ball in the run just played, so a check of
    // past totals skips them.
    if (!alreadyHadIt && SelectedBallIs("watermelon")) {
        RaiseStored("Best Swishes With Watermelon", swishes);
        if (swishes >= 25) UnlockSkin("hoopGreenBack", false);
    }
}

void SkinUnlocks::CheckSkinPlays(Skin::SkinType type, bool justChecking) {
    int count = 0;
    if (justChecking) {
        // Only the stored list is counted here; the type plays no part.
        count = int(SplitBars(Data::LoadString("Skins played", "")).size());
    } else {
        Skin* skin = Skin::GetSelected(type);
        if (!skin || IsPlainSkin(*skin)) return;
        const std::string name = skin->Name();
        const std::string stored = Data::LoadString("Skins played", "");
        // Splitting an empty list would give one empty entry and store "name|", so the first skin
        // is saved alone. One skin is below every threshold.
        if (stored.empty()) {
            Data::SaveString("Skins played", name);
            return;
        }
        // Moves the skin to the front and drops its old entry, so each name counts once. With
        // "a|b|c" stored and c played, the list becomes "c|a|b" and the count stays 3.
        std::string list = name;
        count = 1;
        for (const std::string& entry : SplitBars(stored)) {
            if (entry == name) continue;
            list += "|" + entry;
            ++count;
        }
        Data::SaveString("Skins played", list);
    }
    // Each branch repeats the rewards of the lower ones, since only one runs: a count of 26 gives
    // "wingSmile" and "smiley".
    if (count >= 35) {
        UnlockSkin("YellowFever", false);
        UnlockSkin("wingSmile", false);
        UnlockSkin("smiley", false);
    } else if (count >= 25) {
        UnlockSkin("wingSmile", false);
        UnlockSkin("smiley", false);
    } else if (count >= 12) {
        UnlockSkin("smiley", false);
    }
}

int SkinUnlocks::GetSkinsPlay() {
    const std::string stored = Data::LoadString("Skins played", "");
    // Without the empty test, a player with no skins played would count as one.
    return stored.empty() ? 0 : int(SplitBars(stored).size());
}

void SkinUnlocks::CheckLastNonSwishHoopStreak(int nonSwish) {
    if (nonSwish >= 20) UnlockSkin("wingPink", false);
}

void SkinUnlocks::CheckSecondChances(int secondChances) {
    if (secondChances >= 10) UnlockSkin("wingBlue", false);
}

// ---- skins owned -----------------------------------------------------------

void SkinUnlocks::CheckTotalSkinUnlocked(bool alreadyHad) {
    const int n = Skin::GetUnlockedSkinAmount();
    const int m = Skin::GetUnlockedMysterySkinAmount();
    // Only a skin still Locked is unlocked here; a mystery one waits for its own rule.
    auto unlockIfLocked = [&](const char* name) {
        // UnlockSkin calls back into CheckTotalSkinUnlocked, which takes fresh counts. The Locked
        // test ends this recursion, as a skin that has left that state is not unlocked again from
        // here.
        if (Skin::Get(name).GetState() == Skin::State::Locked) UnlockSkin(name, alreadyHad);
    };
    try {
        if (n >= 15) {
            unlockIfLocked("beachball");
            if (n >= 25) unlockIfLocked("hoopBlueBack");
        }
        if (m >= 2) unlockIfLocked("hoopBlackBack");
        if (n >= 30) {
            unlockIfLocked("hoopSmileBack");
            if (n >= 40) unlockIfLocked("GreenFever");
        }
    } catch (const std::out_of_range&) {
        // A catalogue without one of these skins only ends the group.
    }
}

// ---- day streak ------------------------------------------------------------

int SkinUnlocks::Today() { return engine::LocalTime::Now().tm_yday + 1; }

int SkinUnlocks::GetDayStreak() { return Data::LoadInt("Day Streak", 1); }

void SkinUnlocks::CheckDayStreak() {
    // Today() starts at 1 on the first of January, since tm_yday counts from 0. A gap of two or
    // more days restarts the streak at 1, and the next day extends it.
    const int d = Today();
    const int p = Data::LoadInt("Day", 0);
    if (d - p >= 2) {
        Data::SaveInt("Day Streak", 1);
    } else if (d - p == 1) {
        const int s = Data::LoadInt("Day Streak", 1);
        // The tests below use the streak before this increment: s == 1 is the second day in a row,
        // s == 2 the third and s == 6 the seventh. The saturating add keeps a huge streak from
        // overflowing.
        Data::SaveInt("Day Streak", SaturatingAdd(s, 1));
        if (s == 6) UnlockSkin("hypnotic", false);
        if (s == 2) UnlockSkin("hoopCheeseBack", false);
        if (s == 1) UnlockSkin("wingYellow", false);
    }
    // Storing the day makes further calls on the same date see a difference of 0 and leave the
    // streak alone, so OnGameOver can call this twice.
    Data::SaveInt("Day", d);
}

// ---- challenges ------------------------------------------------------------

int SkinUnlocks::CompletedChallenges() { return Challenge::GetCompleteAmount(); }

int SkinUnlocks::MirrorCompletedChallenges() { return Challenge::GetMirrorCompleteAmount(); }

std::string SkinUnlocks::ChallengeId(const Challenge& challenge) {
    // A level's object is named by its number ("19"); its registry name is "Challenge 19".
    return challenge.gameObject().name;
}

void SkinUnlocks::CheckCompletedChallenges(int completed, bool alreadyHadIt) {
    if (completed >= 15) UnlockSkin("blue", alreadyHadIt);
    if (completed >= 30) UnlockSkin("rainbow", alreadyHadIt);
    // Strictly more than 50, so the 51st completion earns it, unlike the two inclusive limits
    // above.
    if (completed > 50) UnlockSkin("yinyang", alreadyHadIt);
}

void SkinUnlocks::CheckMirrorCompletedChallenges(int completed, bool alreadyHadIt) {
    if (completed > 50) UnlockSkin("crest", alreadyHadIt);
}

void SkinUnlocks::ChallengeComplete(const std::string& id) {
    // Tracks the order 1, 6, 2, 7, 3, with lastCompleteID holding the last step reached. A listed
    // id out of turn leaves the progress as it is: after 1 and 6, another 1 keeps it at 6. An id
    // outside the list resets it to -1.
    if (id == "1") {
        if (lastCompleteID == -1) lastCompleteID = 1;
    } else if (id == "6") {
        if (lastCompleteID == 1) lastCompleteID = 6;
    } else if (id == "2") {
        if (lastCompleteID == 6) lastCompleteID = 2;
    } else if (id == "7") {
        if (lastCompleteID == 2) lastCompleteID = 7;
    } else if (id == "3") {
        if (lastCompleteID == 7) UnlockSkin("brain", false);
    } else {
        lastCompleteID = -1;
    }
    ChallengesInARow(id);
}

void SkinUnlocks::ChallengesInARow(const std::string& id) {
    std::optional<int> number = ParseInt(id);
    if (!number) return;
    // Comes before the easy limit because the rainbow goal also counts harder challenges.
    CheckRainbowHoop(*number);
    // The set holds different challenges, so completing one again does not lengthen the row.
    if (*number > EASY_CHALLENGES || completedInARow.count(*number)) return;
    completedInARow.insert(*number);
    const int size = int(completedInARow.size());
    if (size >= Data::LoadInt("Best Easy Challenges In A Row", 0)) Data::SaveInt("Best Easy Challenges In A Row", size);
    if (size >= 10) UnlockSkin("wingInfinity", false);
}

void SkinUnlocks::ChallengeFailed(const std::string& id) {
    std::optional<int> number = ParseInt(id);
    // Failing a challenge above the easy limit, or one whose id is not a number, does not break
    // the row.
    if (!number || *number > EASY_CHALLENGES) return;
    completedInARow.clear();
    Data::SaveInt("Best Easy Challenges In A Row", 0);
}

void SkinUnlocks::CheckRainbowHoop(int number) {
    if (!SelectedBallIs("rainbow")) return;
    const int challenges = Challenge::GetCount();
    // Read from storage once, then kept in memory. Entries that are not numbers or lie outside the
    // vector are dropped, which also covers the empty part that an empty list yields.
    if (!successWithRainbowBall) {
        successWithRainbowBall = std::vector<bool>(size_t(2 * challenges), false);
        for (const std::string& entry : SplitBars(Data::LoadString("Challenges Success With Rainbow Hoop", ""))) {
            std::optional<int> k = ParseInt(entry);
            if (k && *k >= 0 && size_t(*k) < successWithRainbowBall->size()) (*successWithRainbowBall)[size_t(*k)] = true;
        }
    }
    std::vector<bool>& done = *successWithRainbowBall;
    // Challenge numbers start at 1 and the flags at 0: challenge 19 sets flag 18 and is stored as
    // "18".
    if (number - 1 >= 0 && size_t(number - 1) < done.size()) done[size_t(number - 1)] = true;
    int count = 0;
    std::string stored;
    for (size_t k = 0; k < done.size(); ++k) {
        if (!done[k]) continue;
        ++count;
        stored += (stored.empty() ? "" : "|") + std::to_string(k);
    }
    if (count >= challenges) UnlockSkin("hoopRainbowBack", false);
    Data::SaveString("Challenges Success With Rainbow Hoop", stored);
}

// ---- the run ---------------------------------------------------------------

engine::Vec2 SkinUnlocks::BallDirection() {
    // With no ball the direction is a fixed unit vector, so two such frames in a row add no
    // rotation.
    return Bobble::i ? Bobble::i->transform().right() : engine::Vec2{1, 0};
}

float SkinUnlocks::BallHeight() { return Bobble::i ? Bobble::i->transform().position().y : 0; }

void SkinUnlocks::OnNewGame(Challenge* challenge) {
    lastWasContinue = false;
    currentChallenge = challenge;
}

void SkinUnlocks::OnStartGame() {
    // A run starts measuring from the ball's present direction, so turns made before it do not
    // count toward the first hoop.
    totalRotation = 0;
    lastRotation = BallDirection();
    pizzaTimer = 0;
    minHeight = 0;
}

void SkinUnlocks::OnContinue() {
    // Rotation starts over after a continue, while pizzaTimer and minHeight carry on from before
    // it.
    totalRotation = 0;
    lastWasContinue = true;
    lastRotation = BallDirection();
}

void SkinUnlocks::OnBackToMenu() { lastWasContinue = false; }

void SkinUnlocks::OnLateUpdate() {
    engine::Vec2 r = BallDirection();
    // The product of both squared lengths under one root equals the product of the lengths, which
    // turns the dot product below into a cosine. It is tested for zero before dividing.
    float lengths = std::sqrt((lastRotation.x * lastRotation.x + lastRotation.y * lastRotation.y) * (r.x * r.x + r.y * r.y));
    if (lengths > 0) {
        // Rounding can push the cosine just past 1, where acos gives NaN, and a NaN would stay in
        // the sum until the next reset.
        float cosine = std::clamp((lastRotation.x * r.x + lastRotation.y * r.y) / lengths, -1.0f, 1.0f);
        // acos gives an angle without a sign, so turning 10 degrees one way and 10 back adds 20,
        // not 0.
        totalRotation += std::acos(cosine) * engine::RAD2DEG;
    }
    lastRotation = r;
    // Rotation is summed in every state, but time and depth only while playing.
    if (App::GetState() != App::State::Playing) return;
    pizzaTimer += engine::Time::deltaTime();
    CheckBobbleHeight();
}

void SkinUnlocks::CheckBobbleHeight() {
    float y = BallHeight();
    if (y < minHeight) minHeight = y;
}

void SkinUnlocks::OnPassHoop(int32_t swish) {
    // Hoops passed in a challenge earn nothing here and do not reset the rotation or the timer.
    if (currentChallenge) return;
    if (swish >= 4) UnlockSkin("purple", false);
    CheckDeltaRotationSinceLastHoop();
    CheckTimeSinceLastHoop();
    CheckMinBobbleHeight();
}

void SkinUnlocks::CheckDeltaRotationSinceLastHoop() {
    if (Stats::i) Stats::i->CheckHighestRotationBetweenHoops(int(std::floor(totalRotation)));
    if (totalRotation >= EARTH_ROTATION) UnlockSkin("earth", false);
    // Each hoop starts a new measurement, so the rotation must build up between two hoops and not
    // over the whole run.
    totalRotation = 0;
}

void SkinUnlocks::CheckTimeSinceLastHoop() {
    if (pizzaTimer > PIZZA_TIME) UnlockSkin("pizza", false);
    pizzaTimer = 0;
}

void SkinUnlocks::CheckMinBobbleHeight() {
    // Unlike rotation and time, the lowest point is kept after a hoop: one deep dip counts at any
    // later hoop until OnStartGame resets it.
    if (minHeight <= BUOY_DEPTH) UnlockSkin("buoy", false);
}

void SkinUnlocks::CheckHoopBounces(int bounces) {
    // The record also rises during challenges, but the skin needs endless play.
    RaiseStored("Best Bounces On Same Hoop", bounces);
    if (bounces >= 5 && !currentChallenge) UnlockSkin("wingOrange", false);
}

void SkinUnlocks::OnGameOver(GameOverType type) {
    // A run that can still continue is not counted yet; the rules below wait for a game over of
    // another type.
    if (type == GameOverType::CanContinue || !Stats::i) return;
    const Stats& s = *Stats::i;
    CheckDayStreak();
    if (!currentChallenge) {
        CheckGamesPlayed(s.GetGamesPlayed(), false);
        CheckHoopsPassedInEndless(s.GetTotalHoopsInEndless(), false);
        CheckTotalSwishes(s.GetTotalSwishes(), false);
        CheckGameSwishes(s.GetLastSwishes(), false);
        CheckSkinPlays(Skin::SkinType::Ball, false);
        CheckSkinPlays(Skin::SkinType::Wing, false);
        CheckSkinPlays(Skin::SkinType::Hoop, false);
        CheckLastNonSwishHoopStreak(s.GetLastHighestNonSwishStreak());
    } else {
        const std::string id = ChallengeId(*currentChallenge);
        if (type == GameOverType::Fail) {
            ChallengeFailed(id);
        } else {
            CheckCompletedChallenges(CompletedChallenges(), false);
            CheckMirrorCompletedChallenges(MirrorCompletedChallenges(), false);
            ChallengeComplete(id);
            // The swishes of the run must equal the hoop count of the challenge, which asks for a
            // swish at every hoop.
            if (id == "19" && currentChallenge->GetHoopCount() == s.GetLastSwishes()) UnlockSkin("wingRainbow", false);
        }
        CheckChallengesPlayed(s.GetChallengesPlayed(), false);
    }
    CheckSecondChances(s.GetSecondChances());
    CheckDayStreak();
}

// ---- rewarded videos -------------------------------------------------------

int SkinUnlocks::GetAdsWatchedForYellowHoop() {
    // A negative value means the stored count has not been read yet; later calls use the copy in
    // memory.
    if (yellowHoopAdsWatched < 0) yellowHoopAdsWatched = Data::LoadInt("Ads For Yellow Hoop", 0);
    return yellowHoopAdsWatched;
}

void SkinUnlocks::WatchVideo() {
    if (!Calyx::IsRewardedVideoAvailable()) return;
    // The video ends later, when this object may be gone, so the callback looks the instance up
    // again.
    Calyx::ShowRewardedVideo([](bool finished) {
        if (SkinUnlocks::i) SkinUnlocks::i->VideoWatched(finished);
    });
}

void SkinUnlocks::VideoWatched(bool finished) {
    if (!finished) return;
    SkinHowToUnlockPage* page = SkinHowToUnlockPage::i;
    // The skin on the open page decides what the video pays for. "tennis" takes a single video;
    // any other skin, or no page at all, counts toward the yellow hoop.
    Skin* skin = page ? page->GetCurrentSkin() : nullptr;
    if (skin && skin->Name() == "tennis") {
        page->Hide();
        UnlockSkin("tennis", false);
    } else {
        yellowHoopAdsWatched = SaturatingAdd(GetAdsWatchedForYellowHoop(), 1);
        // Saved before the limit is tested, so partial progress lasts across sessions.
        Data::SaveInt("Ads For Yellow Hoop", yellowHoopAdsWatched);
        if (yellowHoopAdsWatched < YELLOW_HOOP_VIDEOS) {
            // Below the limit the page stays open and redraws its description, and the return
            // skips showing the skins page.
            if (page) page->Refresh();
            return;
        }
        if (page) page->Hide();
        UnlockSkin("hoopYellowBack", false);
    }
    if (SkinsPage::i) SkinsPage::i->Show();
}
