/*
 * Keeps a hoop's property changes in a list allocated on the first add; until then readers get one
 * shared empty list.
 */
#include "core/AbstractHoop.h"

void AbstractHoop::AddTrigger(ChallengeVolatileProperty property) {
    if (!triggers) triggers = std::make_unique<std::vector<ChallengeVolatileProperty>>();
    triggers->push_back(std::move(property));
}

const std::vector<ChallengeVolatileProperty>& AbstractHoop::GetTriggers() const {
    static const std::vector<ChallengeVolatileProperty> none;
    return triggers ? *triggers : none;
}
