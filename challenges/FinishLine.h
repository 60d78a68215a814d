#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "run/RunRules.h"
#include "engine/Math.h"
#include "engine/Routine.h"

namespace engine {
class BoxCollider2D;
class SpriteRenderer;
class ParticleSystem;
class AudioSource;
}

// Closes a challenge: watches its swish condition pass by pass, holds the
// success area, celebrates a win. Also decides whether any failed run,
// endless or challenge, may still be continued.
class FinishLine : public Singleton<FinishLine>, public RunRules {
public:
    // Shows a short text over the run; the game page sets it while it exists.
    static inline std::function<void(const std::string&, engine::Color)> showEventText;

    std::vector<engine::SpriteRenderer*> lines;
    std::vector<engine::ParticleSystem*> particles;
    engine::AudioSource* successSound = nullptr;

    void OnCreate() override;
    GameOverType GetGameOverType() const override;
    void NextIsNotSwish() override;
    engine::Transform& FinishTransform() override { return transform(); }
    int GetHoops() const { return hoops; }
    int GetSwishes() const { return swishes; }
    int GetNotSwishes() const { return notSwishes; }
    int SuccessSounds() const { return successSounds; }

protected:
    void OnNewGame(Challenge* challenge) override;
    void OnPassHoop(int32_t swish) override;
    void OnGameOver(GameOverType type) override;
    void OnContinue() override { hasContinued = true; }

private:
    engine::Routine Celebrate();

    engine::BoxCollider2D* myCollider = nullptr;
    int swishes = 0;
    int notSwishes = 0;
    int hoops = 0;
    Challenge* currentChallenge = nullptr;
    bool hasContinued = false;
    int successSounds = 0;
};
