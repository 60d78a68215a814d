#pragma once
#include "core/GameOverType.h"

namespace engine { class Transform; }

// What a challenge's rules decide inside a run, asked by the ball and the
// spawner. The finish line above is the one implementation and registers
// itself while it exists; without it a failed run simply fails.
class RunRules {
public:
    static RunRules* Current() { return current; }

    // How a failure now ends the run.
    virtual GameOverType GetGameOverType() const = 0;
    // The ball touched a rim: the coming pass is not a swish.
    virtual void NextIsNotSwish() = 0;
    // Where the finish stands; the spawner moves it behind the last hoop.
    virtual engine::Transform& FinishTransform() = 0;

protected:
    RunRules() { current = this; }
    ~RunRules() {
        if (current == this) current = nullptr;
    }

private:
    static inline RunRules* current = nullptr;
};
