#pragma once
// What the fuzz targets share: the input as text, and a quiet log.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/Log.h"

namespace fuzz {

inline std::string Text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

// The readers log what they refuse; a fuzzer would print it millions of times.
inline void Quiet() {
    static const bool quiet = [] {
        // Above every level: nothing is echoed.
        engine::Log::SetEchoLevel(static_cast<engine::LogLevel>(int(engine::LogLevel::Error) + 1));
        return true;
    }();
    (void)quiet;
    engine::Log::Clear();
}

}  // namespace fuzz
