#pragma once
#include "core/Page.h"

// Opens the privacy-consent settings. Shows itself only where the publisher
// says consent applies; otherwise it keeps the look the scene gave it.
class GDPRButton : public SingletonButton<GDPRButton> {
public:
    engine::UiGroup* canvasGroup = nullptr;

    void OnCreate() override;
    void OnClick() override;
    void OnGDPRApplicable(bool isApplicable);
};
