// The game in each language of the language file, played through the
// program's own session, drawn offscreen: the menu, the tutorial, a swish
// announcement, the pause page, the second-chance offer and the new best
// on the menu. At each, the texts read back from the widgets are the
// language file's, every text fits its box, and the picture is kept in
// test-output/languages/<language>-<page>.png; test-output/languages.png
// puts them side by side (one row per language, in the file's order).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include <stb/stb_image.h>

#include "app/Session.h"
#include "core/App.h"
#include "core/Translator.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Xml.h"
#include "engine/image/Image.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiText.h"
#include "run/Bobble.h"
#include "run/HoopSpawner.h"
#include "run/StaticHoop.h"
#include "tests/helpers/TextFitCheck.h"
#include "ui/ContinuePage.h"
#include "ui/GamePage.h"
#include "ui/MenuPage.h"
#include "ui/PausePage.h"
#include "ui/TutorialPage.h"

namespace fs = std::filesystem;

namespace {

const fs::path OUTPUT = fs::path(SKYLOOP_SOURCE_DIR) / "test-output";
// The names given to shoot in the test, in the sheet's column order. ContactSheet builds file
// names from them, so a name changed in one place only leaves a white cell.
const char* const PAGES[] = {"menu", "tutorial", "swish", "pause", "continue", "newbest"};
constexpr int WIDTH = 360, HEIGHT = 640;

// The language file's own words: base text -> translation, for one language.
class LanguageFile {
public:
    LanguageFile() : text_(engine::Resources::LoadText("language")) {}
    std::vector<std::string> Languages() const {
        // English comes first and is added by hand, because the file's entries are keyed by the
        // English text.
        std::vector<std::string> all{"english"};
        for (const std::string& l : Translator::LanguagesIn(text_)) all.push_back(l);
        return all;
    }
    // Falls back to the base text when the entry or its translation is absent, which is also how
    // English gets its words. Capitals are applied after translating.
    std::string Text(const std::string& language, const std::string& base, bool caps = false) const {
        engine::XmlDocument doc = engine::XmlDocument::Parse(text_, "language");
        std::string out = base;
        for (const auto& entry : doc.FirstNode().Children("text")) {
            if (entry.Attribute("value") != base) continue;
            engine::XmlNode child = entry.Child(language);
            if (child.valid()) out = child.InnerText();
        }
        return caps ? UpperCase(out) : out;
    }

private:
    std::string text_;
};

// A missing widget or text component comes back as a readable message instead of a null, so a
// failed comparison says what was absent.
std::string TextAt(const std::string& path) {
    engine::GameObject* o = engine::GameObject::FindIncludingInactive(path);
    if (!o) return "(no widget " + path + ")";
    auto* text = o->GetComponent<engine::UiText>();
    return text ? text->text : "(no text on " + path + ")";
}

// Owns one session in one language and steps it frame by frame, so a test can wait for a state,
// click a widget and look at the result.
class Play {
public:
    explicit Play(const std::string& language) {
        Options o;
        o.headless = true;
        o.language = language;
        o.seed = 3;
        o.seedGiven = true;
        // Far more frames than the waits in the test can add up to.
        o.frames = 1000000;
        o.width = WIDTH;
        o.height = HEIGHT;
        o.screenshot =  // a renderer; the file is this process's own, as suites may run side by side
            (fs::temp_directory_path() / ("skyloop-language-first-frame-" + std::to_string(::getpid()) + ".png")).string();
        o.atFrame = 1;
        shot_ = o.screenshot;
        session = std::make_unique<Session>(o);
        // Kept as a flag because gtest's ASSERT macros can't be used in a constructor; the test
        // asserts it before playing on.
        started = session->Start() == 0;
    }
    ~Play() {
        session->Finish();
        // With an error code, remove doesn't throw out of the destructor if the file can't be
        // deleted.
        std::error_code ec;
        fs::remove(shot_, ec);
    }

    // Asks before every frame and once more after the last, so a condition met by the final frame
    // still counts. False means the frames ran out or the session ended first.
    bool Until(const std::function<bool()>& done, int frames = 600) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            if (!session->Frame()) return false;
        }
        return done();
    }
    void Frames(int n) { Until([] { return false; }, n); }
    bool Click(const std::string& path) {
        engine::GameObject* widget = engine::GameObject::Find(path);
        return widget && engine::UiEventSystem::ClickAt(*widget);
    }

    std::unique_ptr<Session> session;
    bool started = false;

private:
    std::string shot_;
};

