#pragma once
#include "engine/Component.h"

// The host of the mobile game services (leaderboards). This machine has no
// such service: sign-in never succeeds and reports go nowhere, so the score
// records stay local. The object exists so the start-up order stays the same.
class GameServices : public engine::Component {
public:
    static GameServices* instance() { return current; }
    GameServices() { current = this; }
    ~GameServices() override { if (current == this) current = nullptr; }
    bool IsSignedIn() const { return false; }

private:
    static inline GameServices* current = nullptr;
};
