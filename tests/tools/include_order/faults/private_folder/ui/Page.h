#pragma once
#include "core/Core.h"
#include "engine/gl/GlThing.h"