// Drops the ball from just above the next ring, clear of its rims.
bool DropThroughNextHoop(Play& play) {
    // The cast gives null for a hoop that is not a StaticHoop, and the drop is then reported as
    // failed.
    auto* hoop = HoopSpawner::i ? dynamic_cast<StaticHoop*>(HoopSpawner::i->GetCurrentHoop()) : nullptr;
    if (!hoop || !Bobble::i) return false;
    engine::Vec3 at = hoop->hoop->transform().position();
    Bobble::i->transform().SetPosition({at.x, at.y + 1.6f, 0});
    // Straight down and without spin, so whatever motion the ball had can't carry it into a rim.
    Bobble::i->Body()->SetVelocity({0, -2});
    Bobble::i->Body()->SetAngularVelocity(0);
    return play.Until([] { return TextAt("GamePage/EventText").find("X2") != std::string::npos; }, 120);
}

// Nearest-pixel scaling is enough for a sheet of thumbnails.
void Paste(engine::Image& sheet, const std::string& png, int x0, int y0, int w, int h) {
    int pw = 0, ph = 0, n = 0;
    unsigned char* pixels = stbi_load(png.c_str(), &pw, &ph, &n, 4);
    // A picture that can't be read leaves its cell white and doesn't stop the sheet.
    if (!pixels) return;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = pixels + (size_t(y * ph / h) * size_t(pw) + size_t(x * pw / w)) * 4;
            uint8_t* q = sheet.Pixel(x0 + x, y0 + y);
            q[0] = p[0], q[1] = p[1], q[2] = p[2], q[3] = 255;
        }
    stbi_image_free(pixels);
}

// The language's name, in the interface font, at the start of its row.
void Label(engine::Image& sheet, const std::string& name, int x, int baseline, int width) {
    // Goes through the name byte by byte, which suits only plain ASCII names.
    engine::Font& font = engine::Font::Get(engine::FontStyle::Bold);
    float em = 0;
    for (char c : name) em += font.Advance(char32_t(c)) * font.Scale(1);
    // At most 0.45, less if the name would overrun the width: a name 800 pixels long at raster
    // size, given 200, is drawn at 0.25.
    const float k = std::min(0.45f, float(width) / (em * engine::Font::RASTER_SIZE));  // of the atlas' raster size
    float pen = float(x);
    for (char c : name) {
        const engine::AtlasGlyph& g = font.Glyph(char32_t(c));
        const engine::Image& page = font.page(g.page);
        for (int y = 0; y < int(float(g.pixels.h) * k); ++y)
            for (int xx = 0; xx < int(float(g.pixels.w) * k); ++xx) {
                // Walks the scaled glyph's pixels and divides by k to find the atlas pixel behind
                // each one, so shrinking leaves no gaps.
                int sx = g.pixels.x + int(float(xx) / k), sy = g.pixels.y + int(float(y) / k);
                int tx = int(pen) + int(float(g.x0) * k) + xx, ty = baseline + int(float(g.y0) * k) + y;
                if (tx < 0 || ty < 0 || tx >= sheet.width || ty >= sheet.height) continue;
                uint8_t a = page.Alpha(sx, sy);
                uint8_t* q = sheet.Pixel(tx, ty);
                // Blends towards black by the glyph's coverage: 255 gives black, 0 leaves the
                // sheet as it was.
                for (int i = 0; i < 3; ++i) q[i] = uint8_t(q[i] * (255 - a) / 255);
            }
        pen += font.Advance(char32_t(c)) * font.Scale(engine::Font::RASTER_SIZE * k);
    }
}

void ContactSheet(const std::vector<std::string>& languages) {
    // Thumbnails are 180 x 320, so six columns make a sheet 220 + 6 * 186 = 1336 pixels wide, with
    // 326 pixels to a row.
    const int thumbW = WIDTH / 2, thumbH = HEIGHT / 2, labelW = 220, gap = 6;
    const int columns = int(std::size(PAGES));
    engine::Image sheet(labelW + columns * (thumbW + gap), int(languages.size()) * (thumbH + gap));
    // Fills every byte, alpha included, for opaque white; Label only darkens what is there and
    // would not show on a black sheet.
    for (size_t i = 0; i < sheet.rgba.size(); ++i) sheet.rgba[i] = 255;
    for (size_t row = 0; row < languages.size(); ++row) {
        int y = int(row) * (thumbH + gap);
        Label(sheet, languages[row], 10, y + thumbH / 2, labelW - 20);
        for (int column = 0; column < columns; ++column)
            Paste(sheet, (OUTPUT / "languages" / (languages[row] + "-" + PAGES[column] + ".png")).string(),
                  labelW + column * (thumbW + gap), y, thumbW, thumbH);
    }
    engine::Screenshot::SavePng(sheet, (OUTPUT / "languages.png").string());
}

