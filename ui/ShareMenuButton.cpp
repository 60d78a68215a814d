/*
 * Sends a screenshot with a message made of the translated text, the best score and the store
 * link. A click starts a routine that waits for the end of the frame, then builds the message,
 * captures and shares; exceptions end up as a log warning.
 */
#include "ui/ShareMenuButton.h"

#include <exception>

#include "core/App.h"
#include "core/Translator.h"
#include "engine/Log.h"
#include "engine/render/Screenshot.h"
#include "engine/share/Share.h"
#include "records/Analytics.h"
#include "records/GameCenterButton.h"

void ShareMenuButton::OnCreate() {
    SingletonButton<ShareMenuButton>::OnCreate();
    // Without the cross-promotion the share button takes its place.
    if (Analytics::GetCohort() == "NoXPromo")
        if (auto* rect = gameObject().GetComponent<engine::UiRect>()) rect->anchoredPosition = {-40, 0};
}

void ShareMenuButton::OnClick() { StartRoutine(ShareScore()); }

std::string ShareMenuButton::Message(int bestScore) {
    // Translated before the number goes in.
    std::string text = Translator::Translate(MESSAGE);
    // The lookup needs the key with "{0}" still in it. For a best score of 12 those three
    // characters become "12"; a translation without the placeholder is kept as it is.
    if (size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, std::to_string(bestScore));
    return text + " " + App::GetStoreLink();
}

engine::Routine ShareMenuButton::ShareScore() {
    co_await engine::EndOfFrame{};
    // Sharing is a nicety: whatever goes wrong, the game carries on.
    try {
        std::string message = Message(GameCenterButton::GetScore(GameCenterButton::BEST_SCORE));
        engine::ShareResult shared = engine::Share::Send(engine::Screenshot::Capture(), message, TITLE);
        // A share that does not succeed without throwing leaves no log line.
        if (shared) engine::Log::Info("share: " + shared.imagePath);
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("share: ") + e.what());
    }
}
