#pragma once
#include <cstdint>
#include <functional>

namespace engine {

// The device's standard vibration. Desktop machines have no vibration
// motor: a backend may rumble a game controller; every call is counted so
// tests and bots can see it.
class Haptics {
public:
    static void Vibrate();
    static uint64_t Count();
    static void SetBackend(std::function<void()> rumble);
};

}  // namespace engine
