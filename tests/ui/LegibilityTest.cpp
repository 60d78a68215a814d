// The big texts read over any part of the world: the score, the title and the
// chain announcements each carry an edge that stands out from a white cloud
// and from the blue sky alike. Drawn offscreen over a flat backdrop of that
// colour (the world's sky hidden); pictures go to test-output/legibility/.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "tests/helpers/GameHarness.h"
#include "tests/helpers/OffscreenPictures.h"
#include "ui/GamePage.h"
#include "ui/ScorePage.h"

namespace {

struct Backdrop {
    const char* name;
    engine::Color color;
};
const Backdrop CLOUD{"cloud", {1, 1, 1, 1}};
const Backdrop SKY{"sky", {0.45f, 0.7f, 0.95f, 1}};

struct Legible {
    const char* name;
    Backdrop backdrop;
    // Brings the text on screen and returns it.
    std::function<engine::UiText*(GameHarness&)> show;
};

engine::UiText* Title(GameHarness& game) {
    game.Tick(90);
    engine::GameObject* o = engine::GameObject::Find("MenuPage/MainMenuPage/Title/Text");
    return o ? o->GetComponent<engine::UiText>() : nullptr;
}

engine::UiText* Score(GameHarness& game) {
    game.PressPlay();
    game.Tap();
    game.Tick(40);  // faded in
    return ScorePage::i->score;
}

engine::UiText* Announcement(GameHarness& game) {
    game.PressPlay();
    game.Tap();
    game.Tick();
    for (int k = 0; k < 3; ++k)
        if (!game.Drop()) return nullptr;
    return GamePage::i->eventText;
}

class Legibility : public ::testing::TestWithParam<Legible> {
protected:
    void SetUp() override {
        game = std::make_unique<GameHarness>(7, GameHarness::FlatWideStaticHoops());
        try {
            pictures = std::make_unique<OffscreenPictures>(game->runtime);
        } catch (const std::exception& e) {
            GTEST_SKIP() << "no offscreen OpenGL context: " << e.what();
        }
        game->Tick();
        engine::Camera::main()->backgroundColor = GetParam().backdrop.color;
        engine::GameObject::Find("Background")->SetActive(false);
    }
    void TearDown() override {
        pictures.reset();
        game.reset();
    }

    std::unique_ptr<GameHarness> game;
    std::unique_ptr<OffscreenPictures> pictures;
};

TEST_P(Legibility, TheTextStandsOutFromTheBackdrop) {
    const Legible& c = GetParam();
    engine::UiText* text = c.show(*game);
    ASSERT_NE(text, nullptr);
    ASSERT_FALSE(text->VisibleText().empty());
    game->Tick();
    engine::Image image = OffscreenPictures::Keep("legibility", c.name);

    // Pixels inside the text's box that are far from the backdrop's colour.
    engine::Rect box = text->gameObject().GetComponent<engine::UiRect>()->ScreenRect();
    const engine::Color b = c.backdrop.color;
    int standOut = 0;
    for (int y = std::max(0, int(box.y)); y < std::min(image.height, int(box.y + box.h)); ++y)
        for (int x = std::max(0, int(box.x)); x < std::min(image.width, int(box.x + box.w)); ++x) {
            engine::Color p = image.At(x, y);
            float d = std::sqrt((p.r - b.r) * (p.r - b.r) + (p.g - b.g) * (p.g - b.g) + (p.b - b.b) * (p.b - b.b));
            standOut += d > 0.6f;  // more than a soft shadow on white gives
        }
    EXPECT_GT(standOut, 800) << text->VisibleText() << " in a box of " << box.w << "x" << box.h;
}

INSTANTIATE_TEST_SUITE_P(Texts, Legibility,
                         ::testing::Values(Legible{"ScoreOnACloud", CLOUD, Score}, Legible{"ScoreOnTheSky", SKY, Score},
                                           Legible{"TitleOnACloud", CLOUD, Title}, Legible{"TitleOnTheSky", SKY, Title},
                                           Legible{"AnnouncementOnACloud", CLOUD, Announcement},
                                           Legible{"AnnouncementOnTheSky", SKY, Announcement}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
