/*
 * Reads "#rrggbb" text in either letter case into an opaque colour with channels from 0 to 1.
 */
#include "core/Utility.h"

engine::Color Utility::HexToColor(const std::string& hex) {
    std::string h;
    for (char c : hex) h += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    while (h.size() < 7) h += '0';
    // Index 0 is skipped as the '#'; "80" gives 128 / 255, about 0.502.
    auto pair = [&](size_t i) { return float(HexToInt(h[i]) * 16 + HexToInt(h[i + 1])) / 255.0f; };
    return {pair(1), pair(3), pair(5), 1.0f};
}

int Utility::HexToInt(char c) {
    if (c >= 'a' && c <= 'f') return 10 + (c - 'a');
    if (c >= '0' && c <= '9') return c - '0';
    throw NumberFormatError(std::string("not a hexadecimal digit: '") + c + "'");
}
