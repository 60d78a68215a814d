/*
 * Gathers a frame's quads from the registered drawables and puts them in drawing order. Collect
 * empties the queue, lets each drawable add its quads through Draw, then sorts both layers. The
 * list of drawables is shared by all queues, while the quads belong to one queue. Quads for
 * pictures lie in one common vector and keep the order given.
 */
#include "engine/render/RenderQueue.h"

#include <algorithm>

#include "engine/PerRun.h"
#include "engine/Runtime.h"

namespace engine {
namespace {
std::vector<Drawable*>& Registered() {
    static PerRun<std::vector<Drawable*>> drawables;
    return *drawables;
}

// Sorts through an index so that equal keys keep their order without the
// extra memory stable_sort asks for every frame.
template <class Less>
void SortLayer(std::vector<Quad>& quads, std::vector<size_t>& order, std::vector<Quad>& scratch, Less less) {
    order.resize(quads.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (less(quads[a], quads[b])) return true;
        if (less(quads[b], quads[a])) return false;
        // The index breaks ties, so quads with equal keys stay in the order they were added.
        return a < b;
    });
    scratch.resize(quads.size());
    for (size_t i = 0; i < order.size(); ++i) scratch[i] = quads[order[i]];
    // The old storage goes to scratch, where the next sort can reuse it.
    quads.swap(scratch);
}
}  // namespace

Quad Quad::FromAxes(Vec2 center, Vec2 halfRight, Vec2 halfUp) {
    Quad q;
    q.corners[0] = center - halfRight + halfUp;
    q.corners[1] = center + halfRight + halfUp;
    q.corners[2] = center + halfRight - halfUp;
    q.corners[3] = center - halfRight - halfUp;
    return q;
}

Quad Quad::FromPixels(Rect p) {
    Quad q;
    q.corners[0] = {p.x, p.y};
    q.corners[1] = {p.x + p.w, p.y};
    q.corners[2] = {p.x + p.w, p.y + p.h};
    q.corners[3] = {p.x, p.y + p.h};
    return q;
}

// Takes the pointer off the list, so Collect never calls a destroyed drawable.
Drawable::~Drawable() { RenderQueue::Unregister(this); }

void RenderQueue::Clear() {
    world_.clear();
    overlay_.clear();
    pictures_.clear();
    pictureQuads_.clear();
}

void RenderQueue::DrawInto(TextureId picture, const std::vector<Quad>& quads) {
    // The start is read before the quads are appended: drawings of 4 and then 3 quads get first 0
    // and 4.
    pictures_.push_back({picture, pictureQuads_.size(), quads.size()});
    pictureQuads_.insert(pictureQuads_.end(), quads.begin(), quads.end());
}

void RenderQueue::Collect() {
    Clear();
    auto& drawables = Registered();
    // Goes by index and rereads the size, so a Draw that registers another drawable does not break
    // the loop; the newcomer is drawn in this pass.
    for (size_t i = 0; i < drawables.size(); ++i) drawables[i]->Draw(*this);
    Sort();
}

void RenderQueue::Sort() {
    SortLayer(world_, order_, scratch_, [](const Quad& a, const Quad& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.z > b.z;
    });
    SortLayer(overlay_, order_, scratch_,
              [](const Quad& a, const Quad& b) { return a.sortingOrder < b.sortingOrder; });
}

void RenderQueue::Register(Drawable* drawable) {
    auto& d = Registered();
    // Registering twice has no effect, so a drawable adds its quads once per frame.
    if (std::find(d.begin(), d.end(), drawable) == d.end()) d.push_back(drawable);
}

void RenderQueue::Unregister(Drawable* drawable) { std::erase(Registered(), drawable); }

size_t RenderQueue::RegisteredCount() { return Registered().size(); }

}  // namespace engine
