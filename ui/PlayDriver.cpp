/*
 * Plays the game loop without menu pages: it polls the state and the pointers each frame, and
 * answers the run's events by declining a continue or going back to the menu. With autoStart on,
 * that return leads straight into the next run.
 */
#include "ui/PlayDriver.h"

#include "core/App.h"
#include "engine/Input.h"
#include "run/Bobble.h"

void PlayDriver::OnUpdate() {
    if (App::GetState() == App::State::Menu && autoStart) {
        Neuron::NewGame(nullptr);
        return;
    }
    // Only pointer 0 counts, and at most one press is taken per frame.
    for (const auto& p : engine::Input::Pointers()) {
        if (p.action == engine::PointerAction::Down && p.event.pointerId == 0) {
            Press();
            break;
        }
    }
}

void PlayDriver::Press() {
    App::State state = App::GetState();
    if (state == App::State::WaitForStart) {
        Neuron::StartGame();
        // The starting press is also the first flap.
        if (Bobble::i) Bobble::i->Flap();
    } else if (state == App::State::Playing) {
        if (Bobble::i) Bobble::i->Flap();
    }
}

void PlayDriver::OnNewGame(Challenge*) {
    isLastChance = false;
    ++runsStarted;
}

void PlayDriver::OnGameOver(GameOverType type) {
    switch (type) {
        case GameOverType::CanContinue:
            if (declineContinue) Neuron::GameOver(GameOverType::Fail);
            break;
        case GameOverType::Fail:
            // A run that was continued once stays on screen for two seconds before the menu
            // returns.
            if (isLastChance) Delay(BACK_TO_MENU_DELAY, [] { Neuron::BackToMenu(); });
            else Neuron::BackToMenu();
            break;
        case GameOverType::Success:
            Delay(3, [] { Neuron::BackToMenu(); });
            break;
    }
}
