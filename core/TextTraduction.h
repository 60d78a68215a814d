#pragma once
#include "engine/Component.h"

namespace engine { class UiText; }

// Translates the text widget on its object once, when it is created.
class TextTraduction : public engine::Component {
public:
    bool caps = false;  // show the translation in upper case
    engine::UiText* text = nullptr;

    void OnCreate() override;
    void Refresh();
};
