/*
 * Recolours a burst and its smoke: OnCreate remembers the authored start colours, and SetColor
 * replaces red, green and blue while keeping each layer's authored alpha.
 */
#include "effects/BigExplosion.h"

void BigExplosion::OnCreate() {
    ParticleShot<BigExplosion>::OnCreate();
    main = system;
    if (!gameObject().children().empty())
        smoke = gameObject().children().front()->GetComponent<engine::ParticleSystem>();
    if (main) mainColor = main->startColor.first;
    if (smoke) smokeColor = smoke->startColor.first;
}

void BigExplosion::SetColor(engine::Color c) {
    engine::Color rgb = c == engine::Color(0, 0, 0, 0) ? mainColor : c;
    engine::Color mainNew{rgb.r, rgb.g, rgb.b, mainColor.a};
    if (main) main->startColor = engine::ColorRange(mainNew);
    // The smoke keeps its own colour whenever the main one ends up unchanged.
    engine::Color smokeRgb = mainNew == mainColor ? smokeColor : rgb;
    if (smoke) smoke->startColor = engine::ColorRange(engine::Color{smokeRgb.r, smokeRgb.g, smokeRgb.b, smokeColor.a});
}
