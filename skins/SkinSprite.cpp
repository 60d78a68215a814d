/*
 * Keeps one shared record of the pictures, fire modes and tried skin in use, along with the set of
 * live sprites to dress with them. SetSkin updates that record and pushes the look to the
 * registered sprites. A sprite joins the set in OnCreate and reads the record in OnStart, so one
 * created after a selection catches up by itself. Set and SetFireMode then write to the image,
 * renderer, particles or material.
 */
#include "skins/SkinSprite.h"

#include <stdexcept>

#include "engine/GameObject.h"
#include "engine/PerRun.h"
#include "engine/Runtime.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiImage.h"
#include "run/Fever.h"
#include "skins/SkinHowToUnlockPage.h"

SkinSprite::Shared& SkinSprite::state() {
    // The holder is allocated once and not deleted, so a sprite destroyed while the program exits
    // can still reach it.
    static auto* shared = new engine::PerRun<Shared>();
    return **shared;
}

void SkinSprite::SetSkin(Skin* skin, bool isTry) {
    if (!skin) return;
    Shared& s = state();
    const Skin::SkinType type = skin->GetSkinType();
    if (type == Skin::SkinType::Fever) {
        // The flame is not a picture: its colour goes to the fever, and the
        // burning ball's highlight follows the flame's fire mode.
        if (Fever::i) Fever::i->SetSkinColor(skin->GetColor());
        const int mode = int(skin->GetFireMode());
        if (!isTry) s.fireModes[type] = mode;
        for (SkinSprite* sprite : s.sprites)
            if (!isTry || sprite->tryable) sprite->SetFireMode(mode);
        return;
    }
    if (isTry) {
        // A try leaves the stored pictures of the type alone; the next real selection clears
        // trySkin again.
        s.trySkin = skin;
    } else {
        s.trySkin = nullptr;
        if (SkinHowToUnlockPage::i) SkinHowToUnlockPage::i->SkinJustSelected(skin);
        s.skins[type] = skin->GetElements();
    }
    for (SkinSprite* sprite : s.sprites) {
        if (sprite->type != type || (isTry && !sprite->tryable)) continue;
        sprite->Set(skin->GetElements());
    }
}

void SkinSprite::SetSkin(Skin::SkinType type, const std::vector<engine::Sprite>& pictures) {
    Shared& s = state();
    // Checked before the maps are written, so a call that throws leaves no look behind.
    if (s.sprites.empty()) throw std::logic_error("No Skin sprite registered !");
    s.skins[type] = pictures;
    s.fireModes[type] = 0;
    for (SkinSprite* sprite : s.sprites) {
        if (sprite->type != type) continue;
        sprite->Set(pictures);
        sprite->SetFireMode(0);
    }
}

// Null means no look was stored for this type. The pointer leads into the shared map, so a later
// SetSkin for the type changes what it shows.
const std::vector<engine::Sprite>* SkinSprite::PicturesOf(Skin::SkinType type) {
    auto& skins = state().skins;
    auto it = skins.find(type);
    return it == skins.end() ? nullptr : &it->second;
}

int SkinSprite::FireModeOf(Skin::SkinType type) {
    auto& modes = state().fireModes;
    auto it = modes.find(type);
    return it == modes.end() ? -1 : it->second;
}

void SkinSprite::OnCreate() {
    image = gameObject().GetComponent<engine::UiImage>();
    spriteRenderer = gameObject().GetComponent<engine::SpriteRenderer>();
    // Taken before Set can replace the picture, so every later skin is scaled from the scene's own
    // one and repeated changes do not add up.
    if (image) sceneSprite = image->sprite;
    if (spriteRenderer) sceneSprite = spriteRenderer->sprite;
    state().sprites.insert(this);
    registered = true;
}

void SkinSprite::OnStart() {
    Shared& s = state();
    if (s.trySkin && s.trySkin->GetSkinType() == type) {
        Set(s.trySkin->GetElements());
    } else if (const auto* pictures = PicturesOf(type)) {
        Set(*pictures);
        if (int mode = FireModeOf(type); mode >= 0) SetFireMode(mode);
    }
    // The flame's fire mode reaches every burning picture, of whatever type.
    if (int mode = FireModeOf(Skin::SkinType::Fever); mode >= 0) SetFireMode(mode);
}

// Runs from both OnDestroy and the destructor; the flag makes the second call do nothing.
void SkinSprite::Unregister() {
    if (registered) state().sprites.erase(this);
    registered = false;
}
void SkinSprite::OnDestroy() { Unregister(); }
SkinSprite::~SkinSprite() { Unregister(); }

void SkinSprite::Set(const std::vector<engine::Sprite>& pictures) {
    if (imageIndex >= 0 && size_t(imageIndex) < pictures.size()) {
        const engine::Sprite& picture = pictures[size_t(imageIndex)];
        // An interface image fills its own rectangle, whatever the picture's density.
        if (image) image->sprite = picture;
        if (spriteRenderer) {
            // A world picture keeps the scene's size and hinge: the skin is
            // scaled to the scene picture's width and hung from the same point
            // measured from its top, so wings stay on the ball and nets on rings.
            engine::Sprite sprite = picture;
            // Scene 100x100 at 100 pixels per unit, pivot y 0.5, and a 200x260 picture: scale 2,
            // 200 pixels per unit, still 1 unit wide. The pivot lies 100 pixels from the top, so y
            // is 1 - 100/260, about 0.615.
            const float scale = float(picture.rect.w) / float(std::max(sceneSprite.rect.w, 1));
            sprite.pixelsPerUnit = sceneSprite.pixelsPerUnit * scale;
            sprite.pivot.x = sceneSprite.pivot.x;
            const float fromTop = (1 - sceneSprite.pivot.y) * float(sceneSprite.rect.h) * scale;
            sprite.pivot.y = 1 - fromTop / float(std::max(picture.rect.h, 1));
            spriteRenderer->sprite = sprite;
        }
    }
    if (stars && particleSystemImageIndex >= 0 && size_t(particleSystemImageIndex) < pictures.size())
        stars->textureName = pictures[size_t(particleSystemImageIndex)].name;
}

void SkinSprite::SetFireMode(int fireMode) {
    if (!isFire || !spriteRenderer) return;
    spriteRenderer->EnsureMaterial("Fire").SetInt("_FireMode", fireMode);
}
