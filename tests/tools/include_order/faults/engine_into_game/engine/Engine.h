#pragma once
// the engine knows nothing of the game
#include "core/Core.h"
