/*
 * Shows either the running score or a cross, and fades the whole page in and out. Show and Hide
 * only set the direction and the fading flag; the per-frame update moves the opacity until it
 * reaches its end. Run events choose which part is active and what the score says.
 */
#include "ui/ScorePage.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "run/Stats.h"
#include "ui/DebugPage.h"

void ScorePage::OnCreate() {
    Page<ScorePage>::OnCreate();
    failSound = gameObject().GetComponent<engine::AudioSource>();
}

void ScorePage::Show() {
    // Only the opacity changes: the score lies over the game page, which takes every press.
    visible = true;
    fading = true;
    // Also brings the score back after a continue, when the cross had replaced it. A challenge run
    // keeps it hidden.
    if (!*DebugPage::dontShowScore) SetScoreShown(currentChallenge == nullptr);
    SetShown(cross, false);
}

void ScorePage::Hide() {
    visible = false;
    fading = true;
}

void ScorePage::OnUpdate() {
    if (!fading || !self) return;
    // At 2 per second a full fade takes half a second; one reversed midway carries on from the
    // opacity it had reached.
    float step = FADE_SPEED * engine::Time::deltaTime();
    if (visible) {
        self->alpha += step;
        if (self->alpha >= 1) {
            self->alpha = 1;
            fading = false;
        }
    } else {
        self->alpha -= step;
        if (self->alpha <= 0) {
            self->alpha = 0;
            fading = false;
        }
    }
}

void ScorePage::OnNewGame(Challenge* challenge) {
    // The texts still hold the last endless run's score, so they are reset before the page is
    // shown.
    if (!challenge) SetScoreText(std::to_string(0));
    currentChallenge = challenge;
}

void ScorePage::OnPassHoop(int32_t) {
    if (!currentChallenge && Stats::i) SetScoreText(std::to_string(Stats::i->GetScore()));
}

void ScorePage::OnGameOver(GameOverType type) {
    // With the cross already up, a further failure, such as a declined continue, does not play the
    // sound again.
    if (type == GameOverType::Success || IsCrossShown()) return;
    if (failSound) failSound->Play();
    SetScoreShown(false);
    SetShown(cross, true);
}

bool ScorePage::IsCrossShown() const { return cross && cross->gameObject().activeSelf(); }
bool ScorePage::IsScoreShown() const { return score && score->gameObject().activeSelf(); }

void ScorePage::SetShown(engine::Component* part, bool shown) {
    if (part) part->gameObject().SetActive(shown);
}

void ScorePage::SetScoreText(const std::string& text) {
    if (score) score->text = text;
    if (scoreShadow) scoreShadow->text = text;
}

void ScorePage::SetScoreShown(bool shown) {
    SetShown(score, shown);
    SetShown(scoreShadow, shown);
}
