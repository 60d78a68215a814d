#pragma once
#include "core/Neuron.h"
#include "engine/Log.h"

// The one instance of a class, reached through T::i. The newest instance
// wins; a second live one is reported as an error. T::i is set once the
// object is fully built and attached (so it points at a T, never at a part
// still being built) and cleared when that object goes.
template <class T>
class Singleton : public Neuron {
public:
    static inline T* i = nullptr;

    void OnAttach() override {
        Neuron::OnAttach();
        if (registered != nullptr) engine::Log::Error("Singleton has to be unique !");
        registered = this;
        i = static_cast<T*>(this);
    }

protected:
    ~Singleton() override {
        // Compared as the base: the T around this part is already gone.
        if (registered == this) {
            registered = nullptr;
            i = nullptr;
        }
    }
    EventMask HandledEvents() const override { return HandlersOf<T>(); }

private:
    static inline Singleton* registered = nullptr;
};
