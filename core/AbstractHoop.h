#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/ChallengeVolatileProperty.h"

// One hoop of a challenge, as read from the definition file.
class AbstractHoop {
public:
    std::string type = "static";  // "static", "vertical", "lateral" or "wtf"
    float height = 0;
    float angle = 0;
    float width = 0.8f;
    float speed = 1;
    float distance = 9;
    float bound = 2;
    float startPosition = -1000;  // below -999: a random start
    std::string startDirection = "random";
    bool fromRight = false;

    void AddTrigger(ChallengeVolatileProperty property);
    // The property changes in the order they were added; empty when none.
    const std::vector<ChallengeVolatileProperty>& GetTriggers() const;

private:
    std::unique_ptr<std::vector<ChallengeVolatileProperty>> triggers;
};
