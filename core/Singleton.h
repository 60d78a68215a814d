#pragma once
#include "core/Neuron.h"
#include "engine/Log.h"

// The one instance of a class, reached through T::i. The newest instance
// wins; a second live one is reported as an error.
template <class T>
class Singleton : public Neuron {
public:
    static inline T* i = nullptr;

protected:
    Singleton() {
        if (i != nullptr) engine::Log::Error("Singleton has to be unique !");
        i = static_cast<T*>(this);
    }
    ~Singleton() override {
        if (i == static_cast<T*>(this)) i = nullptr;
    }
    EventMask HandledEvents() const override { return HandlersOf<T>(); }
};
