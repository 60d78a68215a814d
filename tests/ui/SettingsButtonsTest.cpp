/*
 * Runs the game on a store in a temporary folder and checks that the settings buttons, the stored
 * values and their effects agree. Launch() opens the store, lets the test put values into it and
 * only then builds the game, because the game takes its settings from the store as it starts.
 * Tests then press buttons by their path and compare the static flags, the icons, the master
 * volume, the vibration count and the stored numbers. Launching again on the same folder stands
 * for a restart, while clearing the folder first stands for a new install.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <unistd.h>
#include <vector>

#include "core/Data.h"
#include "engine/AnalyticsClient.h"
#include "engine/GameObject.h"
#include "engine/Haptics.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Mixer.h"
#include "engine/store/OpenStore.h"
#include "engine/store/Store.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiRect.h"
#include "publisher/Calyx.h"
#include "records/Analytics.h"
#include "tests/helpers/GameHarness.h"
#include "ui/ConsentPage.h"
#include "ui/GDPRButton.h"
#include "ui/PausePage.h"
#include "ui/ShareMenuButton.h"
#include "ui/SoundButton.h"
#include "ui/VibrateButton.h"

namespace fs = std::filesystem;
using engine::GameObject;

namespace {

// Ends with a slash so that a button's name can be appended to it.
constexpr const char* MENU_ROW = "MenuPage/MainMenuPage/Settings/";
constexpr const char* MENU_SOUND = "MenuPage/MainMenuPage/Settings/SoundButton";
constexpr const char* MENU_VIBRATE = "MenuPage/MainMenuPage/Settings/VibrateButton";
constexpr const char* PAUSE_SOUND = "PausePage/SoundButton";
constexpr const char* PAUSE_VIBRATE = "PausePage/VibrateButton";

// Finds a button by path even while its page is hidden, as the pause page's buttons are on the
// menu. It throws rather than return null, because the caller gets a reference, and the exception
// fails the test. The reference belongs to the running game, so fetch it again after another
// Launch().
template <class T>
T& ButtonAt(const std::string& path) {
    GameObject* o = GameObject::FindIncludingInactive(path);
    if (!o || !o->GetComponent<T>()) throw std::runtime_error("no button at " + path);
    return *o->GetComponent<T>();
}

// The game with its store in a folder of its own, so it can be started again.
class SettingsButtons : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep tests apart when they run side by side.
        dir = fs::temp_directory_path() / ("skyloop-settings-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
    }
    void TearDown() override {
        // The game goes before its folder does. The cohort is static and would otherwise reach the
        // next test.
        game.reset();
        Calyx::SetPlayerCohort(std::nullopt);
        fs::remove_all(dir);
    }
    // Starts the game on this test's folder, ending the running one first so that two games never
    // overlap. The folder is not cleared here, so earlier choices carry over. The callback may be
    // left out; it runs after the store opens and before the game is built, the one moment when a
    // value can be set ahead of launch.
    void Launch(std::function<void(engine::KeyValueStore&)> stored = nullptr) {
        game.reset();
        // The store opens before the game, as the program does.
        engine::Store::Use(engine::OpenStore(dir.string()));
        if (stored) stored(engine::Store::Current());
        game = std::make_unique<GameHarness>(3, GameHarness::FlatWideStaticHoops());
        game->Tick();
    }
    // ASSERT_TRUE leaves only this helper when the press fails: the tick is skipped and the
    // calling test goes on with the failure recorded.
    void Click(const std::string& path) {
        ASSERT_TRUE(game->Click(path)) << path;
        game->Tick();
    }
    // Goes from the menu into a run and pauses it, so call it only while the menu is showing.
    void Pause() {
        game->PressPlay();
        game->Tap();
        game->Tick();
        Neuron::Pause();
        game->Tick();
        ASSERT_TRUE(PausePage::i->IsVisible());
    }
    // Flushes pending data first, then asks the open store. A key that was never written gives an
    // empty optional, which equals no number.
    static std::optional<int> StoredOnDisk(const char* key) {
        Data::Flush();
        return engine::Store::Current().GetInt(key);
    }
    // What each registered button shows, true for "on".
    template <class T>
    static std::vector<bool> Icons(const std::vector<T*>& buttons) {
        // One entry per registered button, so comparing with a vector of two checks the number of
        // buttons as well as their state.
        std::vector<bool> out;
        for (T* b : buttons) out.push_back(b->ShowsOn());
        return out;
    }

    fs::path dir;
    std::unique_ptr<GameHarness> game;
};

// Covers both values unset and the four mixes of 0 and 1. Unset counts as on: the first case
// expects volume 0.05 and lit icons, while audio 0 with vibrate 1 expects volume 0 and only the
// vibration icons lit.
TEST_F(SettingsButtons, AtLaunchTheStoredSettingsDecideVolumeAndIconsOnEveryPage) {
    struct Case {
        std::optional<int> audio, vibrate;
        bool audioOn, vibrateOn;
        float volume;
    } cases[] = {
        {std::nullopt, std::nullopt, true, true, 0.05f},  // first launch
        {1, 1, true, true, 0.05f},
        {0, 1, false, true, 0.0f},
        {1, 0, true, false, 0.05f},
        {0, 0, false, false, 0.0f},
    };
    for (const auto& c : cases) {
        // An unset value is printed as -1 in the trace.
        SCOPED_TRACE(testing::Message() << "audio " << c.audio.value_or(-1) << " vibrate " << c.vibrate.value_or(-1));
        // Each case needs an empty folder, or the unset case would depend on its place in the
        // list.
        fs::remove_all(dir);
        Launch([&](engine::KeyValueStore& store) {
            if (c.audio) store.SetInt("Audio On", *c.audio);
            if (c.vibrate) store.SetInt("Vibrate On", *c.vibrate);
        });
        EXPECT_EQ(SoundButton::audioOn, c.audioOn);
        EXPECT_EQ(VibrateButton::vibrateOn, c.vibrateOn);
        EXPECT_FLOAT_EQ(engine::AudioSystem::MasterVolume(), c.volume);
        // One button of each kind on the menu and one on the pause page.
        EXPECT_EQ(Icons(SoundButton::soundButtons()), std::vector<bool>(2, c.audioOn));
        EXPECT_EQ(Icons(VibrateButton::vibrateButtons()), std::vector<bool>(2, c.vibrateOn));
        // Reading is not writing.
        EXPECT_EQ(engine::Store::Current().GetInt("Audio On"), c.audio);
    }
}

TEST_F(SettingsButtons, EitherPageSwitchesBothButtonsAndTheChoiceSurvivesARestart) {
    Launch();
    auto& menuSound = ButtonAt<SoundButton>(MENU_SOUND);
    auto& pauseSound = ButtonAt<SoundButton>(PAUSE_SOUND);
    Click(MENU_SOUND);
    EXPECT_FALSE(SoundButton::audioOn);
    EXPECT_FALSE(menuSound.ShowsOn());
    EXPECT_FALSE(pauseSound.ShowsOn());
    EXPECT_FLOAT_EQ(engine::AudioSystem::MasterVolume(), 0);
    EXPECT_EQ(StoredOnDisk("Audio On"), 0);

    Pause();
    // Taken after the run has started, so that vibrations from play do not count.
    uint64_t vibrations = engine::Haptics::Count();
    Click(PAUSE_SOUND);
    EXPECT_TRUE(SoundButton::audioOn);
    EXPECT_TRUE(menuSound.ShowsOn());
    EXPECT_TRUE(pauseSound.ShowsOn());
    EXPECT_FLOAT_EQ(engine::AudioSystem::MasterVolume(), 0.05f);
    EXPECT_EQ(StoredOnDisk("Audio On"), 1);
    Click(PAUSE_VIBRATE);
    EXPECT_FALSE(VibrateButton::vibrateOn);
    EXPECT_FALSE(ButtonAt<VibrateButton>(MENU_VIBRATE).ShowsOn());
    EXPECT_EQ(engine::Haptics::Count(), vibrations);  // turning it off does not vibrate
    // Both settings are now off, the opposite of the first-launch defaults, so the restart below
    // can pass only if the stored choice is read back.
    Click(PAUSE_SOUND);  // and sound off again
    EXPECT_TRUE(PausePage::i->IsVisible()) << "a press on the page's own buttons does not resume the run";

    // From here menuSound and pauseSound belong to the former game; the checks go through the
    // button lists instead.
    Launch();  // the same data folder, a new launch
    EXPECT_FALSE(SoundButton::audioOn);
    EXPECT_FALSE(VibrateButton::vibrateOn);
    EXPECT_FLOAT_EQ(engine::AudioSystem::MasterVolume(), 0);
    EXPECT_EQ(Icons(SoundButton::soundButtons()), std::vector<bool>(2, false));
    EXPECT_EQ(Icons(VibrateButton::vibrateButtons()), std::vector<bool>(2, false));
}

TEST_F(SettingsButtons, TurningVibrationOnVibratesOnceAndOffDoesNot) {
    // Vibration starts off, so the first press turns it on.
    Launch([](engine::KeyValueStore& store) { store.SetInt("Vibrate On", 0); });
    struct Step {
        const char* button;
        bool on;
        uint64_t vibrations;
    } steps[] = {{MENU_VIBRATE, true, 1}, {MENU_VIBRATE, false, 0}, {MENU_VIBRATE, true, 1}};
    for (const auto& s : steps) {
        // The count keeps growing, so each step compares the difference: 1 for on, 0 for off, then
        // 1 again.
        uint64_t before = engine::Haptics::Count();
        Click(s.button);
        EXPECT_EQ(VibrateButton::vibrateOn, s.on);
        EXPECT_EQ(engine::Haptics::Count() - before, s.vibrations);
        EXPECT_EQ(StoredOnDisk("Vibrate On"), s.on ? 1 : 0);
    }
}

TEST_F(SettingsButtons, MutedARunIsSilentInTheMixerAndUnmutedItIsHeardAgain) {
    Launch();
    // Renders the shared mixer into a buffer and returns the largest absolute sample, which is
    // exactly 0 for silence.
    auto mix = [] {
        // A tenth of a second of what the device would hear.
        std::vector<float> out(4410);
        engine::Mixer::Shared().Render(out.data(), out.size(), 1);
        float loudest = 0;
        for (float v : out) loudest = std::max(loudest, std::abs(v));
        return loudest;
    };
    Click(MENU_SOUND);
    game->PressPlay();  // the start whistle
    game->Tap();
    game->Tick();       // and a flap
    // Something must be playing, or the silence below would prove nothing about muting.
    ASSERT_GT(engine::Mixer::Shared().playingCount(), 0u);
    EXPECT_EQ(mix(), 0.0f);
    Neuron::Pause();
    game->Tick();
    Click(PAUSE_SOUND);
    game->Tap();  // resume and flap, now heard
    game->Tick();
    game->Tap();
    game->Tick();
    ASSERT_GT(engine::Mixer::Shared().playingCount(), 0u);
    EXPECT_GT(mix(), 0.0f);
}

TEST_F(SettingsButtons, ThePrivacyButtonShowsOnlyWhereConsentAppliesAndOpensOurConsentPage) {
    // The flag is stored as 0 or 1 before launch. Where it is 0 the button must be invisible and
    // also let presses through.
    struct Case {
        bool applies;
        float alpha;
    } cases[] = {{false, 0}, {true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.applies);
        fs::remove_all(dir);
        Launch([&](engine::KeyValueStore& store) { store.SetInt(Calyx::CONSENT_APPLIES_KEY, c.applies); });
        auto* group = GDPRButton::i->canvasGroup;
        EXPECT_FLOAT_EQ(group->alpha, c.alpha);
        EXPECT_EQ(group->interactable, c.applies);
        EXPECT_EQ(group->blocksRaycasts, c.applies);
        // Where it applies and nothing was chosen, the menu asks once by itself.
        EXPECT_EQ(ConsentPage::i->IsVisible(), c.applies);
    }
}

// Follows the two choices through two visits to the page and a restart. The first visit turns
// analytics on and leaves ads at 0; the second swaps them, and its values are checked without
// pressing Close, so a toggle must take effect at once.
TEST_F(SettingsButtons, ConsentChoicesAreStoredAndAnalyticsOffStopsTheLog) {
    Launch([](engine::KeyValueStore& store) { store.SetInt(Calyx::CONSENT_APPLIES_KEY, 1); });
    ASSERT_TRUE(ConsentPage::i->IsVisible());
    EXPECT_FALSE(engine::AnalyticsClient::Record("Before Consent"));  // nothing given yet
    Click("ConsentPage/Panel/Analytics");
    Click("ConsentPage/Panel/Close");
    EXPECT_FALSE(ConsentPage::i->IsVisible());
    EXPECT_EQ(StoredOnDisk(Calyx::ANALYTICS_CONSENT_KEY), 1);
    EXPECT_EQ(StoredOnDisk(Calyx::ADS_CONSENT_KEY), 0);
    EXPECT_TRUE(engine::AnalyticsClient::Record("With Consent"));

    Click(std::string(MENU_ROW) + "PrivacyButton");
    ASSERT_TRUE(ConsentPage::i->IsVisible());
    Click("ConsentPage/Panel/PersonalisedAds");
    Click("ConsentPage/Panel/Analytics");
    // Counted after the toggles, so that only the game start could add a line.
    size_t lines = engine::AnalyticsClient::Lines().size();
    game->PressPlay();  // a game start, reported nowhere now
    EXPECT_EQ(engine::AnalyticsClient::Lines().size(), lines);
    EXPECT_EQ(StoredOnDisk(Calyx::ANALYTICS_CONSENT_KEY), 0);
    EXPECT_EQ(StoredOnDisk(Calyx::ADS_CONSENT_KEY), 1);

    // Nothing is stored beforehand here: the folder still says that consent applies, so the page
    // stays away because a choice was made.
    Launch();  // a new launch keeps the choice and does not ask again
    EXPECT_FALSE(ConsentPage::i->IsVisible());
    EXPECT_FALSE(engine::AnalyticsClient::Enabled());
}

TEST_F(SettingsButtons, WithoutTheCrossPromotionTheShareButtonMovesWithinItsSlot) {
    struct Case {
        std::optional<std::string> cohort;
        engine::Vec2 at;
    } cases[] = {{std::nullopt, {0, 0}}, {"Control", {0, 0}}, {"NoXPromo", {-40, 0}}};
    // The cohort is set in the callback, before the game and its share button are built. Only
    // "NoXPromo" shifts the button, 40 to the left; no cohort and "Control" both leave it at 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cohort.value_or("none"));
        // Given for this launch only, as the command line gives it.
        Launch([&](engine::KeyValueStore&) { Calyx::SetPlayerCohort(c.cohort); });
        auto* rect = ShareMenuButton::i->gameObject().GetComponent<engine::UiRect>();
        EXPECT_EQ(rect->anchoredPosition.x, c.at.x);
        EXPECT_EQ(rect->anchoredPosition.y, c.at.y);
    }
}

}  // namespace
