/*
 * Shows one level's title and rules and starts it. Selecting a level leads to ShowChallengeInfo,
 * which keeps it as pendingChallenge and calls Show; the play button then passes it to
 * Neuron::NewGame. Two flags carry over between calls: isRetry picks the button's label, and
 * shouldNotShow, set by a won run, swallows the next Show.
 */
#include "challenges/ChallengeDescriptionPage.h"

#include "core/Challenge.h"
#include "core/Translator.h"
#include "engine/ui/UiText.h"

void ChallengeDescriptionPage::OnCreate() {
    FadingInPage<ChallengeDescriptionPage>::OnCreate();
    if (play && !play->gameObject().children().empty())
        playText = play->gameObject().children()[0]->GetComponent<engine::UiText>();
    if (play) play->onClick.AddListener([this] { PlayChallenge(); });
    if (cancel) cancel->onClick.AddListener([this] { Hide(); });
    Challenge::onSelect = [](Challenge* c) {
        if (i) i->ShowChallengeInfo(c);
    };
}

std::string ChallengeDescriptionPage::TranslateDescription(const std::string& key) {
    // A level with several rules names each; they show one a line.
    std::string text;
    for (const std::string& part : DescriptionParts(key)) text += (text.empty() ? "" : "\n") + Translator::Translate(part);
    return text;
}

std::vector<std::string> ChallengeDescriptionPage::DescriptionParts(const std::string& key) {
    std::vector<std::string> parts;
    size_t from = 0;
    while (true) {
        size_t bar = key.find('|', from);
        // For the last part bar is npos, and substr cuts that huge count at the end of the key.
        // "a|b" gives "a" from 0 and "b" from 2; an empty key gives one empty part.
        parts.push_back(key.substr(from, bar - from));
        if (bar == std::string::npos) break;
        from = bar + 1;
    }
    return parts;
}

void ChallengeDescriptionPage::ShowChallengeInfo(Challenge* challenge) {
    if (!challenge) return;
    // "Challenge 7" keeps its space after the word: CHALLENGE 7.
    std::string number = challenge->Name().size() > 9 ? challenge->Name().substr(9) : "";
    if (challengeTitle) challengeTitle->text = UpperCase(Translator::Translate("challenge")) + number;
    if (description) description->text = TranslateDescription(challenge->description);
    pendingChallenge = challenge;
    // Must come before Show(), which reads it: the label is START this time and RETRY until a
    // level is selected again.
    isRetry = false;
    Show();
}

void ChallengeDescriptionPage::Show() {
    // Used up before isRetry is touched, so a swallowed Show does not turn START into RETRY.
    if (shouldNotShow) {
        shouldNotShow = false;
        return;
    }
    std::string label;
    if (isRetry) {
        label = UpperCase(Translator::Translate("RETRY"));
    } else {
        label = UpperCase(Translator::Translate("START"));
        isRetry = true;
    }
    if (playText) playText->text = label;
    FadingInPage<ChallengeDescriptionPage>::Show();
}

const std::string& ChallengeDescriptionPage::PlayText() const {
    static const std::string none;
    return playText ? playText->text : none;
}

void ChallengeDescriptionPage::PlayChallenge() {
    if (!pendingChallenge) return;
    pendingChallenge->SetTried();
    Neuron::NewGame(pendingChallenge);
}

void ChallengeDescriptionPage::OnGameOver(GameOverType type) {
    if (type == GameOverType::Success) shouldNotShow = true;
}
