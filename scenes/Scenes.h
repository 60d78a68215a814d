#pragma once
#include <string>
#include <vector>

#include "run/MinMaxParameter.h"
#include "skins/SkinCatalogue.h"

namespace engine { class Runtime; }

// What the scenes are built from, decided by the program at start.
struct SceneSettings {
    bool debug = false;         // development build: the launcher stays up
    bool resetOnStart = false;  // development build: wipe the store at start
    std::vector<MinMaxParameter> difficulty;
    std::vector<SkinEntry> skins;  // the skin catalogue
    // A/B cohorts the development launcher offers.
    std::vector<std::string> launcherCohorts{"NoXPromo", "Control", "FastStart"};
};

// Hands App the game's system objects and the run values it applies.
// RegisterScenes does it too.
void RegisterAppSetUp();

// Registers the launch scene "Launch" (index 0), the game scene (index 1)
// and the templates of pooled objects.
void RegisterScenes(engine::Runtime& runtime, const SceneSettings& settings);
