/*
 * Loads the game's scenes into a runtime and plays them as a player would: input is queued, then a
 * tick of a sixtieth of a second lets the game act on it. What the game raises through Neuron is
 * copied into `events`, and the counting helpers and Drop take their answers from that list. Waits
 * poll the pages and the App state between ticks, up to a frame limit. A button that a helper
 * needs but cannot press throws, which stops the test at that point.
 */
#include "tests/helpers/GameHarness.h"

#include <stdexcept>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Screen.h"
#include "run/Bobble.h"
#include "run/DifficultyTable.h"
#include "skins/SkinCatalogue.h"
#include "skins/SkinUnlockedPage.h"
#include "run/HoopSpawner.h"
#include "run/StaticHoop.h"
#include "scenes/Scenes.h"
#include "ui/ContinuePage.h"
#include "ui/MenuPage.h"

GameHarness::GameHarness(uint64_t seed, std::optional<std::vector<MinMaxParameter>> difficulty) {
    // Seeding comes before the scenes are built, so random draws made while they load already
    // follow the test's seed.
    engine::Random::Seed(seed);
    // The game's sounds, as the program makes them at start (once per process).
    if (!engine::AudioClips::Has("flap")) engine::AudioClips::LoadAll(engine::AudioClips::DefaultDirectory());
    SceneSettings settings;
    settings.difficulty = difficulty ? *difficulty : LoadDifficultyTable();
    settings.skins = LoadSkinCatalogue();
    // Set before the first scene loads, so events raised during loading are recorded too. The
    // state and frame are read at the moment of the raise, not when a test looks at the list.
    Neuron::SetRaiseObserver([this](const Neuron::Raise& r) {
        events.push_back({r.event, r.swish, r.type, App::GetState(), long(runtime.clock.frameCount), r.challenge});
    });
    RegisterScenes(runtime, settings);
    runtime.LoadSceneNow(App::LAUNCH_SCENE);
    Tick();  // the launch scene hands over to the game scene at the end of its first frame
}

// The observer captures `this`, so it must be gone before the members are destroyed; events raised
// while the runtime is torn down are then not recorded.
GameHarness::~GameHarness() { Neuron::SetRaiseObserver(nullptr); }

void GameHarness::Tick(int frames) {
    for (int i = 0; i < frames; ++i) runtime.Tick(1.0f / 60.0f);
}

void GameHarness::Tap() {
    engine::Input::QueueTap();
}

bool GameHarness::Click(const std::string& path) {
    engine::GameObject* widget = engine::GameObject::Find(path);
    return widget && engine::UiEventSystem::ClickAt(*widget);
}

void GameHarness::Drag(engine::Vec2 from, engine::Vec2 to, int frames, int hold) {
    engine::Input::QueuePointer(engine::PointerAction::Down, from);
    Tick();
    for (int i = 1; i <= frames; ++i) {
        // Counting from 1 makes the last step land exactly on `to`: with 10 frames the moves fall
        // at 0.1, 0.2 and so on up to 1.0 of the way.
        engine::Input::QueuePointer(engine::PointerAction::Move, engine::Lerp(from, to, float(i) / float(frames)));
        Tick();
    }
    Tick(hold);
    engine::Input::QueuePointer(engine::PointerAction::Up, to);
    Tick();
}

void GameHarness::PressPlay() {
    // The result of the wait is not checked: if there is still no menu after 240 frames, the click
    // below finds no button and throws.
    TickUntil([] { return MenuPage::i && MenuPage::i->IsVisible() && !MenuPage::i->IsSliding(); }, 240);
    CloseSkinAnnouncements();
    if (!Click("MenuPage/MainMenuPage/Play")) throw std::runtime_error("no play button on the menu");
    Tick();
}

int GameHarness::CloseSkinAnnouncements() {
    int closed = 0;
    while (SkinUnlockedPage::i && SkinUnlockedPage::i->IsVisible()) {
        if (!Click("MenuPage/SkinUnlockedPage/Card/Ok")) throw std::runtime_error("no way to close the new skin");
        Tick();
        ++closed;
    }
    return closed;
}

