#pragma once
#include "Core.h"
