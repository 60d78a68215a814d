#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// Callbacks of a widget (a button's click, a toggle's change). Listeners run in
// the order they were added; one may add or remove listeners while the signal
// is being raised, which takes effect from the next raise.
template <class... Args>
class Signal {
public:
    using Id = uint64_t;
    using Listener = std::function<void(Args...)>;

    Id AddListener(Listener listener) {
        Id id = nextId_++;
        listeners_.push_back({id, std::move(listener)});
        return id;
    }
    void RemoveListener(Id id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }

    void Invoke(Args... args) const {
        if (listeners_.empty()) return;
        std::vector<Entry> snapshot = listeners_;
        for (const Entry& e : snapshot) e.listener(args...);
    }

private:
    struct Entry { Id id; Listener listener; };
    std::vector<Entry> listeners_;
    Id nextId_ = 1;
};

}  // namespace engine
