#pragma once
#include "app/Script.h"

// Turns one script line into the input of the coming frame.
void FeedScriptLine(const ScriptLine& line);
