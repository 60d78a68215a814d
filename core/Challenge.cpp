/*
 * Keeps a level's play values, hoops and stored progress, and shows that progress on its button. A
 * new run copies the defaults over the play values with Reset; passed hoops then change them
 * through TriggerAbstractHoop. Progress is one number under saveID, so Load must run after saveID
 * is set: it splits the number into the two win flags, and CompleteIn joins them again. Both
 * colour the button through SetLook.
 */
#include "core/Challenge.h"

#include "core/App.h"
#include "core/Data.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

const engine::Color& Challenge::DifficultyColor(Difficulty d) {
    // Indexed by the Difficulty value, so the rows must stay in the enum's order.
    static constexpr engine::Color colors[] = {
        {0.4667f, 0.9137f, 0.3098f, 1},  // easy
        {0.9059f, 0.6118f, 0.1294f, 1},  // medium
        {0.9098f, 0.2196f, 0.2196f, 1},  // hard
    };
    return colors[int(d)];
}

void Challenge::OnCreate() {
    engine::GameObject& o = gameObject();
    baseImage = o.GetComponent<engine::UiImage>();
    button = o.GetComponent<engine::UiButton>();
    const auto& children = o.children();
    if (!children.empty()) numberText = children[0]->GetComponent<engine::UiText>();
    // The pin is the third child when there are exactly three, otherwise the second.
    size_t pinAt = children.size() == 3 ? 2 : 1;
    if (pinAt < children.size()) newPin = children[pinAt]->GetComponent<engine::UiImage>();
    if (button) button->onClick.AddListener([this] { Select(); });
    completeName = "Challenge " + o.name;
    // Comes after completeName is built, because Name() returns it and challenges are registered
    // by that name.
    Multiton<Challenge>::OnCreate();
}

void Challenge::Reset() {
    flapForce = defaultFlapForce;
    scrollSpeed = defaultScrollSpeed;
    gravity = defaultGravity;
    timeScale = defaultTimeScale;
}

void Challenge::AddHoop(AbstractHoop hoop) {
    if (!abstractHoops) abstractHoops = std::make_unique<std::deque<AbstractHoop>>();
    abstractHoops->push_back(std::move(hoop));
}

const std::deque<AbstractHoop>& Challenge::hoops() const {
    static const std::deque<AbstractHoop> none;
    return abstractHoops ? *abstractHoops : none;
}

int Challenge::GetHoopCount() const { return abstractHoops ? int(abstractHoops->size()) : 0; }

// With 10 hoops and 7 swishes needed, 3 passes may miss the swish; at the fourth, 10 - 7 = 3 is
// less than 4 and the result is true. Under Equal an eighth swish loses as well.
bool Challenge::CannotWinCondition(int swishes, int notSwishes) const {
    if (testCondition == Condition::Equal && swishAmount < swishes) return true;
    return (GetHoopCount() - swishAmount) < notSwishes;
}

void Challenge::TriggerAbstractHoop(const AbstractHoop* hoop) {
    if (!hoop) return;
    for (const auto& t : hoop->GetTriggers()) {
        if (t.name == "gravity") {
            gravity = t.value;
            engine::PhysicsWorld::Current().SetGravity({0, t.value});
        } else if (t.name == "flapForce") {
            flapForce = t.value;
        } else if (t.name == "scrollSpeed") {
            scrollSpeed = t.value;
        } else if (t.name == "timeScale") {
            timeScale = t.value;
            // Outside play the value is only stored; App sets the time scale from it when the run
            // is continued.
            if (App::GetState() == App::State::Playing) engine::Time::SetTimeScale(t.value);
        }
    }
}

// A missing key reads as -3, below each progress value, so Load sees no win.
int Challenge::Stored() const { return Data::LoadInt(saveID, NOT_ANNOUNCED - 1); }

void Challenge::Load() {
    int v = Stored();
    complete = v == COMPLETE || v == BOTH_COMPLETE;
    mirrorComplete = v == MIRROR_COMPLETE || v == BOTH_COMPLETE;
    SetLook(complete);  // the list starts in normal mode
    if (newPin) newPin->SetEnabled(!HasBeenTried());
}

void Challenge::Complete() { CompleteIn(*playingMirrored); }

void Challenge::CompleteIn(bool mirrorList) {
    if (mirrorList) {
        if (mirrorComplete) return;
        mirrorComplete = true;
        // A level already won in the normal list goes from 1 to 3 here; writing 2 would lose that
        // win on the next Load.
        Data::SaveInt(saveID, complete ? BOTH_COMPLETE : MIRROR_COMPLETE);
    } else {
        if (complete) return;
        complete = true;
        Data::SaveInt(saveID, mirrorComplete ? BOTH_COMPLETE : COMPLETE);
    }
    SetLook(true);
}

bool Challenge::HasBeenAnounced() const { return Data::HasKey(saveID) && Stored() >= ANNOUNCED; }

void Challenge::SetAnounced() {
    // Writes only from the lowest state, so a tried or won level keeps its progress.
    if (!Data::HasKey(saveID) || Stored() == NOT_ANNOUNCED) Data::SaveInt(saveID, ANNOUNCED);
}

bool Challenge::HasBeenTried() const { return Data::HasKey(saveID) && Stored() >= TRIED; }

void Challenge::SetTried() {
    // A won level holds 1 to 3 and is left alone; without the test a replay would put it back to
    // 0.
    if (!Data::HasKey(saveID) || Stored() < TRIED) Data::SaveInt(saveID, TRIED);
    if (newPin) newPin->SetEnabled(false);
}

void Challenge::Select() {
    if (*onSelect) (*onSelect)(this);
}

void Challenge::ToggleMirror(bool mirrorList) { SetLook(mirrorList ? mirrorComplete : complete); }

void Challenge::SetLook(bool completed) {
    completedLook = completed;
    const engine::Color& tint = DifficultyColor(difficulty);
    if (baseImage) baseImage->color = completed ? tint : whiteColor;
    if (numberText) numberText->color = completed ? whiteColor : tint;
}

int Challenge::GetCompleteAmount() {
    int n = 0;
    for (const auto& [name, c] : Enumerate()) n += c->complete ? 1 : 0;
    return n;
}

int Challenge::GetMirrorCompleteAmount() {
    int n = 0;
    for (const auto& [name, c] : Enumerate()) n += c->mirrorComplete ? 1 : 0;
    return n;
}

Challenge* Challenge::Find(int number) {
    try {
        return &Get("Challenge " + std::to_string(number));
    } catch (const std::out_of_range&) {
        return nullptr;
    }
}

namespace challenge_debug {
bool Unlock(int number) {
    Challenge* c = Challenge::Find(number);
    if (!c) return false;
    c->CompleteIn(true);
    c->CompleteIn(false);
    c->ToggleMirror(*Challenge::playingMirrored);
    return true;
}

void UnlockAllButFirst() {
    // "Challenge " is 10 characters long, so "Challenge 12" leaves "12" for stoi.
    for (const auto& [name, c] : Challenge::Enumerate())
        if (name != "Challenge 1") Unlock(std::stoi(name.substr(10)));
}
}  // namespace challenge_debug
