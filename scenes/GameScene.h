#pragma once
#include "scenes/Scenes.h"

// Builds the game scene: camera with ground and ceiling, background, ball,
// hoop spawner, finish line and the run's system objects.
void BuildGameScene(const SceneSettings& settings);
