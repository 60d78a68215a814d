/*
 * Fades a sprite out frame by frame, with the component's enabled flag as the switch: returning to
 * the menu starts the fade, a new game stops it and restores full alpha.
 */
#include "effects/FadingSprite.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/render/SpriteRenderer.h"

void FadingSprite::OnCreate() {
    Neuron::OnCreate();
    spriteRenderer = gameObject().GetComponent<engine::SpriteRenderer>();
    SetEnabled(false);
}

void FadingSprite::OnUpdate() {
    if (!spriteRenderer) {
        SetEnabled(false);
        return;
    }
    float& alpha = spriteRenderer->color.a;
    alpha -= engine::Time::deltaTime() * FADE_SPEED;
    // Clamped, since the last step usually overshoots zero.
    if (alpha < 0) {
        alpha = 0;
        SetEnabled(false);
    }
}

void FadingSprite::OnNewGame(Challenge*) {
    SetEnabled(false);
    if (spriteRenderer) spriteRenderer->color.a = 1;
}

void FadingSprite::OnBackToMenu() { SetEnabled(true); }
