/*
 * Collects pictures with Add, then Build places them in rows, copies their pixels into one image,
 * registers that as a texture and registers a sprite for each picture. Entries stay after a Build,
 * so a later one packs them again along with those added since.
 */
#include "engine/render/TextureAtlas.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

#include "engine/render/Sprites.h"

namespace engine {
namespace {
// Copies `image` to (x, y) of `atlas` and repeats its border `padding` pixels outwards.
void Blit(Image& atlas, const Image& image, int x, int y, int padding) {
    for (int dy = -padding; dy < image.height + padding; ++dy) {
        int ty = y + dy;
        if (ty < 0 || ty >= atlas.height) continue;
        // Outside the picture the nearest edge pixel is taken: for height 4 and padding 2, rows -2
        // to 5 read 0, 0, 0, 1, 2, 3, 3, 3.
        int sy = std::clamp(dy, 0, image.height - 1);
        for (int dx = -padding; dx < image.width + padding; ++dx) {
            int tx = x + dx;
            if (tx < 0 || tx >= atlas.width) continue;
            int sx = std::clamp(dx, 0, image.width - 1);
            std::copy_n(image.Pixel(sx, sy), 4, atlas.Pixel(tx, ty));
        }
    }
}
}  // namespace

void TextureAtlas::Add(std::string name, Image image, float pixelsPerUnit, Vec2 pivot) {
    entries_.push_back({std::move(name), std::move(image), pixelsPerUnit, pivot});
}

TextureId TextureAtlas::Build(const std::string& textureName, int maxWidth, int padding, TextureFilter filter) {
    // Sorting indices leaves entries_ as added, the order in which sprites_ is filled.
    std::vector<size_t> order(entries_.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return entries_[a].image.height > entries_[b].image.height; });

    // Shelf packing: fill a row left to right, start a new row when full.
    std::vector<RectInt> placed(entries_.size());
    int x = 0, y = 0, rowHeight = 0, width = 1;
    for (size_t i : order) {
        const Image& img = entries_[i].image;
        int w = img.width + 2 * padding, h = img.height + 2 * padding;
        // Thrown before the atlas, texture or sprites are touched.
        if (w > maxWidth) throw std::invalid_argument("picture \"" + entries_[i].name + "\" is wider than the atlas");
        // At maxWidth 100, padded widths 60 and 50 do not share a row, so the second starts at x 0
        // below the first.
        if (x + w > maxWidth) {
            x = 0;
            y += rowHeight;
            rowHeight = 0;
        }
        // The sprite's rectangle leaves out the padding.
        placed[i] = {x + padding, y + padding, img.width, img.height};
        x += w;
        rowHeight = std::max(rowHeight, h);
        width = std::max(width, x);
    }
    // As wide as the widest row; with no entries it is 1 x 1.
    atlas_ = Image(width, std::max(1, y + rowHeight));
    for (size_t i = 0; i < entries_.size(); ++i)
        if (!entries_[i].image.empty()) Blit(atlas_, entries_[i].image, placed[i].x, placed[i].y, padding);

    TextureId texture = Textures::Add(textureName, atlas_, filter);
    sprites_.clear();
    for (size_t i = 0; i < entries_.size(); ++i) {
        Sprite s;
        s.name = entries_[i].name;
        s.texture = texture;
        s.rect = placed[i];
        s.pixelsPerUnit = entries_[i].pixelsPerUnit;
        s.pivot = entries_[i].pivot;
        // Of two entries with one name, the later wins here, while sprites_ keeps both.
        Sprites::Add(s);
        sprites_.push_back(s);
    }
    return texture;
}

}  // namespace engine
