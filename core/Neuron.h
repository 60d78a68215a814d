#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>

#include "core/Chain.h"
#include "core/GameOverType.h"
#include "core/IPriority.h"
#include "engine/Component.h"

class Challenge;
class Skin;

// Base of every scene component that reacts to the course of a run. Raising
// an event calls the matching handler of every object whose class overrides
// it, in ascending priority, then in registration order.
class Neuron : public engine::Component, public IPriority {
public:
    enum class Event { NewGame, StartGame, PassHoop, Pause, Unpause, GameOver, Continue, BackToMenu, SkinSelected };
    static constexpr int EVENT_COUNT = 9;
    using EventMask = uint32_t;
    static constexpr EventMask Bit(Event e) { return 1u << unsigned(e); }

    // What a raise carried, for observers such as the event log.
    struct Raise {
        Event event;
        Challenge* challenge = nullptr;
        int32_t swish = 0;
        GameOverType type = GameOverType::Fail;
        Skin* skin = nullptr;
    };

    ~Neuron() override;

    int32_t GetPriority() const override { return 0; }
    int ExecutionOrder() const override { return -100; }
    // The creation step: registration on the bus.
    void OnCreate() override;

    // Raising events.
    static void NewGame(Challenge* challenge);
    static void StartGame();
    static void PassHoop(int32_t swish);
    static void Pause();
    static void Unpause();
    static void GameOver(GameOverType type);
    static void Continue();
    static void BackToMenu();
    static void SkinSelected(Skin* skin);

    static const char* EventName(Event e);
    // "OnNewGame" -> NewGame, filled from the enumeration at first use.
    static const std::map<std::string, Event>& eventNames();
    // The receivers of an event, or nullptr when nobody ever registered for it.
    static const Chain<Neuron>* neurons(Event e);
    // Called at every raise, before any receiver runs.
    static void SetRaiseObserver(std::function<void(const Raise&)> observer);

protected:
    virtual void OnNewGame(Challenge*) {}
    virtual void OnStartGame() {}
    virtual void OnPassHoop(int32_t) {}
    virtual void OnPause() {}
    virtual void OnUnpause() {}
    virtual void OnGameOver(GameOverType) {}
    virtual void OnContinue() {}
    virtual void OnBackToMenu() {}
    virtual void OnSkinSelected(Skin*) {}

    // Which handlers this object's class overrides; the generic bases fill it
    // in from the concrete class with HandlersOf<T>().
    virtual EventMask HandledEvents() const { return 0; }
    template <class T>
    static constexpr EventMask HandlersOf();

private:
    template <class T>
    friend struct NeuronHandlerProbe;
    static void Dispatch(const Raise& raise);
    void Deliver(const Raise& raise);
    bool registered_ = false;
};

// Looks at the handlers a class declares: a handler whose pointer still has
// Neuron as its class was not overridden on the way down to T.
template <class T>
struct NeuronHandlerProbe : T {
    template <class M>
    static constexpr bool Own(M) { return !std::is_same_v<M, void (Neuron::*)(Challenge*)> &&
                                          !std::is_same_v<M, void (Neuron::*)()> &&
                                          !std::is_same_v<M, void (Neuron::*)(int32_t)> &&
                                          !std::is_same_v<M, void (Neuron::*)(GameOverType)> &&
                                          !std::is_same_v<M, void (Neuron::*)(Skin*)>; }
    static constexpr Neuron::EventMask Mask() {
        using E = Neuron::Event;
        Neuron::EventMask m = 0;
        if (Own(&NeuronHandlerProbe::OnNewGame)) m |= Neuron::Bit(E::NewGame);
        if (Own(&NeuronHandlerProbe::OnStartGame)) m |= Neuron::Bit(E::StartGame);
        if (Own(&NeuronHandlerProbe::OnPassHoop)) m |= Neuron::Bit(E::PassHoop);
        if (Own(&NeuronHandlerProbe::OnPause)) m |= Neuron::Bit(E::Pause);
        if (Own(&NeuronHandlerProbe::OnUnpause)) m |= Neuron::Bit(E::Unpause);
        if (Own(&NeuronHandlerProbe::OnGameOver)) m |= Neuron::Bit(E::GameOver);
        if (Own(&NeuronHandlerProbe::OnContinue)) m |= Neuron::Bit(E::Continue);
        if (Own(&NeuronHandlerProbe::OnBackToMenu)) m |= Neuron::Bit(E::BackToMenu);
        if (Own(&NeuronHandlerProbe::OnSkinSelected)) m |= Neuron::Bit(E::SkinSelected);
        return m;
    }
};

template <class T>
constexpr Neuron::EventMask Neuron::HandlersOf() {
    return NeuronHandlerProbe<T>::Mask();
}
