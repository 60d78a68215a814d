#pragma once
#include <stdexcept>
#include <string>

#include "engine/Math.h"

struct NumberFormatError : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
};

class Utility {
public:
    // "#rrggbb" to a colour; a short text is padded with "0".
    static engine::Color HexToColor(const std::string& hex);
    // One hexadecimal digit; throws NumberFormatError for anything else.
    static int HexToInt(char c);
};
