#pragma once
#include "app/Script.h"

// Turns one script line into the input of the coming frame. Throws
// ScriptError, naming the line, when a click names no widget at that frame.
void FeedScriptLine(const ScriptLine& line, const std::string& sourceName);
