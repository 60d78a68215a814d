#pragma once
#include <cstdint>

// Gives an object its place in a Chain: a lower number is called earlier.
class IPriority {
public:
    virtual ~IPriority() = default;
    virtual int32_t GetPriority() const = 0;
};
