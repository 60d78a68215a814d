#include "tests/helpers/GameHarness.h"

#include <stdexcept>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/render/Screen.h"
#include "run/DifficultyTable.h"
#include "scenes/Scenes.h"
#include "ui/MenuPage.h"

GameHarness::GameHarness(uint64_t seed, std::optional<std::vector<MinMaxParameter>> difficulty) {
    engine::Random::Seed(seed);
    SceneSettings settings;
    settings.difficulty = difficulty ? *difficulty : LoadDifficultyTable();
    Neuron::SetRaiseObserver([this](const Neuron::Raise& r) {
        events.push_back({r.event, r.swish, r.type, App::GetState(), long(runtime.clock.frameCount)});
    });
    RegisterScenes(runtime, settings);
    runtime.LoadSceneNow(App::LAUNCH_SCENE);
    Tick();  // the launch scene hands over to the game scene at the end of its first frame
}

GameHarness::~GameHarness() { Neuron::SetRaiseObserver(nullptr); }

void GameHarness::Tick(int frames) {
    for (int i = 0; i < frames; ++i) runtime.Tick(1.0f / 60.0f);
}

void GameHarness::Tap() {
    engine::Vec2 centre{engine::Screen::width() / 2.0f, engine::Screen::height() / 2.0f};
    engine::Input::QueuePointer(engine::PointerAction::Down, centre);
    engine::Input::QueuePointer(engine::PointerAction::Up, centre);
}

bool GameHarness::Click(const std::string& path) {
    engine::GameObject* widget = engine::GameObject::Find(path);
    return widget && engine::UiEventSystem::ClickAt(*widget);
}

void GameHarness::PressPlay() {
    TickUntil([] { return MenuPage::i && MenuPage::i->IsVisible() && !MenuPage::i->IsSliding(); }, 240);
    if (!Click("MenuPage/MainMenuPage/Play")) throw std::runtime_error("no play button on the menu");
    Tick();
}

void GameHarness::DeclineContinue() { Neuron::GameOver(GameOverType::Fail); }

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
