#include "engine/anim/AppearanceTarget.h"

#include "engine/GameObject.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

AppearanceTarget FindAppearanceTarget(GameObject& object) {
    if (auto* sprite = object.GetComponent<SpriteRenderer>()) {
        return {[sprite](float a) { sprite->color.a = a; }, [sprite](Color c) { sprite->color = c; }};
    }
    return {};
}

}  // namespace engine
