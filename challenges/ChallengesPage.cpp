/*
 * Runs the level list and its Normal / Mirror flip. ShowSubpage changes the mode at once and
 * starts the flip; OnUpdate then moves the holder's horizontal scale between 1 and -1 and switches
 * the buttons over on the way. FinishFlip does the rest of a flip in one call. Progress and the
 * first open level are worked out from the Challenge objects.
 */
#include "challenges/ChallengesPage.h"

#include "core/Challenge.h"
#include "core/Device.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiScrollView.h"
#include "core/ProgressionBar.h"

void ChallengesPage::OnCreate() {
    SubpagePage<ChallengesPage>::OnCreate();
    if (Device::IsIPhoneX() && rect) {
        rect->anchorMax.y = 0.95f;
        rect->anchoredPosition.y = 0;
    }
}

void ChallengesPage::Show() {
    SetProgression();
    SubpagePage<ChallengesPage>::Show();
}

void ChallengesPage::SetProgression() {
    if (!progressionBar) return;
    int total = 2 * Challenge::GetCount();
    int done = Challenge::GetCompleteAmount() + Challenge::GetMirrorCompleteAmount();
    // Each level counts twice, normal and mirrored: 10 levels make a total of 20. With no levels
    // the total is 1, so the bar is not given a zero range.
    progressionBar->SetValue(done, total > 0 ? total : 1);
}

void ChallengesPage::ShowSubpage(const std::string& subpage) {
    bool wantMirror = subpage == "Mirror";
    if (wantMirror == mirror) return;
    mirror = wantMirror;
    Challenge::playingMirrored = mirror;
    flipping = true;
    // Lets OnUpdate switch the buttons once in this flip, after the scale has passed zero.
    appliedToggle = false;
}

void ChallengesPage::ApplyToggleMirror() {
    for (const auto& [name, c] : Challenge::Enumerate()) c->ToggleMirror(mirror);
    appliedToggle = true;
}

void ChallengesPage::OnUpdate() {
    if (!flipping || !holder) return;
    auto& scale = holder->transform().localScale;
    float s = scale.x;
    // A full flip covers 2 units at 4 a second, so it takes half a second; the list is edge-on, at
    // zero width, halfway through.
    float d = engine::Time::deltaTime() * ROTATION_SPEED;
    if (mirror) {
        s -= d;
        if (s < -1) {
            s = -1;
            flipping = false;
        } else if (s < 0 && !appliedToggle) {
            ApplyToggleMirror();
        }
    } else {
        s += d;
        if (s > 1) {
            s = 1;
            flipping = false;
        } else if (s > 0 && !appliedToggle) {
            ApplyToggleMirror();
        }
    }
    scale.x = s;
}

void ChallengesPage::FinishFlip() {
    if (holder) holder->transform().localScale.x = mirror ? -1.0f : 1.0f;
    if (!appliedToggle) ApplyToggleMirror();
    flipping = false;
}

Challenge* ChallengesPage::FirstOpenLevel() {
    int count = Challenge::GetCount();
    for (int number = 1; number <= count; ++number) {
        Challenge* c = Challenge::Find(number);
        // Numbers without an object are passed over.
        if (c && !(IsMirror() ? c->IsMirrorComplete() : c->IsComplete())) return c;
    }
    return nullptr;
}

void ChallengesPage::ShowFirstOpenLevel() {
    auto* list = holder ? holder->GetComponent<engine::UiScrollView>() : nullptr;
    if (!list) return;
    Challenge* open = FirstOpenLevel();
    auto* button = open ? open->gameObject().GetComponent<engine::UiRect>() : nullptr;
    if (button) list->ScrollToShow(*button, firstOpenMargin);
    else list->ScrollTo(0);
}
