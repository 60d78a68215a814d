#pragma once
#include <string>

// Skin switches for the development build's debug page.
namespace skin_debug {

// Unlocks the named skin with its announcement; false when no skin bears the name.
bool UnlockSkin(const std::string& name);
// Every skin unlocks silently.
void UnlockAllSkins();
// Selects the selected ball, wing and hoop skins again, which puts their pictures back on.
void ReapplySelectedSkins();

}  // namespace skin_debug
