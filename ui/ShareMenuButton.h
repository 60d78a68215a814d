#pragma once
#include <string>

#include "engine/Routine.h"
#include "core/Page.h"

// Shares a screenshot with the player's best score and the store link.
class ShareMenuButton : public SingletonButton<ShareMenuButton> {
public:
    static constexpr const char* MESSAGE = "Hey! I just scored {0} on Skyloop! Try to beat this!";
    static constexpr const char* TITLE = "Skyloop";
    static constexpr const char* SCREENSHOT = "screenshot";

    void OnCreate() override;
    void OnClick() override;
    // "{translated text with the best score} {store link}".
    static std::string Message(int bestScore);

private:
    engine::Routine ShareScore();
};
