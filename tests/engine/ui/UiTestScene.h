#pragma once
// Small builders shared by the widget tests.
#include <string>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"

namespace uitest {

inline engine::Canvas& MakeCanvas(const std::string& name, int sortingOrder = 0) {
    engine::GameObject* o = engine::GameObject::Create(name);
    auto& canvas = o->AddComponent<engine::Canvas>();
    canvas.sortingOrder = sortingOrder;
    o->AddComponent<engine::UiRect>();
    return canvas;
}

// A widget pinned to the centre of its parent: centre offset `position`, size `size`.
inline engine::GameObject* MakeWidget(engine::GameObject* parent, const std::string& name, engine::Vec2 position,
                                      engine::Vec2 size) {
    engine::GameObject* o = engine::GameObject::Create(name, parent);
    auto& rect = o->AddComponent<engine::UiRect>();
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return o;
}

// A widget with a plain image, which hit testing can find.
inline engine::GameObject* MakePanel(engine::GameObject* parent, const std::string& name, engine::Vec2 position,
                                     engine::Vec2 size) {
    engine::GameObject* o = MakeWidget(parent, name, position, size);
    o->AddComponent<engine::UiImage>();
    return o;
}

// A panel filling its parent.
inline engine::GameObject* MakeFullPanel(engine::GameObject* parent, const std::string& name) {
    engine::GameObject* o = MakePanel(parent, name, {0, 0}, {0, 0});
    o->GetComponent<engine::UiRect>()->Stretch();
    return o;
}

}  // namespace uitest
