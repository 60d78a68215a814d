#pragma once
#include "core/Data.h"
#include "engine/Component.h"

namespace engine { class UiText; }

// A line on the menu that tells the player when progress is not kept as it
// should be: the save was damaged and set aside, another copy of the game
// holds it, or it cannot be written until the game restarts. Empty otherwise.
class SaveNotice : public engine::Component {
public:
    engine::UiText* text = nullptr;  // set by the scene

    void OnStart() override;
    void OnUpdate() override;  // a write-out can start failing at any moment

    // The text key of each notice, or empty for none.
    static const char* TextKey(Data::Notice notice);

private:
    void Show(Data::Notice notice);
    Data::Notice shown_ = Data::Notice::None;
};
