/*
 * Fills the page that tells how to earn a skin, and lets the player wear that skin for a game
 * after a rewarded video. SetSkinHowToUnlock picks the buttons and icons, then RefreshDescription
 * splits the description at "|" into a text to translate and a progress part that ProgressLine
 * turns into numbers. TrySkin plays the video and ApplyTrySkin starts the game with the skin on,
 * keeping the selected one in realSkin. OnNewGame puts that one back at the next game, unless
 * SkinJustSelected has dropped it.
 */
#include "skins/SkinHowToUnlockPage.h"

#include <map>
#include <optional>

#include "core/Data.h"
#include "core/Translator.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "publisher/Calyx.h"
#include "run/Stats.h"
#include "skins/Skin.h"
#include "skins/SkinSprite.h"
#include "skins/SkinUnlocks.h"
#include "skins/SkinsMenuLink.h"
#include "skins/SkinsPage.h"

namespace {

void SetOn(engine::UiImage* image, bool on) {
    if (image) image->SetEnabled(on);
}

void ShowGroup(engine::UiGroup* group, bool shown) {
    if (group) group->SetShown(shown);
}

// Takes the getter as a member pointer, so the test for a missing Stats stands in one place;
// without Stats the value is 0.
int StatOf(int (Stats::*getter)() const) { return Stats::i ? (Stats::i->*getter)() : 0; }

// Kinds counted against a target written after the "/".
std::optional<int> CountedValue(const std::string& kind) {
    if (kind == "games") return StatOf(&Stats::GetGamesPlayed);
    if (kind == "challengesPlayed") return StatOf(&Stats::GetChallengesPlayed);
    if (kind == "hoops") return StatOf(&Stats::GetTotalHoopsInEndless);
    if (kind == "swishes") return StatOf(&Stats::GetTotalSwishes);
    if (kind == "secondChances") return StatOf(&Stats::GetSecondChances);
    if (kind == "challenges") return SkinUnlocks::CompletedChallenges();
    if (kind == "mirrorChallenges") return SkinUnlocks::MirrorCompletedChallenges();
    if (kind == "skins") return Skin::GetUnlockedSkinAmount();
    if (kind == "mysterySkins") return Skin::GetUnlockedMysterySkinAmount();
    if (kind == "skinsPlay") return SkinUnlocks::GetSkinsPlay();
    if (kind == "dayStreak") return SkinUnlocks::GetDayStreak();
    if (kind == "yellowHoopAds") return SkinUnlocks::i ? SkinUnlocks::i->GetAdsWatchedForYellowHoop() : 0;
    // An unknown kind is kept apart from a count of 0: ProgressLine then gives no line at all.
    return std::nullopt;
}

// Kinds shown as the best value so far.
std::optional<int> BestValue(const std::string& kind) {
    static const std::map<std::string, const char*> records{
        {"score", "Best Score"}, {"hoopStreak", "Highest Hoop Streak"}, {"swishStreak", "Highest Swish Streak"}};
    // These values are read straight from the saved data under these exact keys; a key that
    // doesn't match what was saved reads as 0.
    static const std::map<std::string, const char*> stored{
        {"hoopStreakWithoutSwishes", "Best Non Swish Streak"},
        {"scoreWithWatermelon", "Best Score With Watermelon"},
        {"swishesWithWatermelon", "Best Swishes With Watermelon"},
        {"scoreSecondChance", "Best Score With Second Chance"},
        {"bounces", "Best Bounces On Same Hoop"},
        {"easyChallengesInARow", "Best Easy Challenges In A Row"}};
    if (auto it = records.find(kind); it != records.end()) return SkinsMenuLink::Record(it->second);
    if (auto it = stored.find(kind); it != stored.end()) return Data::LoadInt(it->second, 0);
    // The same word means something else with a target: "swishes/500" goes to CountedValue and
    // shows the total, plain "swishes" shows the best count.
    if (kind == "swishes") return StatOf(&Stats::GetBestSwishCount);
    if (kind == "rotations") return StatOf(&Stats::GetHighestRotationBetweenHoops);
    return std::nullopt;
}

// Works on its own copy and fills the first {0}; a translation without the mark comes back
// unchanged, without the value.
std::string Fill(std::string text, const std::string& value) {
    size_t at = text.find("{0}");
    if (at != std::string::npos) text.replace(at, 3, value);
    return text;
}

}  // namespace

