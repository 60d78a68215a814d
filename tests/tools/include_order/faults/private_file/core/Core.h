#pragma once
#include "engine/Hidden.h"
