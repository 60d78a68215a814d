#include "ui/MainMenuPage.h"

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

void MainMenuPage::UpdateScoreTexts() {
    if (bestScoreText)
        bestScoreText->text = UpperCase(Translator::Translate("BEST:")) + " <color=#008000>" +
                              std::to_string(GameCenterButton::GetScore(GameCenterButton::BEST_SCORE)) + "</color>";
    if (lastScoreText)
        lastScoreText->text = UpperCase(Translator::Translate("LAST:")) + " " +
                              std::to_string(GameCenterButton::GetScore(GameCenterButton::LAST_SCORE));
}
