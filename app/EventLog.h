#pragma once
#include <cstdio>

// Prints one JSON line per bus event, at the moment it is raised:
// {"frame":812,"time":13.52,"event":"PassHoop","arg":3,"state":"Playing","score":9}
class EventLog {
public:
    static void Install(std::FILE* out);
    static void Uninstall();
};