void GameHarness::DeclineContinue() {
    auto offered = [] { return ContinuePage::i && ContinuePage::i->IsVisible(); };
    // Ends on whichever comes first, the offer or the run leaving GameOver, so the check below has
    // to ask again which it was.
    TickUntil([&] { return offered() || App::GetState() != App::State::GameOver; }, 180);
    if (!offered()) return;  // no video to offer: the run has ended by itself
    TickUntil([] { return !ContinuePage::i->InGrace(); }, 120);  // presses so soon are not a choice
    if (!Click("ContinuePage/NoThanks")) throw std::runtime_error("no way to decline the offer");
    Tick();
}

engine::GameObject* GameHarness::CurrentRing() const {
    auto* hoop = HoopSpawner::i ? dynamic_cast<StaticHoop*>(HoopSpawner::i->GetCurrentHoop()) : nullptr;
    return hoop ? hoop->hoop : nullptr;
}

void GameHarness::PutBall(engine::Vec2 at, engine::Vec2 velocity) {
    Bobble::i->transform().SetPosition({at.x, at.y, 0});
    Bobble::i->Body()->SetVelocity(velocity);
    // Without this the spin from earlier play would carry over into the new throw.
    Bobble::i->Body()->SetAngularVelocity(0);
}

bool GameHarness::Drop(float offset) {
    engine::GameObject* ring = CurrentRing();
    if (!ring) return false;
    engine::Vec3 at = ring->transform().position();
    // Events pile up over the whole run, so a pass is recognised by the count rising above this
    // value, not by it being above zero.
    int before = Count(Neuron::Event::PassHoop);
    PutBall({at.x + offset, at.y + 1.6f}, {0, -2});
    // The wait also stops when the run leaves Playing, so its success alone does not prove a pass.
    // With 3 passes before and a failed drop, the count is still 3 and the second test gives
    // false.
    return TickUntil([&] { return Count(Neuron::Event::PassHoop) > before || App::GetState() != App::State::Playing; },
                     120) &&
           Count(Neuron::Event::PassHoop) > before;
}

int GameHarness::FlapSounds() const { return PlaysOf("flap"); }

int GameHarness::PlaysOf(const std::string& clip) const {
    int plays = 0;
    for (const auto& object : runtime.objects())
        for (const auto& c : object->components())
            if (auto* source = dynamic_cast<engine::AudioSource*>(c.get()); source && source->clip == clip)
                plays += source->playCount();
    return plays;
}

int GameHarness::Count(Neuron::Event e) const {
    int n = 0;
    for (auto& ev : events) n += ev.event == e;
    return n;
}

std::vector<int> GameHarness::Passes() const {
    std::vector<int> out;
    for (auto& ev : events)
        if (ev.event == Neuron::Event::PassHoop) out.push_back(ev.swish);
    return out;
}

MinMaxParameter GameHarness::Fixed(const std::string& name, float value) {
    MinMaxParameter p;
    p.name = name;
    p.type = MinMaxParameter::Type::Unique;
    p.min = p.max = value;
    return p;
}

std::vector<MinMaxParameter> GameHarness::FlatWideStaticHoops() {
    return ShippedTableWith({Fixed("Hoop Angle", 0), Fixed("Moving Hoop Probability", 0), Fixed("Hoop Width", 1)});
}

// Overrides match by name and keep the entry's place in the table. A name the table lacks is
// appended, so a misspelt one adds an entry and leaves the shipped value in force. When two
// overrides share a name, the later one wins.
std::vector<MinMaxParameter> GameHarness::ShippedTableWith(const std::vector<MinMaxParameter>& overrides) {
    auto table = LoadDifficultyTable();
    for (const auto& o : overrides) {
        bool replaced = false;
        for (auto& p : table)
            if (p.name == o.name) { p = o; replaced = true; }
        if (!replaced) table.push_back(o);
    }
    return table;
}
