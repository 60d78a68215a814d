#pragma once
#include "../core/Core.h"
