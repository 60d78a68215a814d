#include "scenes/Interface.h"

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "scenes/DebugPageScene.h"
#include "scenes/GameOverPagesScene.h"
#include "scenes/GamePagesScene.h"
#include "scenes/MenuPagesScene.h"
#include "scenes/SettingsButtonsScene.h"
#include "scenes/SkinsPagesScene.h"

using engine::GameObject;

GameObject& BuildInterface(const std::vector<SkinEntry>& skins) {
    GameObject* canvas = GameObject::Create("Interface");
    canvas->AddComponent<engine::Canvas>().sortingOrder = 0;
    // Pages are added here from back to front; the page builders live in
    // their own files (in-game pages, menu pages, game-over pages).
    BuildGamePages(*canvas);
    BuildSkinsPages(BuildMenuPages(*canvas), skins);
    BuildGameOverPages(*canvas);
    settings_buttons::BuildConsentPage(*canvas);
    BuildDebugPage(*canvas);
    return *canvas;
}
