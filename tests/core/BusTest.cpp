/*
 * Checks the event bus and the component bases built around it: the order in which Neuron
 * receivers are called, Singleton, Multiton, pooled components and the Chain list. Receivers write
 * what they hear into one shared log, and the tests compare that log with an exact sequence, so a
 * wrong order fails as clearly as a missing call. Components are mostly made through the fixture's
 * Make, one object each, and they register in the order they are made. The Chain test needs no
 * Runtime and works on plain items.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/Multiton.h"
#include "core/RecyclableComponent.h"
#include "core/Singleton.h"
#include "engine/Log.h"
#include "engine/Runtime.h"

using engine::GameObject;
using engine::Runtime;

namespace {

// Shared by the receivers so that their calls form a single sequence. It outlives the tests, which
// is why SetUp clears it.
std::vector<std::string> g_log;

// A receiver with a chosen priority that records what it hears.
class Listener : public Neuron {
public:
    Listener(std::string id, int32_t priority = 0) : id_(std::move(id)), priority_(priority) {}
    int32_t GetPriority() const override { return priority_; }
    // Runs after the listener has logged its own call, so whatever it triggers appears behind that
    // entry.
    std::function<void()> onStart;

protected:
    EventMask HandledEvents() const override { return HandlersOf<Listener>(); }
    void OnStartGame() override {
        g_log.push_back(id_ + ".start");
        if (onStart) onStart();
    }
    void OnPassHoop(int32_t swish) override { g_log.push_back(id_ + ".pass" + std::to_string(swish)); }

private:
    std::string id_;
    int32_t priority_;
};

// Overrides a single handler, so its mask should register it for game over and nothing else.
class OnlyGameOver : public Neuron {
protected:
    EventMask HandledEvents() const override { return HandlersOf<OnlyGameOver>(); }
    void OnGameOver(GameOverType type) override { g_log.push_back(std::string("over.") + GameOverTypeName(type)); }
};

class Lonely : public Singleton<Lonely> {};

class Named : public Multiton<Named> {
public:
    Named(std::string n, int tag) : name_(std::move(n)), tag(tag) {}
    // The key under which the item is registered. Tag tells apart two items that share a name.
    std::string Name() const override { return name_; }
    std::string name_;
    int tag;
};

class Pooled : public RecyclableComponent<Pooled> {
public:
    // Records the hooks in order, because the pool runs them in sequences that a simple count
    // would not tell apart.
    std::vector<std::string> hooks;
protected:
    void OnEnabled() override { hooks.push_back("enabled"); }
    void OnDisabled() override { hooks.push_back("disabled"); }
};

class BusTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_log.clear();
        engine::Log::Clear();
    }
    // Passes its arguments on to the component's constructor. Each call makes a new object, so the
    // order of the calls is the order of registration.
    template <class T, class... A>
    T& Make(A&&... args) {
        return GameObject::Create("o")->AddComponent<T>(std::forward<A>(args)...);
    }
    Runtime runtime;
};

TEST_F(BusTest, DispatchFollowsPriorityThenRegistrationOrder) {
    // Made in a mixed order on purpose: the lowest number is called first, giving -1000, -100, 0,
    // 0, 10. The two zeros, a and b, keep the order in which they were made.
    Make<Listener>("late", 10);
    Make<Listener>("a");
    Make<Listener>("stats", -100);
    Make<Listener>("b");
    Make<Listener>("app", -1000);
    Neuron::StartGame();
    EXPECT_EQ(g_log, (std::vector<std::string>{"app.start", "stats.start", "a.start", "b.start", "late.start"}));
}

TEST_F(BusTest, ObjectsRegisterOnlyForTheHandlersTheyOverride) {
    Make<OnlyGameOver>();
    Make<Listener>("l");
    // An event without receivers has no list at all, so raising it has to cope with null.
    EXPECT_EQ(Neuron::neurons(Neuron::Event::SkinSelected), nullptr);
    Neuron::SkinSelected(nullptr);  // nobody handles it: nothing happens
    Neuron::GameOver(GameOverType::Fail);
    Neuron::StartGame();
    EXPECT_EQ(g_log, (std::vector<std::string>{"over.Fail", "l.start"}));
    // These keys carry the "On" of the handler names, unlike EventName, which gives plain names
    // such as "PassHoop".
    EXPECT_EQ(Neuron::eventNames().at("OnNewGame"), Neuron::Event::NewGame);
    EXPECT_EQ(Neuron::eventNames().size(), 9u);
}

TEST_F(BusTest, RegistrationDuringDispatchLandsAfterOrBeforeTheCurrentReceiver) {
    auto& a = Make<Listener>("a");
    Make<Listener>("b");
    a.onStart = [this, &a] {
        a.onStart = nullptr;
        Make<Listener>("newcomer");      // priority 0: after b, still called
        Make<Listener>("early", -5);     // before a: not called this time
    };
    Neuron::StartGame();
    // The dispatch walks the live list, so a receiver's place relative to the current one decides
    // whether it is still reached.
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.start", "b.start", "newcomer.start"}));
    g_log.clear();
    Neuron::StartGame();
    // The receiver that was missed had been registered all the same, and its priority of -5 puts
    // it first in the next raise.
    EXPECT_EQ(g_log.front(), "early.start");
}

TEST_F(BusTest, NestedRaiseCompletesBeforeTheOuterDispatchGoesOn) {
    auto& a = Make<Listener>("a");
    Make<Listener>("b");
    // Raised from inside a's start handler, so both listeners hear the hoop before b hears the
    // start. Events are not queued.
    a.onStart = [] { Neuron::PassHoop(3); };
    Neuron::StartGame();
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.start", "a.pass3", "b.pass3", "b.start"}));
}

TEST_F(BusTest, FailureInAHandlerSkipsTheRestAndReachesTheRaiser) {
    auto& a = Make<Listener>("a");
    Make<Listener>("b");
    // The bus doesn't catch the exception. It leaves StartGame, and b, next in line, is not
    // called.
    a.onStart = [] { throw std::runtime_error("boom"); };
    EXPECT_THROW(Neuron::StartGame(), std::runtime_error);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.start"}));
}

TEST_F(BusTest, ObserverSeesEveryRaiseBeforeTheReceivers) {
    Make<Listener>("a");
    std::vector<std::string> seen;
    Neuron::SetRaiseObserver([&](const Neuron::Raise& r) {
        seen.push_back(Neuron::EventName(r.event));
        // Goes into the same log as the receivers, which is what shows that the observer ran
        // first.
        g_log.push_back("observed");
    });
    Neuron::PassHoop(2);
    // The observer refers to local variables of this test, so it has to be removed before they go
    // out of scope.
    Neuron::SetRaiseObserver(nullptr);
    EXPECT_EQ(g_log, (std::vector<std::string>{"observed", "a.pass2"}));
    EXPECT_EQ(seen, (std::vector<std::string>{"PassHoop"}));
}

TEST_F(BusTest, SecondSingletonIsReportedAndReplacesTheFirst) {
    auto& first = Make<Lonely>();
    EXPECT_EQ(Lonely::i, &first);
    // Checked before the second one exists, so the message found later must come from that one.
    EXPECT_FALSE(engine::Log::Contains(engine::LogLevel::Error, "Singleton has to be unique !"));
    auto& second = Make<Lonely>();
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "Singleton has to be unique !"));
    // The clash is only logged. Nothing is thrown, and the static pointer moves to the newest
    // instance.
    EXPECT_EQ(Lonely::i, &second);
}

TEST_F(BusTest, SingletonIsReachableFromEveryCreationStepOfItsScene) {
    Lonely* seen = nullptr;
    // Copies the singleton pointer at the moment its own creation step runs.
    struct Peeker : engine::Component {
        Lonely** out;
        explicit Peeker(Lonely** o) : out(o) {}
        void OnCreate() override { *out = Lonely::i; }
    };
    runtime.RegisterScene(0, "Launch", [&] {
        // OnCreate waits until the scene function has made both objects. If it ran inside
        // AddComponent, the pointer would still be null here.
        GameObject::Create("peeker")->AddComponent<Peeker>(&seen);  // created first, runs later
        GameObject::Create("lonely")->AddComponent<Lonely>();
    });
    runtime.LoadSceneNow(0);
    EXPECT_NE(seen, nullptr);
}

TEST_F(BusTest, MultitonFirstNameWinsAndWalksInCharacterOrder) {
    Make<Named>("Challenge 2", 1);
    Make<Named>("Challenge 10", 2);
    // The name is taken, so this item is ignored: the count stays at 2 and the lookup still gives
    // tag 1.
    Make<Named>("Challenge 2", 3);
    EXPECT_EQ(Named::GetCount(), 2);
    EXPECT_EQ(Named::Get("Challenge 2").tag, 1);
    EXPECT_THROW(Named::Get("Challenge 3"), std::out_of_range);
    std::vector<std::string> order;
    for (auto& [name, item] : Named::Enumerate()) order.push_back(name);
    // Names are compared character by character, not as numbers: '1' comes before '2', so
    // "Challenge 10" precedes "Challenge 2".
    EXPECT_EQ(order, (std::vector<std::string>{"Challenge 10", "Challenge 2"}));
}

TEST_F(BusTest, PoolHookSequences) {
    runtime.RegisterTemplate("Pooled", [](GameObject& root) { root.AddComponent<Pooled>(); });
    // The pool is empty, so this builds an instance from the template registered under the class
    // name. A new instance is first disabled and then enabled.
    Pooled& fresh = Pooled::Get();
    EXPECT_EQ(fresh.hooks, (std::vector<std::string>{"disabled", "enabled"}));
    EXPECT_TRUE(fresh.enabled());
    fresh.Disable();
    fresh.hooks.clear();
    // Hands out the same instance again. A reused one goes through enabled and disabled before it
    // is finally enabled, so its hooks must bear being run in that order.
    Pooled& again = Pooled::Get();
    EXPECT_EQ(&again, &fresh);
    EXPECT_EQ(again.hooks, (std::vector<std::string>{"enabled", "disabled", "enabled"}));
    EXPECT_TRUE(Pooled::Pool().empty());

    again.Disable();
    again.hooks.clear();
    again.Disable();  // already disabled: a full enable/disable pass, still pooled once
    EXPECT_EQ(again.hooks, (std::vector<std::string>{"enabled", "disabled"}));
    // A second entry would let two later calls of Get receive the same object.
    EXPECT_EQ(Pooled::Pool().size(), 1u);
    EXPECT_EQ(Pooled::TemplateName(), "Pooled");
}

TEST(ChainTest, AddPlacesEqualPrioritiesAfterEachOtherAndRemoveUnlinksAll) {
    struct Item : IPriority {
        int p;
        explicit Item(int v) : p(v) {}
        int32_t GetPriority() const override { return p; }
    };
    // Adding a, b, c, d, e and then a again gives the -1 items b, e, then the 0 items a, c, a,
    // then d with 5. The chain accepts the same item twice.
    Item a(0), b(-1), c(0), d(5), e(-1);
    Chain<Item> chain;
    for (Item* i : {&a, &b, &c, &d, &e, &a}) chain.Add(i);
    std::vector<Item*> order;
    // The walker starts in front of the first item, so MoveNext has to come before Current.
    for (auto w = chain.GetEnumerator(); w.MoveNext();) order.push_back(w.Current());
    EXPECT_EQ(order, (std::vector<Item*>{&b, &e, &a, &c, &a, &d}));
    // Unlinks both entries of a, the one in the middle and the one just before d.
    chain.Remove(&a);
    order.clear();
    for (auto w = chain.GetEnumerator(); w.MoveNext();) order.push_back(w.Current());
    EXPECT_EQ(order, (std::vector<Item*>{&b, &e, &c, &d}));
    // Removing the head has to move the chain's first link on to the next item, e.
    chain.Remove(&b);
    EXPECT_EQ(chain.first->GetItem(), &e);
}

}  // namespace
