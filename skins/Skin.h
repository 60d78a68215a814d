#pragma once
#include <map>
#include <string>
#include <vector>

#include "core/Multiton.h"
#include "engine/Math.h"
#include "engine/render/Sprite.h"

struct SkinEntry;
namespace engine {
class UiButton;
class UiImage;
}

// One look for the ball, its wings, the hoops or the fever flame, and its
// entry in the skins page's lists. The entry draws the skin's state; a click
// selects an owned skin or explains how to earn a locked one, and holding an
// owned one for half a second shows its unlocked page again.
class Skin : public Multiton<Skin> {
public:
    // Stored as these integers; the order matters: Unlocked and above is owned.
    enum class State { Hidden = 0, Locked = 1, Unlocked = 2, New = 3, Selected = 4 };
    enum class SkinType { Ball = 0, Wing = 1, Hoop = 2, Fever = 3 };
    enum class FireMode { BlackHighlight = 0, ColorsHighlight = 1, BlackAndWhiteHighlight = 2, BlueHighlight = 3 };

    static constexpr float LONG_PRESS = 0.5f;  // seconds

    Skin() = default;
    // A skin as its catalogue entry describes it, wearing these pictures.
    Skin(const SkinEntry& entry, std::vector<engine::Sprite> pictures);

    // Set by the scene from the catalogue.
    std::string skinName;
    std::vector<engine::Sprite> pictures;  // ball/fever: 1; wing: left, right; hoop: back, front, net
    std::string description;
    std::string unlockHint;
    State defaultState = State::Locked;
    engine::Color color = engine::Color::Clear();
    bool isFever = false;
    SkinType skinType = SkinType::Ball;
    FireMode fireShaderMode = FireMode::BlackHighlight;
    std::vector<engine::UiImage*> otherElements;  // further images tinted by state

    std::string Name() const override { return skinName; }
    void OnCreate() override;
    void OnUpdate() override;
    void OnPointerDown(const engine::PointerEvent&) override;
    void OnPointerUp(const engine::PointerEvent&) override;

    static Skin* GetSelected(SkinType type);
    static int GetUnlockedSkinAmount();
    static int GetUnlockedMysterySkinAmount();
    static std::string StateKey(const std::string& name) { return name + " state"; }
    // This skin's own, made once: an unlock in the middle of a run allocates nothing.
    const std::string& StoredStateKey();

    State GetState() const { return currentState; }
    // Unlocked, New or Selected.
    bool IsOwned() const { return currentState >= State::Unlocked && currentState <= State::Selected; }
    bool IsMystery() const { return defaultState == State::Hidden; }
    SkinType GetSkinType() const { return skinType; }
    const std::vector<engine::Sprite>& GetElements() const { return pictures; }
    FireMode GetFireMode() const { return fireShaderMode; }
    State GetDefaultState() const { return defaultState; }
    engine::Color GetColor() const { return color; }
    // The unlock hint while the skin is not owned (when there is one), else the description.
    const std::string& GetDescription() const;

    void SetState(State state);
    void OnStateChanged(State newState);
    void Select();
    void OnSelected();
    // Owned skins stay as they are; otherwise silent (alreadyHad) or announced.
    void Unlock(bool alreadyHad);
    void Seen();

    // The entry's widgets, taken from the object and its children on creation.
    engine::UiButton* button = nullptr;
    engine::UiImage* background = nullptr;
    std::vector<engine::UiImage*> skinElements;
    engine::UiImage* check = nullptr;
    engine::UiImage* newIcon = nullptr;
    engine::UiImage* questionMark = nullptr;

    ~Skin() override;

private:
    void ShowLook();
    void TakeEntryWidgets();

    State currentState = State::Locked;
    float pressTime = -1;
    std::string stateKey;  // see StoredStateKey

    static std::map<SkinType, Skin*>& selected();
};

const char* SkinTypeName(Skin::SkinType type);
