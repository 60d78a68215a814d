// Pictures that follow the selected skin: world sprites keep the scene's size
// and hinge, a trial dresses only the tryable ones, later pictures catch up
// on their first frame, and flames only take fire modes.
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/Data.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiImage.h"
#include "skins/Skin.h"
#include "skins/SkinCatalogue.h"
#include "skins/SkinSprite.h"

using engine::GameObject;

namespace {

engine::Sprite Picture(const char* name, int w, int h, float ppu, engine::Vec2 pivot = {0.5f, 0.5f}) {
    engine::Sprite s;
    s.name = name;
    s.rect = {0, 0, w, h};
    s.pixelsPerUnit = ppu;
    s.pivot = pivot;
    return s;
}

class SkinSprites : public ::testing::Test {
protected:
    SkinSprites() { GameObject::Create("Data")->AddComponent<Data>(); }
    Skin& MakeSkin(const char* name, Skin::SkinType type, Skin::State state, std::vector<engine::Sprite> pictures,
                   Skin::FireMode mode = Skin::FireMode::BlackHighlight) {
        SkinEntry e;
        e.name = name;
        e.type = type;
        e.defaultState = state;
        e.description = "d";
        e.fireMode = mode;
        return GameObject::Create(name)->AddComponent<Skin>(e, std::move(pictures));
    }
    // A world picture the scene drew at 100 px per unit, hung from its top.
    SkinSprite& World(const char* name, Skin::SkinType type, bool tryable, int index = 0) {
        GameObject* o = GameObject::Create(name);
        o->AddComponent<engine::SpriteRenderer>(Picture("scene", 200, 100, 100, {0.5f, 0.75f}));
        auto& s = o->AddComponent<SkinSprite>();
        s.type = type;
        s.tryable = tryable;
        s.imageIndex = index;
        return s;
    }
    static const engine::Sprite& SpriteOf(SkinSprite& s) {
        return s.gameObject().GetComponent<engine::SpriteRenderer>()->sprite;
    }
    void Tick() { runtime.Tick(1 / 60.0f); }
    engine::Runtime runtime;
};

}  // namespace

TEST_F(SkinSprites, AWorldPictureKeepsTheScenesWidthAndHinge) {
    SkinSprite& ball = World("Ball", Skin::SkinType::Ball, true);
    Tick();
    // Drawn twice as large, and twice as tall for its width.
    Skin& big = MakeSkin("big", Skin::SkinType::Ball, Skin::State::Unlocked, {Picture("big", 400, 400, 100)});
    big.Select();
    const engine::Sprite& s = SpriteOf(ball);
    EXPECT_EQ(s.name, "big");
    EXPECT_FLOAT_EQ(s.size().x, 2.0f);                  // the scene's width in world units
    EXPECT_FLOAT_EQ((1 - s.pivot.y) * s.size().y, 0.25f);  // the hinge as far below the top
    EXPECT_FLOAT_EQ(s.pivot.x, 0.5f);
}

TEST_F(SkinSprites, ATrialDressesOnlyTryablePicturesAndLaterOnesCatchUp) {
    Skin& normal = MakeSkin("normal", Skin::SkinType::Ball, Skin::State::Selected, {Picture("ball", 200, 200, 100)});
    Skin& tried = MakeSkin("tried", Skin::SkinType::Ball, Skin::State::Locked, {Picture("tried", 200, 200, 100)});
    SkinSprite& run = World("Run", Skin::SkinType::Ball, true);
    SkinSprite& menu = World("Menu", Skin::SkinType::Ball, false);
    Tick();
    EXPECT_EQ(SpriteOf(run).name, "ball");
    SkinSprite::SetSkin(&tried, true);
    EXPECT_EQ(SpriteOf(run).name, "tried");
    EXPECT_EQ(SpriteOf(menu).name, "ball");
    EXPECT_EQ(SkinSprite::PicturesOf(Skin::SkinType::Ball)->front().name, "ball");  // still the selected one
    // A picture made during the trial shows it, tryable or not.
    SkinSprite& late = World("Late", Skin::SkinType::Ball, false);
    Tick();
    EXPECT_EQ(SpriteOf(late).name, "tried");
    // Selecting ends the trial.
    normal.Select();
    EXPECT_EQ(SkinSprite::TrySkin(), nullptr);
    EXPECT_EQ(SpriteOf(run).name, "ball");
}

TEST_F(SkinSprites, OtherTypesAndFireModes) {
    SkinSprite& ball = World("Ball", Skin::SkinType::Ball, true);
    SkinSprite& left = World("LeftWing", Skin::SkinType::Wing, true, 0);
    SkinSprite& right = World("RightWing", Skin::SkinType::Wing, true, 1);
    ball.isFire = true;
    Tick();
    MakeSkin("wings", Skin::SkinType::Wing, Skin::State::Selected, {Picture("L", 176, 160, 100), Picture("R", 176, 160, 100)});
    EXPECT_EQ(SpriteOf(left).name, "L");
    EXPECT_EQ(SpriteOf(right).name, "R");
    EXPECT_EQ(SpriteOf(ball).name, "scene");  // a ball picture ignores wing skins
    // A flame skin changes no picture, only the fire mode of burning ones.
    MakeSkin("blue", Skin::SkinType::Fever, Skin::State::Selected, {Picture("flame", 128, 128, 100)},
             Skin::FireMode::BlueHighlight);
    EXPECT_EQ(SpriteOf(ball).name, "scene");
    auto* fire = ball.gameObject().GetComponent<engine::SpriteRenderer>()->material.get();
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->GetInt("_FireMode"), 3);
    EXPECT_EQ(left.gameObject().GetComponent<engine::SpriteRenderer>()->material, nullptr);
    EXPECT_EQ(SkinSprite::PicturesOf(Skin::SkinType::Fever), nullptr);
}

TEST_F(SkinSprites, RawPicturesNeedARegisteredPicture) {
    EXPECT_THROW(SkinSprite::SetSkin(Skin::SkinType::Hoop, {Picture("a", 1, 1, 1)}), std::logic_error);
    SkinSprite& back = World("Back", Skin::SkinType::Hoop, false, 0);
    Tick();
    SkinSprite::SetSkin(Skin::SkinType::Hoop, {Picture("yellowBlack", 200, 100, 100)});
    EXPECT_EQ(SpriteOf(back).name, "yellowBlack");
    EXPECT_EQ(SkinSprite::FireModeOf(Skin::SkinType::Hoop), 0);
}