// The "/" decides the form. "games/200" after 37 games gives "(37/200)", with the target copied as
// text and not read as a number. "score" with a record of 42 gives the translated "Best: {0}"
// filled with 42.
std::optional<std::string> SkinHowToUnlockPage::ProgressLine(const std::string& kindAndTarget) {
    size_t slash = kindAndTarget.find('/');
    if (slash != std::string::npos) {
        std::optional<int> value = CountedValue(kindAndTarget.substr(0, slash));
        if (!value) return std::nullopt;
        return "(" + std::to_string(*value) + "/" + kindAndTarget.substr(slash + 1) + ")";
    }
    // The multiplier shown is one above the stored streak: a record of 3 reads "x4".
    if (kindAndTarget == "swishStreakx4")
        return Fill(Translator::Translate("Best: {0}"), "x" + std::to_string(SkinsMenuLink::Record("Highest Swish Streak") + 1));
    std::optional<int> best = BestValue(kindAndTarget);
    if (!best) return std::nullopt;
    return Fill(Translator::Translate("Best: {0}"), std::to_string(*best));
}

void SkinHowToUnlockPage::ChooseLayout(Layout chosen) {
    layout = chosen;
    ShowGroup(oneButton, chosen == Layout::OneButton);
    ShowGroup(twoButtons, chosen == Layout::TwoButtons);
    ShowGroup(tryButtons, chosen == Layout::TryButtons);
}

void SkinHowToUnlockPage::SetSkinHowToUnlock(Skin* skin) {
    if (!skin) return;
    currentSkin = skin;
    const bool mystery = skin->IsMystery();
    // Tested before the names, so "tennis" and "hoopYellowBack" also get the single button while
    // no video is available.
    if (mystery || !Calyx::IsRewardedVideoAvailable())
        ChooseLayout(Layout::OneButton);
    else if (skin->Name() == "tennis" || skin->Name() == "hoopYellowBack")
        ChooseLayout(Layout::TwoButtons);
    else
        ChooseLayout(Layout::TryButtons);

    const std::string& description = skin->GetDescription();
    size_t bar = description.find('|');
    // Position of the bar, or -1 without one. In "Play 200 games|games/200" it is 14: the text is
    // the first 14 characters and the progress part starts at 15.
    int special = bar == std::string::npos ? -1 : int(bar);
    for (engine::UiImage* image : nonExtendedElements) SetOn(image, false);

    const auto& pictures = skin->GetElements();
    // A skin with fewer pictures than icons gives an empty sprite instead of reading past the end.
    auto pictureOf = [&](size_t k) { return k < pictures.size() ? pictures[k] : engine::Sprite{}; };
    std::vector<engine::UiImage*> shown;
    engine::UiImage* question = nullptr;
    auto hideAll = [&](std::initializer_list<engine::UiImage*> images) {
        for (engine::UiImage* image : images) SetOn(image, false);
    };
    switch (skin->GetSkinType()) {
        case Skin::SkinType::Ball:
            if (ballSkinIcon) ballSkinIcon->sprite = pictureOf(0);
            hideAll({wingSkinIcon, wingMystery, hoopMystery});
            for (engine::UiImage* icon : hoopSkinIcons) SetOn(icon, false);
            shown = {ballSkinIcon};
            question = ballMystery;
            break;
        case Skin::SkinType::Wing:
        case Skin::SkinType::Fever: {
            engine::Color tint = engine::Color::White();
            // A fever skin borrows the wing icon and tints it with its own colour at full alpha.
            // Clear is the value of an entry without a colour and leaves the tint white; setting
            // white also removes the tint of a fever skin shown before.
            if (skin->GetSkinType() == Skin::SkinType::Fever && !(skin->GetColor() == engine::Color::Clear()))
                tint = skin->GetColor().WithAlpha(1);
            if (wingSkinIcon) {
                wingSkinIcon->sprite = pictureOf(0);
                wingSkinIcon->color = tint;
            }
            hideAll({ballSkinIcon, ballMystery, hoopMystery});
            for (engine::UiImage* icon : hoopSkinIcons) SetOn(icon, false);
            shown = {wingSkinIcon};
            question = wingMystery;
            break;
        }
        case Skin::SkinType::Hoop:
            // Icons and pictures are matched by position, so hoopSkinIcons must be in the skin's
            // picture order: back, front, net.
            for (size_t k = 0; k < hoopSkinIcons.size(); ++k)
                if (hoopSkinIcons[k]) hoopSkinIcons[k]->sprite = pictureOf(k);
            hideAll({ballSkinIcon, ballMystery, wingSkinIcon, wingMystery});
            shown = hoopSkinIcons;
            question = hoopMystery;
            break;
    }
    // A mystery skin keeps its pictures off and shows the question mark chosen above in their
    // place.
    for (engine::UiImage* image : shown) SetOn(image, !mystery);
    for (engine::UiImage* image : nonExtendedElements)
        if (image) image->color = mystery ? engine::Color::Black() : engine::Color::White();
    SetOn(question, mystery);

    RefreshDescription(special, description);
    Show();
}

