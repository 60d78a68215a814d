// The cost of raising one event that 50 receivers handle.
#include <benchmark/benchmark.h>

#include "core/Neuron.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"

namespace {
class Receiver : public Neuron {
public:
    // A sum of the event's argument, not a count of events: each PassHoop(2) handled adds 2.
    long passes = 0;
protected:
    EventMask HandledEvents() const override { return HandlersOf<Receiver>(); }
    void OnPassHoop(int32_t swish) override { passes += swish; }
};

void DispatchToFiftyReceivers(benchmark::State& state) {
    engine::Runtime runtime;
    std::vector<Receiver*> receivers;
    for (int k = 0; k < 50; ++k)
        receivers.push_back(&engine::GameObject::Create("r")->AddComponent<Receiver>());
    for (auto _ : state) Neuron::PassHoop(2);
    benchmark::DoNotOptimize(receivers[49]->passes);
    // An item is one delivery to one receiver, so 1000 iterations report 50000 items and the rate
    // is per handler call, not per event.
    state.SetItemsProcessed(state.iterations() * 50);
}
BENCHMARK(DispatchToFiftyReceivers);
}  // namespace
