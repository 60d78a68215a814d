#pragma once
#include <algorithm>
#include <cxxabi.h>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/Neuron.h"
#include "engine/PerRun.h"
#include "engine/Runtime.h"

// A pool of reusable instances per concrete class. New instances come from
// the stored template named after the class ("StaticHoop" for StaticHoop).
// Pooled objects are never destroyed.
template <class T>
class RecyclableComponent : public Neuron {
public:
    static T& Get() {
        T* item = nullptr;
        if (pool->empty()) {
            item = Make();
        } else {
            item = static_cast<T*>(pool->back());  // pooled only once fully built
        }
        // One made ahead and never used is handed out as a new one would be.
        if (!item->unused_) item->Disable();
        item->unused_ = false;
        item->Enable();
        return *item;
    }

    // Returns the instance to its pool.
    virtual void Disable() {
        if (!enabled()) Enable();
        if (std::find(pool->begin(), pool->end(), this) == pool->end()) pool->push_back(this);
        SetEnabled(false);
        OnDisabled();
    }

    // Makes instances until `count` have been made in all, and pools them:
    // done while a run starts, so that the run itself never waits on (or
    // allocates for) a new one.
    // They wait at the front of the pool, so that instances given back are
    // used first, as they would be without them.
    static void Reserve(size_t count) {
        while (*made < count) {
            T* item = Make();
            item->Disable();
            item->unused_ = true;
            std::erase(*pool, item);
            pool->insert(pool->begin(), item);
        }
    }

    // The pooled instances, as their base.
    static const std::vector<RecyclableComponent*>& Pool() { return *pool; }

    // The class's own name, which is also its template's name.
    static std::string TemplateName() {
        int status = 0;
        char* demangled = abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status);
        std::string name = status == 0 && demangled ? demangled : typeid(T).name();
        std::free(demangled);
        size_t colon = name.rfind("::");
        return colon == std::string::npos ? name : name.substr(colon + 2);
    }

protected:
    RecyclableComponent() = default;
    ~RecyclableComponent() override { std::erase(*pool, this); }

    virtual void OnEnabled() {}
    virtual void OnDisabled() {}
    EventMask HandledEvents() const override { return HandlersOf<T>(); }

private:
    static T* Make() {
        engine::GameObject* object = engine::Runtime::Current().Instantiate(TemplateName());
        T* item = object->GetComponentInChildren<T>();
        if (!item) throw std::logic_error("template \"" + TemplateName() + "\" has no " + TemplateName());
        ++*made;
        return item;
    }
    void Enable() {
        if (enabled()) Disable();
        std::erase(*pool, this);
        SetEnabled(true);
        OnEnabled();
    }
    // Base pointers, so that no T is named before it is built or after it is gone.
    static inline engine::PerRun<std::vector<RecyclableComponent*>> pool;
    static inline engine::PerRun<size_t> made{0};  // instances made from the template
    bool unused_ = false;                           // made by Reserve, not handed out yet
};