TEST(LanguagePagesTest, EveryLanguageShowsItsOwnTextsOnEveryPageAndTheyFit) {
    const LanguageFile file;
    const std::vector<std::string> languages = file.Languages();
    ASSERT_GE(languages.size(), 13u);
    fs::create_directories(OUTPUT / "languages");
    // Each language gets a fresh session, played in one fixed order: every page is reached from
    // the state the one before it left, so the steps can't be swapped or dropped singly.
    for (const std::string& language : languages) {
        SCOPED_TRACE(language);
        Play play(language);
        ASSERT_TRUE(play.started);
        auto T = [&](const std::string& base, bool caps = false) { return file.Text(language, base, caps); };
        // An ASSERT in a lambda leaves only the lambda, so after a failed save the test still goes
        // on to the next page. Texts that don't fit are all reported, not just the first.
        auto shoot = [&](const char* page) {
            play.Frames(2);  // the state's texts drawn
            std::string path = (OUTPUT / "languages" / (language + "-" + page + ".png")).string();
            ASSERT_TRUE(play.session->SaveScreenshot(path));
            for (const std::string& problem : TextFitProblems(play.session->runtime(), language))
                ADD_FAILURE() << page << ": " << problem;
        };
        using Expected = std::map<std::string, std::string>;
        auto expect = [&](const char* page, const Expected& texts) {
            for (const auto& [path, text] : texts) EXPECT_EQ(TextAt(path), text) << page << ": " << path;
        };

        // Waiting for the slide to end keeps the picture from catching the menu on its way in.
        ASSERT_TRUE(play.Until([] { return MenuPage::i && MenuPage::i->IsVisible() && !MenuPage::i->IsSliding(); }));
        expect("menu", {{"MenuPage/MainMenuPage/Play/Label", T("PLAY", true)},
                        {"MenuPage/MainMenuPage/BestScore", T("BEST:", true) + " <color=#008000>0</color>"}});
        shoot("menu");

        ASSERT_TRUE(play.Click("MenuPage/MainMenuPage/Play"));
        ASSERT_TRUE(play.Until([] { return TutorialPage::i && TutorialPage::i->IsVisible(); }));
        play.Frames(30);  // faded in
        expect("tutorial", {{"TutorialPage/Hint/Text", T("TAP TO FLAP", true)},
                            {"TutorialPage/Goal/Text", T("Drop the ball through the hoops!")}});
        shoot("tutorial");

        ASSERT_TRUE(play.Click("GamePage"));  // the first press starts the run
        ASSERT_TRUE(play.Until([] { return App::GetState() == App::State::Playing; }));
        ASSERT_TRUE(DropThroughNextHoop(play)) << "no swish: " << TextAt("GamePage/EventText");
        play.Frames(12);  // the announcement at its full size
        // The joined text is put in capitals as a whole, so the "x2" turns into the "X2" that
        // DropThroughNextHoop waits for.
        expect("swish", {{"GamePage/EventText", UpperCase(T("swish!") + "\nx2")}});  // announced in capitals
        shoot("swish");

        ASSERT_TRUE(play.Click("GamePage/PauseButton"));
        ASSERT_TRUE(play.Until([] { return PausePage::i && PausePage::i->IsVisible(); }));
        play.Frames(20);
        expect("pause", {{"PausePage/Title/Text", T("PAUSED", true)}, {"PausePage/Hint/Text", T("TAP TO RESUME", true)}});
        shoot("pause");

        ASSERT_TRUE(play.Click("PausePage"));
        ASSERT_TRUE(play.Until([] { return App::GetState() == App::State::Playing; }));
        // No more taps are sent after resuming, so the ball is left to itself until the run fails
        // and the offer appears.
        ASSERT_TRUE(play.Until([] { return ContinuePage::i && ContinuePage::i->IsVisible(); }, 900)) << "no offer";
        play.Frames(40);
        expect("continue", {{"ContinuePage/SecondChance/Text", T("SECOND CHANCE?", true)},
                            {"ContinuePage/Continue/Label", T("CONTINUE", true)},
                            {"ContinuePage/WatchVideo", T("WATCH A VIDEO", true)},
                            {"ContinuePage/NoThanks", T("NO THANKS", true)}});
        shoot("continue");

        // Declined, the run ends; its 2 points are a new best.
        ASSERT_TRUE(play.Until([&] { return play.Click("ContinuePage/NoThanks") && App::GetState() == App::State::Menu; },
                               600));
        // The colour tag closes before the score, so only the label is coloured.
        std::string best = "<color=#ff8800>" + T("New Best:", true) + "</color> 2";
        ASSERT_TRUE(play.Until([&] { return TextAt("BestScoreAnimation/Text") == best; }, 300))
            << TextAt("BestScoreAnimation/Text");
        play.Frames(30);
        shoot("newbest");
    }
    // Comes after the loop because it reads back the pictures saved for all the languages.
    ContactSheet(languages);
}

}  // namespace
