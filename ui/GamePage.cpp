#include "ui/GamePage.h"

#include <algorithm>
#include <charconv>

#include "challenges/FinishLine.h"
#include "core/Challenge.h"
#include "core/App.h"
#include "core/Device.h"
#include "core/Translator.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/anim/ObjectAnimation.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/UiText.h"
#include "run/Bobble.h"
#include "run/HoopSpawner.h"
#include "ui/DebugPage.h"

namespace {
void PlaySound(engine::AudioSource* source) {
    if (source) source->Play();
}
}  // namespace

void GamePage::OnCreate() {
    Page<GamePage>::OnCreate();
    whistleSound = gameObject().GetComponent<engine::AudioSource>();
    if (eventText) eventTextAnimation = eventText->gameObject().GetComponent<engine::ObjectAnimation>();
    if (pauseButton) {
        pauseButton->onClick.AddListener([] { Neuron::Pause(); });
        pauseButtonGroup = pauseButton->gameObject().GetComponent<engine::UiGroup>();
    }
    FinishLine::showEventText = [this](const std::string& text, engine::Color color) { PlayEventText(text, color); };
}

GamePage::~GamePage() { FinishLine::showEventText = nullptr; }

bool GamePage::PressedThisFrame() const {
    // Any pointer counts: the mouse, a touch, Space or a controller's button.
    for (const auto& p : engine::Input::Pointers())
        if (p.action == engine::PointerAction::Down) return true;
    return false;
}

void GamePage::OnUpdate() {
    if (!visible) return;
    App::State state = App::GetState();
    if (state == App::State::Playing && (engine::Input::FocusLost() || engine::Input::GetKeyDown("Escape"))) {
        Neuron::Pause();
        return;
    }
    // The press is read from the pointer, not from the widgets: a press on
    // the pause button flaps like any other, and the pause follows its click.
    if (!PressedThisFrame() || engine::Time::frameCount() == pressHandledFrame) return;
    if (state == App::State::WaitForStart) {
        Neuron::StartGame();
        if (Bobble::i) Bobble::i->Flap();
    } else if (state == App::State::Playing) {
        if (Bobble::i) Bobble::i->Flap();
    }
}

void GamePage::TryBackToMenu() { Neuron::BackToMenu(); }

void GamePage::PlayEventText(const std::string& text, engine::Color color) {
    if (!eventText || *DebugPage::dontShowSwish) return;
    UpperCaseInto(text, eventText->text);
    eventText->color = color;
    if (eventTextAnimation) {
        eventTextAnimation->Stop();
        eventTextAnimation->Play();
    }
}

void GamePage::HideEventText() {
    if (eventTextAnimation) eventTextAnimation->Stop();
    if (eventText) eventText->text.clear();
}

void GamePage::ChangexXColor(int i, engine::Color c) { xXColors.at(size_t(i)) = c; }

bool GamePage::IsPauseButtonShown() const { return pauseButtonGroup && pauseButtonGroup->blocksRaycasts; }

void GamePage::ShowPauseButton(bool shown) {
    if (shown && *DebugPage::dontShowPause) return;
    if (pauseButtonGroup) pauseButtonGroup->SetShown(shown);
}

void GamePage::OnNewGame(Challenge* challenge) {
    isLastChance = false;
    currentChallenge = challenge;
    PlaySound(whistleSound);
    ShowPauseButton(false);
    pressHandledFrame = engine::Time::frameCount();
    swishWord = Translator::Translate("swish!");
    announcement.reserve(swishWord.size() + 16);
    // Capitals can take more bytes than the letters they replace.
    if (eventText) eventText->text.reserve(2 * announcement.capacity());
    Show();
}

void GamePage::OnStartGame() { ShowPauseButton(true); }

void GamePage::OnPause() { ShowPauseButton(false); }

void GamePage::OnUnpause() {
    pressHandledFrame = engine::Time::frameCount();
    ShowPauseButton(true);
}

void GamePage::OnContinue() {
    isLastChance = true;
    ShowPauseButton(true);
}

void GamePage::AnnounceSwish(int32_t swish, bool withX, engine::Color color) {
    char number[12];
    char* end = std::to_chars(number, number + sizeof number, swish).ptr;
    if (swishWord.empty()) swishWord = Translator::Translate("swish!");
    announcement.assign(swishWord);
    announcement += withX ? "\nx" : "\n";
    announcement.append(number, end);
    PlayEventText(announcement, color);
}

void GamePage::OnPassHoop(int32_t swish) {
    if (swish < 2) return;
    if (*DebugPage::isBlackAndYellow) {
        // The design's own colours, and no "x" before a long chain's number.
        static constexpr engine::Color BLACK{0, 0, 0, 1}, GREEN{0, 1, 0.44f, 1}, PURPLE{0.67f, 0.08f, 1, 1};
        int level = std::min(swish, 4) - 2;
        AnnounceSwish(swish, swish < 4, swish == 2 ? BLACK : swish == 3 ? GREEN : PURPLE);
        if (level == 2) PlaySound(additionalSwishSound);
        PlaySound(swishSounds[size_t(level)]);
        return;
    }
    AnnounceSwish(swish, true, xXColors[size_t(std::min(swish, 4) - 2)]);
    if (swish >= 4) PlaySound(additionalSwishSound);
    PlaySound(swishSounds[size_t(std::min(swish, 4) - 2)]);
}

void GamePage::OnGameOver(GameOverType type) {
    ShowPauseButton(false);
    // The failure is shown on its own, not with the chain it ended.
    if (type != GameOverType::Success) HideEventText();
    switch (type) {
        case GameOverType::Fail: {
            bool challengeCannotGoOn =
                currentChallenge &&
                (!currentChallenge->hasContinue || !HoopSpawner::i || !HoopSpawner::i->GetCurrentHoop());
            // A run that could go on has just had its offer declined (or
            // there was none to make): close it now. Otherwise let the
            // failure be seen first.
            if (isLastChance || challengeCannotGoOn) Delay(BACK_TO_MENU_DELAY, [this] { TryBackToMenu(); });
            else TryBackToMenu();
            break;
        }
        case GameOverType::Success:
            Delay(BACK_TO_MENU_AFTER_SUCCESS, [this] { TryBackToMenu(); });
            Device::Vibrate(Vibration::Success);
            break;
        case GameOverType::CanContinue:
            break;  // the continue offer takes over
    }
}

void GamePage::OnBackToMenu() { Hide(); }
