#pragma once
#include <coroutine>
#include <cstddef>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

// Where routine frames live: freed frames are kept by size and handed out
// again, so starting a routine in a steady frame allocates nothing once a
// frame of its size has been made. Main thread only.
namespace routine_frames {
void* Take(std::size_t bytes);
void Give(void* frame, std::size_t bytes) noexcept;
}  // namespace routine_frames

// What a suspended routine waits for.
enum class WaitKind { None, NextFrame, Seconds, EndOfFrame, Until };

// A routine is a C++20 coroutine run by the main loop:
//   Routine Blink() { co_await WaitSeconds{0.2f}; ... co_await NextFrame{}; }
// Start it with Component::StartRoutine; it runs at once until its first wait.
class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        float seconds = 0;
        std::function<bool()> until;
        std::exception_ptr error;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
        static void* operator new(std::size_t bytes) { return routine_frames::Take(bytes); }
        static void operator delete(void* frame, std::size_t bytes) noexcept { routine_frames::Give(frame, bytes); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) { Reset(); handle_ = std::exchange(o.handle_, {}); }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() { Reset(); }
    Handle Release() { return std::exchange(handle_, {}); }

private:
    void Reset() { if (handle_) handle_.destroy(); handle_ = {}; }
    Handle handle_{};
};

namespace detail {
template <WaitKind K>
struct SimpleWait {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = K; }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Resume in the next frame, after the every-frame steps.
struct NextFrame : detail::SimpleWait<WaitKind::NextFrame> {};
// Resume at the end of this frame, after rendering.
struct EndOfFrame : detail::SimpleWait<WaitKind::EndOfFrame> {};
// Resume once this many seconds of game time have passed.
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = WaitKind::Seconds;
        h.promise().seconds = seconds;
    }
    void await_resume() const noexcept {}
};
// Resume in the first frame where the predicate holds (checked once per frame).
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::Handle h) {
        h.promise().wait = WaitKind::Until;
        h.promise().until = std::move(predicate);
    }
    void await_resume() const noexcept {}
};

}  // namespace engine
