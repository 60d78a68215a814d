#pragma once

namespace engine { class GameObject; }

// The ball's looks on the ball object: its drawn body with the wings, the
// shared fire material, the flap and crash sounds, the smoke trails and the
// fever flame. Also puts the screen filters on the camera once it stands.
void BuildBallLooks(engine::GameObject& ball);

// The pixelating and the inverting filter on the camera's object, each off.
void BuildScreenFilters(engine::GameObject& camera);
