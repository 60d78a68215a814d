#pragma once
#include <string>
#include "engine/Engine.h"
#include "ui/Page.h"
