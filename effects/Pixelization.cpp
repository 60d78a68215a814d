/*
 * Sets the pixelate filter at each new game from the challenge's pixel flag, starting with it off.
 */
#include "effects/Pixelization.h"

#include "core/Challenge.h"
#include "engine/GameObject.h"
#include "engine/render/PixelateFilter.h"

void Pixelization::OnCreate() {
    Neuron::OnCreate();
    filter = gameObject().GetComponent<engine::PixelateFilter>();
    SetOn(false);
}

bool Pixelization::IsOn() const { return filter && filter->enabled(); }

// A null challenge turns it off.
void Pixelization::OnNewGame(Challenge* challenge) { SetOn(challenge && challenge->pixel); }

void Pixelization::SetOn(bool on) {
    if (filter) filter->SetEnabled(on);
}
