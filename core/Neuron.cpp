/*
 * Keeps a chain of receivers for events and walks it when one is raised. OnCreate puts an object
 * into the chains of the events its class handles, and the destructor takes it out. The static
 * raise functions pack their arguments into a Raise, Dispatch shows that to the observer and then
 * walks the event's chain, and Deliver unpacks it into the matching handler call. All of this
 * shares the one Bus behind TheBus().
 */
#include "core/Neuron.h"

#include "engine/PerRun.h"
#include "engine/Runtime.h"

const char* GameOverTypeName(GameOverType type) {
    switch (type) {
        case GameOverType::Success: return "Success";
        case GameOverType::CanContinue: return "CanContinue";
        case GameOverType::Fail: return "Fail";
    }
    return "?";
}

namespace {
struct Bus {
    std::array<std::unique_ptr<Chain<Neuron>>, Neuron::EVENT_COUNT> chains;
    std::function<void(const Neuron::Raise&)> observer;
};
Bus& TheBus() {
    // Never destroyed: objects may leave the bus while the program ends.
    static auto* bus = new engine::PerRun<Bus>();
    // The first star reaches the PerRun, the second the Bus it holds.
    return **bus;
}
}  // namespace

const char* Neuron::EventName(Event e) {
    // Indexed by the enumerator's value, so the order must match Event exactly.
    static const char* const names[] = {"NewGame", "StartGame", "PassHoop", "Pause", "Unpause",
                                        "GameOver", "Continue", "BackToMenu", "SkinSelected"};
    return names[int(e)];
}

const std::map<std::string, Neuron::Event>& Neuron::eventNames() {
    static const std::map<std::string, Event> names = [] {
        std::map<std::string, Event> m;
        // PassHoop, for example, is entered as "OnPassHoop".
        for (int i = 0; i < EVENT_COUNT; ++i) m[std::string("On") + EventName(Event(i))] = Event(i);
        return m;
    }();
    return names;
}

// A chain that exists may still be empty: receivers that leave do not take the chain with them.
const Chain<Neuron>* Neuron::neurons(Event e) { return TheBus().chains[int(e)].get(); }

void Neuron::SetRaiseObserver(std::function<void(const Raise&)> observer) { TheBus().observer = std::move(observer); }

void Neuron::OnCreate() {
    // A repeated call must not put the object into the chains a second time.
    if (registered_) return;
    registered_ = true;
    // This virtual call needs the finished object; made from Neuron's constructor it would give
    // the base's 0. A class that handles only PassHoop, event 2, has the mask 1 << 2 = 4 and joins
    // only chain 2.
    EventMask mask = HandledEvents();
    auto& bus = TheBus();
    for (int i = 0; i < EVENT_COUNT; ++i) {
        if (!(mask & Bit(Event(i)))) continue;
        if (!bus.chains[i]) bus.chains[i] = std::make_unique<Chain<Neuron>>();
        bus.chains[i]->Add(this);
    }
}

Neuron::~Neuron() {
    // Objects are never unregistered while alive; a destroyed one must not be called.
    if (!registered_) return;
    // The derived parts are already gone, so HandledEvents() would answer 0 here; every existing
    // chain is tried instead.
    for (auto& chain : TheBus().chains)
        if (chain) chain->Remove(this);
}

void Neuron::Deliver(const Raise& r) {
    switch (r.event) {
        case Event::NewGame: OnNewGame(r.challenge); break;
        case Event::StartGame: OnStartGame(); break;
        case Event::PassHoop: OnPassHoop(r.swish); break;
        case Event::Pause: OnPause(); break;
        case Event::Unpause: OnUnpause(); break;
        case Event::GameOver: OnGameOver(r.type); break;
        case Event::Continue: OnContinue(); break;
        case Event::BackToMenu: OnBackToMenu(); break;
        case Event::SkinSelected: OnSkinSelected(r.skin); break;
    }
}

void Neuron::Dispatch(const Raise& raise) {
    auto& bus = TheBus();
    // Comes before the chain check, so the observer also hears events that have no receivers.
    if (bus.observer) bus.observer(raise);
    const Chain<Neuron>* chain = bus.chains[int(raise.event)].get();
    if (!chain) return;
    auto walk = chain->GetEnumerator();
    while (walk.MoveNext()) walk.Current()->Deliver(raise);
}

void Neuron::NewGame(Challenge* challenge) { Dispatch({Event::NewGame, challenge}); }
void Neuron::StartGame() { Dispatch({Event::StartGame}); }
void Neuron::PassHoop(int32_t swish) { Dispatch({Event::PassHoop, nullptr, swish}); }
void Neuron::Pause() { Dispatch({Event::Pause}); }
void Neuron::Unpause() { Dispatch({Event::Unpause}); }
void Neuron::GameOver(GameOverType type) { Dispatch({Event::GameOver, nullptr, 0, type}); }
void Neuron::Continue() { Dispatch({Event::Continue}); }
void Neuron::BackToMenu() { Dispatch({Event::BackToMenu}); }
// Raise is filled by position, so the middle values only hold the places before skin; Deliver does
// not read them for this event.
void Neuron::SkinSelected(Skin* skin) { Dispatch({Event::SkinSelected, nullptr, 0, GameOverType::Fail, skin}); }
