#include <array>
#include <new>

#include "engine/Routine.h"

namespace engine::routine_frames {
namespace {

constexpr std::size_t STEP = 64;     // frames are rounded up to this
constexpr std::size_t CLASSES = 32;  // so frames up to 2 KiB are kept

struct FreeFrame {
    FreeFrame* next;
};

// One free list per size class. Kept frames are never given back to the
// system: there are only as many as routines ever ran at once.
std::array<FreeFrame*, CLASSES>& FreeLists() {
    thread_local std::array<FreeFrame*, CLASSES> lists{};
    return lists;
}

std::size_t ClassOf(std::size_t bytes) { return (bytes + STEP - 1) / STEP; }

}  // namespace

void* Take(std::size_t bytes) {
    std::size_t c = ClassOf(bytes);
    if (c >= CLASSES) return ::operator new(bytes);
    FreeFrame*& head = FreeLists()[c];
    if (FreeFrame* frame = head) {
        head = frame->next;
        return frame;
    }
    return ::operator new(c * STEP);
}

void Give(void* frame, std::size_t bytes) noexcept {
    std::size_t c = ClassOf(bytes);
    if (c >= CLASSES) {
        ::operator delete(frame);
        return;
    }
    auto* f = static_cast<FreeFrame*>(frame);
    f->next = FreeLists()[c];
    FreeLists()[c] = f;
}

}  // namespace engine::routine_frames
