/*
 * Turns the catalogue's XML text into a list of SkinEntry values, and throws SkinCatalogueError at
 * the first fault it meets. Skins are read in document order, each with its name first so that
 * later messages can carry it. The rule of one selected skin per type needs the whole list, so it
 * is counted in the loop and checked after it. The Skin constructor at the end copies an entry
 * into a component, taking the loaded sprites separately because the entry holds just picture
 * names.
 */
#include "skins/SkinCatalogue.h"

#include <array>
#include <set>
#include <sstream>

#include "engine/Resources.h"
#include "engine/Xml.h"

namespace {

// The position in `names` becomes the enum value, so each table must follow its enum's integers:
// "hoop" is at 2 in TYPES and gives SkinType::Hoop, which is 2. The comparison is exact, capitals
// included.
template <class E, size_t N>
E Lookup(const std::array<const char*, N>& names, const std::string& value, const std::string& what,
         const std::string& where) {
    for (size_t k = 0; k < N; ++k)
        if (value == names[k]) return E(k);
    std::string known;
    for (const char* n : names) known += std::string(known.empty() ? "" : ", ") + n;
    throw SkinCatalogueError(where + ": unknown " + what + " \"" + value + "\" (one of " + known + ")");
}

// Also indexed by type for the error messages and for the count of selected skins.
constexpr std::array<const char*, 4> TYPES{"ball", "wing", "hoop", "fever"};
constexpr std::array<const char*, 5> STATES{"hidden", "locked", "unlocked", "new", "selected"};
constexpr std::array<const char*, 4> FIRE_MODES{"BlackHighlight", "ColorsHighlight", "BlackAndWhiteHighlight",
                                                "BlueHighlight"};

// Splits at whitespace of any length, so a blank text gives an empty list and a picture name can't
// contain a space.
std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

engine::Color ParseColor(const std::string& text, const std::string& where) {
    std::vector<std::string> parts = Words(text);
    if (parts.size() != 4) throw SkinCatalogueError(where + ": color needs four numbers (red green blue alpha)");
    float c[4];
    for (size_t k = 0; k < 4; ++k) {
        try {
            size_t used = 0;
            c[k] = std::stof(parts[k], &used);
            // stof stops at the first character it can't read: "0.5x" gives 0.5 with 3 of 4
            // characters used, and is refused here. The throw lands in the catch below, so a bad
            // number and one out of range give the same message.
            if (used != parts[k].size() || c[k] < 0 || c[k] > 1) throw std::invalid_argument("range");
        } catch (const std::exception&) {
            throw SkinCatalogueError(where + ": color \"" + text + "\" needs numbers from 0 to 1");
        }
    }
    return {c[0], c[1], c[2], c[3]};
}

}  // namespace

size_t PictureCountOf(Skin::SkinType type) {
    switch (type) {
        case Skin::SkinType::Wing: return 2;
        case Skin::SkinType::Hoop: return 3;
        default: return 1;
    }
}

std::vector<SkinEntry> ParseSkinCatalogue(const std::string& xmlText, const std::string& sourceName) {
    engine::XmlDocument doc;
    try {
        doc = engine::XmlDocument::Parse(xmlText, sourceName);
    } catch (const engine::XmlError& e) {
        // Passed on as the catalogue's own error type, so a caller has one type to catch for
        // broken XML and broken entries.
        throw SkinCatalogueError(e.what());
    }
    engine::XmlNode root = doc.FirstNode();
    if (!root.valid() || root.name() != "skins")
        throw SkinCatalogueError(sourceName + ": the first node must be <skins>");

    std::vector<SkinEntry> entries;
    std::set<std::string> names;
    std::array<int, 4> selectedPerType{};
    for (const engine::XmlNode& node : root.Children("skin")) {
        SkinEntry e;
        e.line = node.line();
        const std::string where = sourceName + " line " + std::to_string(e.line);
        e.name = node.Attribute("name");
        if (e.name.empty()) throw SkinCatalogueError(where + ": a skin needs a name");
        if (!names.insert(e.name).second)
            throw SkinCatalogueError(where + ": the skin \"" + e.name + "\" is named twice");
        const std::string at = where + " (" + e.name + ")";
        e.type = Lookup<Skin::SkinType>(TYPES, node.Attribute("type"), "type", at);
        // A skin without a state attribute is locked; a misspelt state still throws.
        e.defaultState = Lookup<Skin::State>(STATES, node.Attribute("state", "locked"), "state", at);
        e.description = node.Attribute("description");
        if (e.description.empty()) throw SkinCatalogueError(at + ": a skin needs a description");
        e.hint = node.Attribute("hint");
        e.pictures = Words(node.Attribute("pictures"));
        if (e.pictures.size() != PictureCountOf(e.type))
            throw SkinCatalogueError(at + ": a " + TYPES[size_t(e.type)] + " skin has " +
                                     std::to_string(PictureCountOf(e.type)) + " picture(s), not " +
                                     std::to_string(e.pictures.size()));
        // Tests for presence, not for content: without the attribute the entry keeps its default
        // colour, while an empty color="" goes to ParseColor and throws.
        if (node.HasAttribute("color")) e.color = ParseColor(node.Attribute("color"), at);
        if (node.HasAttribute("fireMode"))
            e.fireMode = Lookup<Skin::FireMode>(FIRE_MODES, node.Attribute("fireMode"), "fire mode", at);
        if (e.type != Skin::SkinType::Fever && (node.HasAttribute("color") || node.HasAttribute("fireMode")))
            throw SkinCatalogueError(at + ": only fever skins have a color and a fire mode");
        if (e.defaultState == Skin::State::Selected) ++selectedPerType[size_t(e.type)];
        // The entry is moved away here, so anything that reads `e` must come before.
        entries.push_back(std::move(e));
    }
    // A type with no skins fails too, with a count of 0.
    for (size_t t = 0; t < TYPES.size(); ++t)
        if (selectedPerType[t] != 1)
            throw SkinCatalogueError(sourceName + ": exactly one " + TYPES[t] + " skin must start selected, not " +
                                     std::to_string(selectedPerType[t]));
    return entries;
}

std::vector<SkinEntry> LoadSkinCatalogue() { return ParseSkinCatalogue(engine::Resources::LoadText("skins"), "skins.xml"); }

// isFever is derived from the type, so the two agree from the start. The current state isn't taken
// from the entry here: it stays Locked until OnCreate reads the save or applies defaultState.
Skin::Skin(const SkinEntry& entry, std::vector<engine::Sprite> pictures_)
    : skinName(entry.name),
      pictures(std::move(pictures_)),
      description(entry.description),
      unlockHint(entry.hint),
      defaultState(entry.defaultState),
      color(entry.color),
      isFever(entry.type == SkinType::Fever),
      skinType(entry.type),
      fireShaderMode(entry.fireMode) {}
