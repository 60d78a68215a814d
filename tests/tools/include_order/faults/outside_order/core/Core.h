#pragma once
#include "tests/Helper.h"
