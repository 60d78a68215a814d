/*
 * Keeps textures in one table, indexed by handle and found by name, and draws on-demand pictures
 * when their pixels are asked for. The Add functions all end in Put, which fills an Entry and
 * gives it a fresh version; reads by handle go through Lookup, which takes handle 0 to the white
 * texture. An Entry gets its pixels from its own Image, a shared Image or a Drawing, and GetImage
 * picks among them. The table has no lock here, while each Drawing has its own and the two
 * counters are atomic, so workers can draw while the main thread goes on.
 */
#include "engine/render/Textures.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "engine/PerRun.h"
#include "engine/Runtime.h"

namespace engine {
namespace {
std::atomic<uint64_t> g_drawings{0};
// Atomic because each Drawing changes it under its own lock, and two workers may do so at once.
std::atomic<size_t> g_heldBytes{0};

// A picture drawn on demand. The lock lets a worker draw it ahead while the
// main thread may ask for it at the same moment; whoever comes first draws.
struct Drawing {
    std::function<Image()> draw;
    std::mutex lock;
    Image image;
    bool drawn = false;
    bool everDrawn = false;  // an uploaded picture lets its pixels go, but is not pending

    // A task from PendingDrawings may be the last owner, so the bytes are given back here and not
    // when the Entry goes.
    ~Drawing() {
        if (drawn) g_heldBytes -= image.rgba.size();
    }
    // The reference outlives the lock: it points at the member image, which a later Release
    // empties, so use the pixels before letting them go.
    const Image& Get() {
        std::lock_guard<std::mutex> hold(lock);
        if (!drawn) DrawNow();
        return image;
    }
    // Ahead of its first use: a picture the renderer already drew, uploaded
    // and let go is not drawn again, since nothing would take it.
    void DrawAhead() {
        std::lock_guard<std::mutex> hold(lock);
        if (!everDrawn) DrawNow();
    }
    void Release() {
        std::lock_guard<std::mutex> hold(lock);
        // The size must be read before the image is replaced, or nothing would be taken off the
        // count. A second Release finds drawn false and subtracts nothing.
        if (drawn) g_heldBytes -= image.rgba.size();
        image = Image();
        // everDrawn stays true, so DrawAhead skips this picture from now on while Get still draws
        // it again.
        drawn = false;
    }
    bool IsDrawn() {
        std::lock_guard<std::mutex> hold(lock);
        return drawn;
    }
    bool IsPending() {
        std::lock_guard<std::mutex> hold(lock);
        return !everDrawn;
    }

private:
    void DrawNow() {  // under the lock
        // If draw throws, the flags and counters are untouched and the next Get tries again. The
        // lock is held throughout, so IsDrawn and IsPending wait for a drawing in progress.
        image = draw();
        drawn = everDrawn = true;
        ++g_drawings;
        g_heldBytes += image.rgba.size();
    }
};

struct Entry {
    std::string name;
    Image image;
    TextureFilter filter;
    uint64_t version;
    int width = 0, height = 0;
    std::shared_ptr<Drawing> drawing;  // null for a picture given as pixels
    std::shared_ptr<const Image> shared;  // pixels its owner changes in place (AddShared)
    bool rendered = false;             // drawn by the renderer, never on the CPU
};
struct Registry {
    std::vector<Entry> entries;  // handle - 1
    std::unordered_map<std::string, TextureId> byName;
    // Starts at 1 because version 0 belongs to the white texture and to unknown handles.
    uint64_t nextVersion = 1;
    Entry white;
    Registry() {
        white.name = "White";
        white.image = Image(1, 1);
        for (int i = 0; i < 4; ++i) white.image.rgba[size_t(i)] = 255;
        white.filter = TextureFilter::Nearest;
        white.version = 0;
        white.width = white.height = 1;
    }
};
// Leaves nextVersion and white alone. Handles start again at 1 after this, so only the version
// tells a new picture from the old one: if handle 1 had version 3, the next texture to get handle
// 1 has at least version 4.
void Forget(Registry& r) {
    r.entries.clear();
    r.byName.clear();
}
Registry& R() {
    // Versions keep growing across runs, so a cached upload can tell it is stale.
    static PerRun<Registry> r{Registry(), Forget};
    return *r;
}
// The pointer leads into the entries vector, so a later Put or Clear may leave it dangling; use it
// at once. Handle 0 is answered first, which keeps id - 1 from wrapping round.
const Entry* Lookup(TextureId id) {
    auto& r = R();
    if (id == WHITE_TEXTURE) return &r.white;
    if (id > r.entries.size()) return nullptr;
    return &r.entries[id - 1];
}
}  // namespace

namespace {
// Finds or makes the slot for a name, then overwrites every field, so a picture that changes from
// drawn to plain pixels keeps nothing of its former source.
TextureId Put(const std::string& name, Image image, std::shared_ptr<Drawing> drawing, int width, int height,
              TextureFilter filter, std::shared_ptr<const Image> shared = nullptr) {
    auto& r = R();
    auto it = r.byName.find(name);
    TextureId id;
    if (it != r.byName.end()) {
        id = it->second;
    } else {
        r.entries.push_back({});
        // Taken after the push, so the first texture gets 1 and 0 stays free for the white one.
        id = TextureId(r.entries.size());
        r.byName.emplace(name, id);
    }
    Entry& e = r.entries[id - 1];
    e.name = name;
    e.image = std::move(image);
    e.drawing = std::move(drawing);
    e.shared = std::move(shared);
    e.width = width;
    e.height = height;
    e.filter = filter;
    e.rendered = false;
    e.version = r.nextVersion++;
    return id;
}
}  // namespace

TextureId Textures::Add(const std::string& name, Image image, TextureFilter filter) {
    // Read before the call, since the image is moved from while the arguments are made.
    int width = image.width, height = image.height;
    return Put(name, std::move(image), nullptr, width, height, filter);
}

TextureId Textures::AddShared(const std::string& name, std::shared_ptr<const Image> pixels, TextureFilter filter) {
    const int width = pixels->width, height = pixels->height;
    return Put(name, Image(), nullptr, width, height, filter, std::move(pixels));
}

void Textures::Changed(TextureId id) {
    auto& r = R();
    if (id == WHITE_TEXTURE || id > r.entries.size()) throw std::out_of_range("no texture with this handle");
    Entry& e = r.entries[id - 1];
    // The owner may have given the shared picture a new size, so it is read again. For other kinds
    // only the version moves, which is enough to have them uploaded again.
    if (e.shared) {
        e.width = e.shared->width;
        e.height = e.shared->height;
    }
    e.version = r.nextVersion++;
}

TextureId Textures::AddDrawn(const std::string& name, int width, int height, std::function<Image()> draw,
                             TextureFilter filter) {
    // Shared, so that a task handed out by PendingDrawings can outlive the Entry.
    auto drawing = std::make_shared<Drawing>();
    drawing->draw = std::move(draw);
    return Put(name, Image(), std::move(drawing), width, height, filter);
}

TextureId Textures::AddRendered(const std::string& name, int width, int height) {
    TextureId id = Put(name, Image(), nullptr, width, height, TextureFilter::Nearest);
    // Must follow Put, which clears the flag.
    R().entries[id - 1].rendered = true;
    return id;
}

bool Textures::IsRendered(TextureId id) {
    const Entry* e = Lookup(id);
    return e && e->rendered;
}

// Name and filter stay as registered, but any drawing or shared pixels are dropped. A task already
// handed out for the old drawing can still run; its result no longer reaches this entry.
void Textures::Update(TextureId id, Image image) {
    auto& r = R();
    if (id == WHITE_TEXTURE || id > r.entries.size()) throw std::out_of_range("no texture with this handle");
    Entry& e = r.entries[id - 1];
    e.width = image.width;
    e.height = image.height;
    e.image = std::move(image);
    e.drawing = nullptr;
    e.shared = nullptr;
    e.rendered = false;
    e.version = r.nextVersion++;
}

// The version is left as it is, so an uploaded copy still counts as current.
void Textures::ReleaseImage(TextureId id) {
    const Entry* e = Lookup(id);
    if (e && e->drawing) e->drawing->Release();
}

// Each task holds the Drawing itself and not its Entry, so it stays valid when the table grows,
// the name is replaced or Clear runs.
std::vector<std::function<void()>> Textures::PendingDrawings() {
    std::vector<std::function<void()>> tasks;
    for (const Entry& e : R().entries)
        if (e.drawing && e.drawing->IsPending()) tasks.push_back([d = e.drawing] { d->DrawAhead(); });
    return tasks;
}

bool Textures::IsDrawn(TextureId id) {
    const Entry* e = Lookup(id);
    if (!e) return false;
    if (e->drawing) return e->drawing->IsDrawn();
    return !(e->shared ? *e->shared : e->image).empty();
}

TextureId Textures::Find(const std::string& name) {
    auto& r = R();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? WHITE_TEXTURE : it->second;
}

TextureId Textures::Get(const std::string& name) {
    TextureId id = Find(name);
    // Put never hands out 0, so 0 from Find can only mean that the name is absent.
    if (id == WHITE_TEXTURE) throw std::out_of_range("no texture named \"" + name + "\"");
    return id;
}

const Image* Textures::GetImage(TextureId id) {
    const Entry* e = Lookup(id);
    if (!e) return nullptr;
    if (e->drawing) return &e->drawing->Get();
    return e->shared ? e->shared.get() : &e->image;
}

const std::string& Textures::Name(TextureId id) {
    // Static, so the returned reference stays valid after the call.
    static const std::string none;
    const Entry* e = Lookup(id);
    return e ? e->name : none;
}

TextureFilter Textures::Filter(TextureId id) {
    const Entry* e = Lookup(id);
    return e ? e->filter : TextureFilter::Linear;
}

// The size given at registration, so asking for it never sets off a drawing.
int Textures::Width(TextureId id) {
    const Entry* e = Lookup(id);
    return e ? e->width : 0;
}

int Textures::Height(TextureId id) {
    const Entry* e = Lookup(id);
    return e ? e->height : 0;
}

uint64_t Textures::Version(TextureId id) {
    const Entry* e = Lookup(id);
    return e ? e->version : 0;
}

uint64_t Textures::Drawings() { return g_drawings; }

size_t Textures::HeldBytes() { return g_heldBytes; }

size_t Textures::Count() { return R().entries.size(); }

void Textures::Clear() { Forget(R()); }

}  // namespace engine
