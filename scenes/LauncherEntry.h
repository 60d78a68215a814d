#pragma once
#include <string>

#include "engine/Component.h"

// A button of the development launcher: starts the game with a forced A/B cohort.
class LauncherEntry : public engine::Component {
public:
    explicit LauncherEntry(std::string cohort) : cohort(std::move(cohort)) {}
    void OnCreate() override;
    const std::string cohort;
};
