#pragma once
#include <string>
#include "engine/Engine.h"
#include "core/Other.h"
