#include <gtest/gtest.h>

#include <deque>

#include "engine/RingQueue.h"

using engine::RingQueue;

namespace {

// The same pushes and pops at both ends as std::deque, in the same order,
// across the ring's wrap and its growth.
TEST(RingQueue, BehavesAsADequeAtBothEnds) {
    RingQueue<int> ring;
    std::deque<int> reference;
    uint32_t state = 12345;
    auto next = [&] { return state = state * 1664525u + 1013904223u; };
    for (int step = 0; step < 5000; ++step) {
        uint32_t r = next() % 5;
        if (r == 0 || reference.empty()) { ring.push_back(step); reference.push_back(step); }
        else if (r == 1) { ring.push_front(step); reference.push_front(step); }
        else if (r == 2) { ring.pop_front(); reference.pop_front(); }
        else if (r == 3) { ring.pop_back(); reference.pop_back(); }
        else { ring.push_back(-step); reference.push_back(-step); }
        ASSERT_EQ(ring.size(), reference.size()) << "step " << step;
        if (!reference.empty()) {
            ASSERT_EQ(ring.front(), reference.front()) << "step " << step;
            ASSERT_EQ(ring.back(), reference.back()) << "step " << step;
        }
    }
    std::vector<int> walked(ring.begin(), ring.end());
    EXPECT_EQ(walked, std::vector<int>(reference.begin(), reference.end()));
    ring = {7, 8, 9};
    EXPECT_EQ(ring.size(), 3u);
    EXPECT_EQ(ring[2], 9);
}

}  // namespace

// Room made up front is room for that many items: none of them regrows the ring.
TEST(RingQueue, ReserveMakesRoomForThatManyItems) {
    for (size_t wanted : {size_t(1), size_t(9), size_t(100), size_t(4096)}) {
        RingQueue<int> ring;
        ring.push_back(0);
        ring.reserve(wanted);
        const size_t room = ring.capacity();
        EXPECT_GE(room, wanted);
        for (size_t k = 1; k < wanted; ++k) ring.push_back(int(k));
        EXPECT_EQ(ring.capacity(), room) << wanted << " items";
        EXPECT_EQ(ring.back(), int(wanted - 1));
    }
}
