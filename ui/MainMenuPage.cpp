/*
 * Keeps the front page's two score lines current and starts a run without a challenge when play is
 * clicked. Creation attaches the page to the menu page and hooks the score-change callback; the
 * lines are then rewritten at start and on each such call.
 */
#include "ui/MainMenuPage.h"

#include <charconv>
#include <string>

#include "core/Translator.h"
#include "engine/ui/UiText.h"
#include "publisher/Calyx.h"
#include "records/GameCenterButton.h"
#include "ui/MenuPage.h"

void MainMenuPage::OnCreate() {
    Page<MainMenuPage>::OnCreate();
    if (MenuPage::i) MenuPage::i->AddChild(this);
    if (playButton) playButton->onClick.AddListener([this] { PlayGame(); });
    GameCenterButton::onScoreTextsChanged = [this] { UpdateScoreTexts(); };
}

// The callback captures this page, so it is cleared before the page goes and cannot reach a dead
// object.
MainMenuPage::~MainMenuPage() { GameCenterButton::onScoreTextsChanged = nullptr; }

void MainMenuPage::OnStart() { UpdateScoreTexts(); }

void MainMenuPage::Show() {
    Page<MainMenuPage>::Show();
    Calyx::ShowCrossPromo();
    Calyx::ShowGDPRBanner();
}

void MainMenuPage::Hide() {
    Page<MainMenuPage>::Hide();
    Calyx::HideCrossPromo();
}

void MainMenuPage::PlayGame() { Neuron::NewGame(nullptr); }

namespace {
void AppendNumber(std::string& out, long long n) {
    // A 64-bit number needs at most 20 characters, sign included. No terminator is written, so the
    // end pointer sets the length.
    char digits[24];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
}
}  // namespace

void MainMenuPage::UpdateScoreTexts() {
    // A language change is noticed only here, at the next score update.
    if (bestLabel.empty() || labelsLanguage != Translator::Language()) {
        labelsLanguage = Translator::Language();
        bestLabel = UpperCase(Translator::Translate("BEST:"));
        lastLabel = UpperCase(Translator::Translate("LAST:"));
    }
    if (bestScoreText) {
        std::string& line = bestScoreText->text;
        line.assign(bestLabel).append(" <color=#008000>");
        AppendNumber(line, GameCenterButton::GetScore(GameCenterButton::BEST_SCORE));
        line.append("</color>");
    }
    if (lastScoreText) {
        std::string& line = lastScoreText->text;
        line.assign(lastLabel).append(" ");
        AppendNumber(line, GameCenterButton::GetScore(GameCenterButton::LAST_SCORE));
    }
}
