/*
 * Picks the components an animation's alpha and colour write to and wraps each write in a
 * callback.
 */
#include "engine/anim/AppearanceTarget.h"

#include "engine/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiGroup.h"

namespace engine {

AppearanceTarget FindAppearanceTarget(GameObject& object) {
    AppearanceTarget target;
    auto* group = object.GetComponent<UiGroup>();
    auto* sprite = object.GetComponent<SpriteRenderer>();
    auto* graphic = object.GetComponent<UiGraphic>();  // an image or a text
    if (sprite) {
        // The callbacks hold plain pointers, so they must not be called after the component is
        // gone.
        target.setColor = [sprite](Color c) { sprite->color = c; };
        target.setAlpha = [sprite](float a) { sprite->color.a = a; };
    } else if (graphic) {
        target.setColor = [graphic](Color c) { graphic->color = c; };
        target.setAlpha = [graphic](float a) { graphic->color.a = a; };
    }
    // Replaces only the alpha callback; colour still goes to the sprite or graphic.
    if (group) target.setAlpha = [group](float a) { group->alpha = a; };
    return target;
}

}  // namespace engine
