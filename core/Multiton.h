#pragma once
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/Neuron.h"
#include "engine/PerRun.h"

// Named instances in a registry ordered by name (plain character order, so
// "Challenge 10" comes before "Challenge 2"). The first instance of a name
// keeps it.
template <class T>
class Multiton : public Neuron {
public:
    using Registry = std::map<std::string, T*>;

    virtual std::string Name() const = 0;

    static T& Get(const std::string& name) {
        auto it = instances->find(name);
        if (it != instances->end()) return *it->second;
        throw std::out_of_range("no object is named \"" + name + "\"");
    }
    static int GetCount() { return int(instances->size()); }

    // A lazy walk over the instances in name order; the registry is read when
    // the walk begins.
    class Sequence {
    public:
        typename Registry::const_iterator begin() const { return Items().begin(); }
        typename Registry::const_iterator end() const { return Items().end(); }
    private:
        static const Registry& Items() { return *instances; }
    };
    static Sequence Enumerate() { return {}; }

    void OnCreate() override {
        Neuron::OnCreate();
        std::string name = Name();
        if (instances->count(name)) return;
        // Fully built by now, so the pointer is to a whole T.
        (*instances)[name] = static_cast<T*>(this);
        entered_ = true;
        enteredName_ = name;
    }

protected:
    ~Multiton() override {
        // The first instance of a name keeps it, so the entry is this one's.
        if (entered_) instances->erase(enteredName_);
    }
    EventMask HandledEvents() const override { return HandlersOf<T>(); }

    static inline engine::PerRun<Registry> instances;

private:
    bool entered_ = false;
    std::string enteredName_;
};
