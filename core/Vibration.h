#pragma once

// The feedback a caller asks for. Full is the device's standard vibration;
// the others are haptic styles.
enum class Vibration { Micro, Light, Medium, Heavy, Success, Warning, Failure, Full };
