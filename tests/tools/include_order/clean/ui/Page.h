#pragma once
#include "core/Core.h"
#include "engine/Engine.h"
