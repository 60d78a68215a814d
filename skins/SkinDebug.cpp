/*
 * Debug switches that work through Skin's own Unlock and Select, so saved states and entries
 * follow as they do in play.
 */
#include "skins/SkinDebug.h"

#include <stdexcept>

#include "skins/Skin.h"

namespace skin_debug {

bool UnlockSkin(const std::string& name) {
    try {
        // A skin already owned also gives true, though Unlock leaves it unchanged.
        Skin::Get(name).Unlock(false);
        return true;
    } catch (const std::out_of_range&) {
        return false;
    }
}

void UnlockAllSkins() {
    for (const auto& [name, skin] : Skin::Enumerate()) skin->Unlock(true);
}

void ReapplySelectedSkins() {
    for (Skin::SkinType type : {Skin::SkinType::Ball, Skin::SkinType::Wing, Skin::SkinType::Hoop})
        if (Skin* skin = Skin::GetSelected(type)) skin->Select();
}

}  // namespace skin_debug
