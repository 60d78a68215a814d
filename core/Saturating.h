#pragma once
#include <climits>

// Counters that stop at the largest int instead of wrapping to a negative
// number: a lifetime total read from an old (or edited) save may already
// stand at the top.
inline int SaturatingAdd(int a, int b) {
    int sum;
    if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? INT_MAX : INT_MIN;
    return sum;
}
inline void Increment(int& counter) { counter = SaturatingAdd(counter, 1); }
