#pragma once
#include "engine/Math.h"

namespace engine {
class GameObject;
class UiRect;
}  // namespace engine

// The settings buttons of the menus and the consent page, as scene content.
namespace settings_buttons {

// The sound, vibration, share and privacy buttons along the bottom of the main menu.
void BuildMenuRow(engine::GameObject& mainMenuPage);
// A sound or vibration button anchored at `anchor`, `position` from it.
engine::UiRect& BuildSoundButton(engine::GameObject& parent, engine::Vec2 anchor, engine::Vec2 position, float size);
engine::UiRect& BuildVibrateButton(engine::GameObject& parent, engine::Vec2 anchor, engine::Vec2 position, float size);
// The privacy-consent page, over every other page.
void BuildConsentPage(engine::GameObject& canvas);

}  // namespace settings_buttons
