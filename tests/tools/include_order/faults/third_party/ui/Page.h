#pragma once
#include "core/Core.h"
#  include <box2d/box2d.h>
