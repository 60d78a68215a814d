#pragma once
#include <SDL.h>
#include "engine/gl/GlThing.h"
