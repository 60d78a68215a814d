#include "effects/Negative.h"

#include "engine/render/Camera.h"
#include "engine/render/NegativeFilter.h"

void Negative::OnCreate() {
    Neuron::OnCreate();
    Switch(false);
}

void Negative::Switch(bool on) {
    if (filter) filter->SetEnabled(on);
    if (camera) camera->filterOverlay = on;
}

bool Negative::IsOn() const { return filter && filter->enabled(); }
