#pragma once
#include <vector>

struct SkinEntry;
namespace engine { class GameObject; }

// The skins page with its four lists built from the catalogue, the
// how-to-unlock page and the unlocked page, under the menu's root page so
// they slide with it; and the links from the skin rules up to the menu.
void BuildSkinsPages(engine::GameObject& menu, const std::vector<SkinEntry>& catalogue);
