#pragma once
#include <map>
#include <set>
#include <vector>

#include "engine/Component.h"
#include "engine/render/Sprite.h"
#include "skins/Skin.h"

namespace engine {
class ParticleSystem;
class SpriteRenderer;
class UiImage;
}

// A picture that follows the player's choice of skin: a world sprite (the
// ball, a wing, a part of a hoop), an interface image (the menu's ball) or
// particles that show a skin picture. Selecting a skin dresses every such
// picture of its type; a skin tried for one run dresses only the tryable
// ones. Pictures made later take the current look on their first frame.
class SkinSprite : public engine::Component {
public:
    Skin::SkinType type = Skin::SkinType::Ball;  // set by the scene
    int imageIndex = 0;                          // which of the skin's pictures
    engine::ParticleSystem* stars = nullptr;
    int particleSystemImageIndex = 2;
    bool isFire = false;   // the world sprite's material takes the fire mode
    bool tryable = false;  // shows a skin being tried

    static void SetSkin(Skin* skin, bool isTry);
    // Raw pictures for a type, with fire mode 0 (the debug page's designs).
    // Throws std::logic_error when no picture is registered at all.
    static void SetSkin(Skin::SkinType type, const std::vector<engine::Sprite>& pictures);
    static Skin* TrySkin() { return state().trySkin; }
    static const std::vector<engine::Sprite>* PicturesOf(Skin::SkinType type);
    static int FireModeOf(Skin::SkinType type);
    static size_t Count() { return state().sprites.size(); }

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    ~SkinSprite() override;

    void Set(const std::vector<engine::Sprite>& pictures);
    void SetFireMode(int fireMode);

private:
    struct Shared {
        std::set<SkinSprite*> sprites;
        std::map<Skin::SkinType, std::vector<engine::Sprite>> skins;
        std::map<Skin::SkinType, int> fireModes;
        Skin* trySkin = nullptr;
    };
    static Shared& state();
    void Unregister();

    engine::UiImage* image = nullptr;
    engine::SpriteRenderer* spriteRenderer = nullptr;
    engine::Sprite sceneSprite;  // the scene's own picture: its size and hinge are kept
    bool registered = false;
};
