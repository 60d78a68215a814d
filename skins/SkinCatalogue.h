#pragma once
#include <stdexcept>
#include <string>
#include <vector>

#include "skins/Skin.h"

struct SkinCatalogueError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One skin as the catalogue describes it.
struct SkinEntry {
    std::string name;
    Skin::SkinType type = Skin::SkinType::Ball;
    Skin::State defaultState = Skin::State::Locked;
    std::string description;
    std::string hint;
    std::vector<std::string> pictures;  // names of pictures in resources/art
    engine::Color color = engine::Color::Clear();
    Skin::FireMode fireMode = Skin::FireMode::BlackHighlight;
    int line = 0;
};

// Reads the skin catalogue:
//   <skins>
//     <skin name="moon" type="ball" state="locked" description="Play 200 games|games/200" pictures="skins/moon"/>
//     <skin name="BlueFever" type="fever" state="locked" description="..." pictures="skins/BlueFever"
//           color="0.25 0.6 1 1" fireMode="BlueHighlight"/>
//   </skins>
// Throws SkinCatalogueError naming the line of the first fault: an unknown
// type, state or fire mode, a missing name or description, a name given
// twice, the wrong number of pictures for the type, a bad colour, or a type
// without exactly one skin that starts selected.
std::vector<SkinEntry> ParseSkinCatalogue(const std::string& xmlText, const std::string& sourceName);
std::vector<SkinEntry> LoadSkinCatalogue();  // the "skins" resource

// How many pictures a skin of this type puts on.
size_t PictureCountOf(Skin::SkinType type);
