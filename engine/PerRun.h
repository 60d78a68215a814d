#pragma once
#include <optional>
#include <type_traits>
#include <utility>

namespace engine {

// Program-wide state that belongs to one run of the Runtime: a registry, a
// pool, a cache of pictures, a setting a test changed. Every such static of
// the engine and the game is a PerRun, declared like the plain static it
// replaces:
//
//     static inline engine::PerRun<std::vector<Hoop*>> pool;
//     engine::PerRun<int> width{Screen::DEFAULT_WIDTH};
//
// When a Runtime ends, each is put back to the value it was made with (or,
// for state that must be told, through the reset function it was given), so
// the next Runtime in the same process (the next test, the next session)
// starts as the first one did.
class PerRunState {
public:
    PerRunState(const PerRunState&) = delete;
    PerRunState& operator=(const PerRunState&) = delete;

    // Puts every live PerRun back, in the order they were made. The Runtime
    // calls it as it ends; one made during the reset is reset too.
    static void ResetAll();
    static size_t LiveCount();

protected:
    PerRunState();
    virtual ~PerRunState();
    virtual void Reset() = 0;
};

template <class T>
class PerRun final : private PerRunState {
public:
    using ResetFunction = void (*)(T&);

    PerRun() requires std::is_default_constructible_v<T> : value_() {
        static_assert(COPYABLE || REMADE, "a PerRun of this type needs a reset function");
        Remember();
    }
    // Starts as, and comes back to, `initial`.
    explicit PerRun(T initial) : value_(std::move(initial)) {
        static_assert(COPYABLE || REMADE, "a PerRun of this type needs a reset function");
        Remember();
    }
    // Made in place; `reset` puts it back (a mixer stops its sounds).
    template <class F>
        requires std::is_same_v<F, ResetFunction> && std::is_default_constructible_v<T>
    explicit PerRun(F reset) : value_(), reset_(reset) {
        Remember();
    }
    // Starts as `initial`; `reset` puts it back.
    PerRun(T initial, ResetFunction reset) : value_(std::move(initial)), reset_(reset) { Remember(); }

    T& operator*() { return value_; }
    const T& operator*() const { return value_; }
    T* operator->() { return &value_; }
    const T* operator->() const { return &value_; }
    T& get() { return value_; }
    const T& get() const { return value_; }

    PerRun& operator=(T value) {
        value_ = std::move(value);
        return *this;
    }

private:
    // A value that cannot be copied comes back as T() unless given a reset.
    static constexpr bool COPYABLE = std::is_copy_constructible_v<T> && std::is_copy_assignable_v<T>;
    static constexpr bool REMADE = std::is_default_constructible_v<T> && std::is_move_assignable_v<T>;
    struct Nothing {};

    void Remember() {
        if constexpr (COPYABLE) initial_.emplace(value_);
    }

    void Reset() override {
        if (reset_) {
            reset_(value_);
        } else if constexpr (COPYABLE) {
            value_ = *initial_;
        } else if constexpr (REMADE) {
            value_ = T();
        }
    }

    T value_;
    std::conditional_t<COPYABLE, std::optional<T>, Nothing> initial_{};
    ResetFunction reset_ = nullptr;
};

}  // namespace engine
