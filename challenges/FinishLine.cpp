/*
 * Follows a challenge run's swish rule and celebrates a win. OnNewGame clears the counts and shows
 * the line for challenge runs; OnPassHoop and NextIsNotSwish update the counts and end the run
 * once the rule cannot be met.
 */
#include "challenges/FinishLine.h"

#include "core/Challenge.h"
#include "core/Translator.h"
#include "engine/GameObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "run/HoopSpawner.h"

void FinishLine::OnCreate() {
    Neuron::OnCreate();
    myCollider = gameObject().GetComponentInChildren<engine::BoxCollider2D>();
}

GameOverType FinishLine::GetGameOverType() const {
    if (hasContinued) return GameOverType::Fail;
    if (!currentChallenge) return GameOverType::CanContinue;
    bool hoopLeft = HoopSpawner::i && HoopSpawner::i->GetCurrentHoop();
    // Needs both: the level allows continuing and a hoop is still ahead.
    return currentChallenge->hasContinue && hoopLeft ? GameOverType::CanContinue : GameOverType::Fail;
}

void FinishLine::OnNewGame(Challenge* challenge) {
    swishes = notSwishes = hoops = 0;
    hasContinued = false;
    currentChallenge = challenge;
    bool on = challenge != nullptr;
    for (size_t k = 0; k < lines.size() && k < 2; ++k)
        if (lines[k]) lines[k]->SetEnabled(on);
    if (myCollider) myCollider->SetEnabled(on);
}

void FinishLine::OnPassHoop(int32_t swish) {
    if (!currentChallenge) return;
    if (swish >= 2) ++swishes;
    ++hoops;
    // Passing 0 leaves non-swishes to NextIsNotSwish. With "=3", a fourth swish ends the run here.
    if (currentChallenge->CannotWinCondition(swishes, 0)) {
        if (swish >= 2) --swishes;  // a continued run goes on from before this pass
        Neuron::GameOver(GetGameOverType());
    }
}

void FinishLine::NextIsNotSwish() {
    ++notSwishes;
    if (currentChallenge && currentChallenge->CannotWinCondition(swishes, notSwishes)) {
        // Taken back before GameOver, so a continued run does not start with the count that ended
        // it.
        --notSwishes;
        Neuron::GameOver(GetGameOverType());
    }
}

void FinishLine::OnGameOver(GameOverType type) {
    if (type != GameOverType::Success) return;
    StartRoutine(Celebrate());
    if (showEventText) showEventText(Translator::Translate("CHALLENGE COMPLETE!"), {0, 0.67f, 1, 1});
}

engine::Routine FinishLine::Celebrate() {
    ++successSounds;
    if (successSound) successSound->Play();
    for (auto* burst : particles) {
        // The wait comes before each burst, at about 0.2 s, 0.4 s and so on; an empty entry still
        // takes its turn.
        co_await engine::WaitSeconds{0.2f};
        if (burst) burst->Play();
    }
}
