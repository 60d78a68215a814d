/*
 * Asks Calyx at creation whether consent applies and reveals the button when the callback says
 * yes.
 */
#include "ui/GDPRButton.h"

#include "publisher/Calyx.h"

void GDPRButton::OnCreate() {
    SingletonButton<GDPRButton>::OnCreate();
    // Fetched before the request, so the group is ready however soon the answer comes.
    canvasGroup = gameObject().GetComponent<engine::UiGroup>();
    Calyx::RequestGdprApplicability([this](bool isApplicable) { OnGDPRApplicable(isApplicable); });
}

void GDPRButton::OnClick() { Calyx::ShowGDPRSettings(); }

void GDPRButton::OnGDPRApplicable(bool isApplicable) {
    if (!isApplicable || !canvasGroup) return;
    canvasGroup->SetShown(true);
}
