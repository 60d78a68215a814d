#include "engine/render/Textures.h"

#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "engine/PerRun.h"
#include "engine/Runtime.h"

namespace engine {
namespace {
struct Entry {
    std::string name;
    Image image;
    TextureFilter filter;
    uint64_t version;
};
struct Registry {
    std::vector<Entry> entries;  // handle - 1
    std::unordered_map<std::string, TextureId> byName;
    uint64_t nextVersion = 1;
    Entry white;
    Registry() {
        white.name = "White";
        white.image = Image(1, 1);
        for (int i = 0; i < 4; ++i) white.image.rgba[size_t(i)] = 255;
        white.filter = TextureFilter::Nearest;
        white.version = 0;
    }
};
void Forget(Registry& r) {
    r.entries.clear();
    r.byName.clear();
}
Registry& R() {
    // Versions keep growing across runs, so a cached upload can tell it is stale.
    static PerRun<Registry> r{Registry(), Forget};
    return *r;
}
const Entry* Lookup(TextureId id) {
    auto& r = R();
    if (id == WHITE_TEXTURE) return &r.white;
    if (id > r.entries.size()) return nullptr;
    return &r.entries[id - 1];
}
}  // namespace

TextureId Textures::Add(const std::string& name, Image image, TextureFilter filter) {
    auto& r = R();
    auto it = r.byName.find(name);
    if (it != r.byName.end()) {
        Entry& e = r.entries[it->second - 1];
        e.image = std::move(image);
        e.filter = filter;
        e.version = r.nextVersion++;
        return it->second;
    }
    r.entries.push_back({name, std::move(image), filter, r.nextVersion++});
    TextureId id = TextureId(r.entries.size());
    r.byName.emplace(name, id);
    return id;
}

void Textures::Update(TextureId id, Image image) {
    auto& r = R();
    if (id == WHITE_TEXTURE || id > r.entries.size()) throw std::out_of_range("no texture with this handle");
    Entry& e = r.entries[id - 1];
    e.image = std::move(image);
    e.version = r.nextVersion++;
}

TextureId Textures::Find(const std::string& name) {
    auto& r = R();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? WHITE_TEXTURE : it->second;
}

TextureId Textures::Get(const std::string& name) {
    TextureId id = Find(name);
    if (id == WHITE_TEXTURE) throw std::out_of_range("no texture named \"" + name + "\"");
    return id;
}

const Image* Textures::GetImage(TextureId id) {
    const Entry* e = Lookup(id);
    return e ? &e->image : nullptr;
}

const std::string& Textures::Name(TextureId id) {
    static const std::string none;
    const Entry* e = Lookup(id);
    return e ? e->name : none;
}

TextureFilter Textures::Filter(TextureId id) {
    const Entry* e = Lookup(id);
    return e ? e->filter : TextureFilter::Linear;
}

int Textures::Width(TextureId id) {
    const Entry* e = Lookup(id);
    return e ? e->image.width : 0;
}

int Textures::Height(TextureId id) {
    const Entry* e = Lookup(id);
    return e ? e->image.height : 0;
}

uint64_t Textures::Version(TextureId id) {
    const Entry* e = Lookup(id);
    return e ? e->version : 0;
}

size_t Textures::Count() { return R().entries.size(); }

void Textures::Clear() { Forget(R()); }

}  // namespace engine