void SkinHowToUnlockPage::RefreshDescription(int special, const std::string& description) {
    lastSpecial = special;
    lastDescription = description;
    if (special < 0) {
        if (skinDescription) skinDescription->text = Translator::Translate(description);
        // Removes the progress line of the skin shown before, since this one has none.
        if (skinProgression) skinProgression->text.clear();
        return;
    }
    if (skinDescription) skinDescription->text = Translator::Translate(description.substr(0, size_t(special)));
    std::optional<std::string> line = ProgressLine(description.substr(size_t(special) + 1));
    if (line && skinProgression) skinProgression->text = *line;
}

void SkinHowToUnlockPage::TrySkin() {
    if (!Calyx::IsRewardedVideoAvailable()) return;
    // The callback captures nothing and looks the page up again, because the page may be gone by
    // the time the video ends.
    Calyx::ShowRewardedVideo([](bool finished) {
        if (SkinHowToUnlockPage::i) SkinHowToUnlockPage::i->ApplyTrySkin(finished);
    });
}

void SkinHowToUnlockPage::ApplyTrySkin(bool finished) {
    if (!finished || !currentSkin) return;
    Hide();
    if (SkinsPage::i) SkinsPage::i->Hide();
    if (SkinsMenuLink::leaveMenuForRun) SkinsMenuLink::leaveMenuForRun();
    // The game starts before realSkin is set. If this start reaches OnNewGame, it finds no skin
    // from this try to put back; set earlier, realSkin would be used up there and the tried skin
    // would stay on afterwards.
    Neuron::NewGame(nullptr);
    realSkin = Skin::GetSelected(currentSkin->GetSkinType());
    // Goes to SkinSprite directly and not through Select or SetState, so this step doesn't save
    // the tried skin as owned or selected.
    SkinSprite::SetSkin(currentSkin, true);
}

void SkinHowToUnlockPage::SkinJustSelected(Skin* skin) {
    // The player's new choice replaces the skin waiting to return; without this the next game
    // would put the old one back over it. A choice of another type leaves it waiting.
    if (realSkin && skin && realSkin->GetSkinType() == skin->GetSkinType()) realSkin = nullptr;
}

void SkinHowToUnlockPage::OnNewGame(Challenge*) {
    // Null means no try is under way, so an ordinary new game changes no skin.
    if (!realSkin) return;
    SkinSprite::SetSkin(realSkin, true);
    realSkin = nullptr;
}
