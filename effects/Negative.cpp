/*
 * Switches the negative filter and the camera's overlay flag together, starting with both off;
 * either component may be absent.
 */
#include "effects/Negative.h"

#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/NegativeFilter.h"

void Negative::OnCreate() {
    Neuron::OnCreate();
    filter = gameObject().GetComponent<engine::NegativeFilter>();
    camera = gameObject().GetComponent<engine::Camera>();
    Switch(false);
}

void Negative::Switch(bool on) {
    if (filter) filter->SetEnabled(on);
    if (camera) camera->filterOverlay = on;
}

// Without a filter this stays false, even after Switch(true).
bool Negative::IsOn() const { return filter && filter->enabled(); }
