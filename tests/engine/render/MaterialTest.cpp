/*
 * Checks that a material keeps named parameters of several kinds under one set of names, and that
 * handles to one shared material see each other's writes while a copy does not.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/Material.h"

using namespace engine;

namespace {

TEST(MaterialTest, NamedParametersKeepTheirKind) {
    Material m("Fire");
    EXPECT_EQ(m.shader(), "Fire");
    EXPECT_FALSE(m.HasProperty("_FireRate"));
    // A float that was never set reads as 0 instead of failing.
    EXPECT_EQ(m.GetFloat("_FireRate"), 0);
    m.SetFloat("_FireRate", 0.25f);
    m.SetInt("_FireMode", 3);
    m.SetColor("_FireColor", {1, 0.5f, 0, 1});
    m.SetTexture("_MainTex", 7);
    EXPECT_FLOAT_EQ(m.GetFloat("_FireRate"), 0.25f);
    EXPECT_EQ(m.GetInt("_FireMode"), 3);
    EXPECT_EQ(m.GetColor("_FireColor"), Color(1, 0.5f, 0, 1));
    EXPECT_EQ(m.GetTexture("_MainTex"), 7u);
    m.SetFloat("_FireRate", 1);
    EXPECT_EQ(m.properties().size(), 4u);  // overwritten, not added
    EXPECT_FLOAT_EQ(m.GetFloat("_FireRate"), 1);
}

TEST(MaterialTest, SharedMaterialShowsOneChangeEverywhereAndCopiesAreIndependent) {
    auto shared = std::make_shared<Material>("Fire");
    std::shared_ptr<Material> ball = shared, wing = shared;
    ball->SetFloat("_FireRate", 0.75f);
    EXPECT_FLOAT_EQ(wing->GetFloat("_FireRate"), 0.75f);

    Material copy = *shared;
    copy.SetFloat("_FireRate", 0);
    EXPECT_FLOAT_EQ(shared->GetFloat("_FireRate"), 0.75f);
    // The copy has an id of its own, so ids tell the two materials apart even where their
    // parameters agree.
    EXPECT_NE(copy.id(), shared->id());
}

}  // namespace
