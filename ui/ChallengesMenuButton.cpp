/*
 * Reads the challenge levels on the first frame, then turns their state into the button's bar and
 * pin. Page showings before that frame are ignored, so a successful start refreshes the bar
 * itself. The saved ANNOUNCED_CHALLENGES value records that the pin has been introduced, while the
 * challenges themselves remember which of them were announced.
 */
#include "ui/ChallengesMenuButton.h"

#include <string>

#include "core/Challenge.h"
#include "challenges/ChallengeParser.h"
#include "core/Data.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "records/Analytics.h"
#include "run/Stats.h"
#include "core/ProgressionBar.h"

ChallengesMenuButton* ChallengesMenuButton::i = nullptr;

namespace {
int Unannounced() {
    int n = 0;
    for (const auto& [name, c] : Challenge::Enumerate()) n += c->HasBeenAnounced() ? 0 : 1;
    return n;
}
}  // namespace

void ChallengesMenuButton::OnCreate() {
    Page<MainMenuPage>::Element::OnCreate();
    i = this;
    auto cohort = Analytics::GetCohort();
    if (cohort && *cohort == "NoXPromo")
        if (auto* rect = gameObject().GetComponent<engine::UiRect>()) rect->anchoredPosition = {120, 0};
}

void ChallengesMenuButton::OnDestroy() {
    // Another instance may have taken the pointer since, so only its current holder clears it.
    if (i == this) i = nullptr;
}

void ChallengesMenuButton::OnStart() {
    started = true;
    try {
        ChallengeParser::LoadChallenges();
    } catch (const std::exception& e) {
        // The game goes on with the levels read so far; no pin, no progress.
        loadError = e.what();
        engine::Log::Error(std::string("levels: ") + e.what());
        return;
    }
    // A saved 1 means the pin was introduced earlier, so it comes back at once. While it is still
    // 0, the call below decides.
    if (Data::LoadInt(ANNOUNCED_CHALLENGES, 0) >= 1) ShowPinFor(Unannounced());
    OnPageShown();
}

void ChallengesMenuButton::OnPageShown() {
    if (!started) return;
    // Each challenge counts twice, once normal and once mirrored: of 10 challenges, 5 done
    // normally and 1 mirrored give 6 / 20 = 0.3.
    int total = 2 * Challenge::GetCount();
    int done = Challenge::GetCompleteAmount() + Challenge::GetMirrorCompleteAmount();
    SetProgression(total > 0 ? float(done) / float(total) : 0.0f);
    SetUnannounced();
}

void ChallengesMenuButton::SetProgression(float ratio) {
    if (!progressionBar) return;
    if (ratio <= 0) {
        progressionBar->SetEnabled(false);
        return;
    }
    progressionBar->SetEnabled(true);
    progressionBar->fillAmount = ratio;
    progressionBar->color = ProgressionBar::SampleColor(ratio);
}

void ChallengesMenuButton::SetUnannounced() {
    if (Data::LoadInt(ANNOUNCED_CHALLENGES, 0) != 0) return;
    // Leaving here saves nothing, so the next showing of the menu asks again until three games
    // have been played.
    if (!Stats::i || Stats::i->GetGamesPlayed() < 3) return;
    Data::SaveInt(ANNOUNCED_CHALLENGES, 1);
    ShowPinFor(Unannounced());
}

void ChallengesMenuButton::ShowPinFor(int count) {
    // A count of 0 is written but neither raises the pin nor takes it down; taking it down is left
    // to SetChecked.
    if (pinCount) pinCount->text = std::to_string(count);
    if (count <= 0) return;
    if (pin) pin->SetEnabled(true);
    if (pinCount) pinCount->SetEnabled(true);
}

void ChallengesMenuButton::SetChecked() {
    if (pin) pin->SetEnabled(false);
    if (pinCount) pinCount->SetEnabled(false);
    for (const auto& [name, c] : Challenge::Enumerate()) c->SetAnounced();
    Data::SaveInt(MIRROR_ANNOUNCED, 1);
}

bool ChallengesMenuButton::PinShown() const { return pin && pin->enabled(); }
