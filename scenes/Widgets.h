#pragma once
#include <string>

#include "engine/Math.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

namespace engine { class GameObject; }

// The pieces every page builder makes its widgets from, and the layout
// values the pages share. Positions are canvas units from the anchor, y up;
// the canvas is CANVAS_WIDTH wide at its reference size.
namespace widgets {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

// Where a widget hangs on its parent.
inline constexpr Vec2 CENTRE{0.5f, 0.5f};
inline constexpr Vec2 TOP_CENTRE{0.5f, 1};
inline constexpr Vec2 TOP_LEFT{0, 1};
inline constexpr Vec2 TOP_RIGHT{1, 1};

inline constexpr Color WHITE{1, 1, 1, 1};
// Dark text over the open sky and its clouds, and the soft shadow under white text.
inline constexpr Color INK{0.09f, 0.18f, 0.33f, 1};
inline constexpr Color TEXT_SHADOW{0.05f, 0.12f, 0.25f, 0.35f};
// The edge round a big white text (the score, the title) that keeps it on white clouds.
inline constexpr Color TEXT_EDGE{0.06f, 0.2f, 0.42f, 0.9f};
// An edge of this share of the font size all round.
inline constexpr float TEXT_EDGE_SHARE = 0.035f;

// Gives a text an edge all round, of TEXT_EDGE_SHARE of its size.
inline engine::UiText& Edged(engine::UiText& text, Color edge = TEXT_EDGE) {
    text.outlineColor = edge;
    text.outlineWidth = text.fontSize * TEXT_EDGE_SHARE;
    return text;
}

// A widget at `position` from its parent's centre.
GameObject* Widget(const std::string& name, GameObject* parent, Vec2 position, Vec2 size);
// A widget at `position` from the anchor point `anchor` of its parent.
GameObject* Widget(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 position, Vec2 size);
// A page's full-screen interface group.
GameObject* FullScreen(const std::string& name, GameObject* parent);

// A text as it is given (a number, a name): centred, never catching presses.
engine::UiText& Text(GameObject* o, const std::string& text, float fontSize, Color color,
                     engine::FontStyle style = engine::FontStyle::Bold);
// A fixed text of the interface, in the player's language (in capitals when `caps`).
engine::UiText& Label(GameObject* o, const std::string& text, float fontSize, Color color, bool caps);
// A picture by name, tinted; an empty name is a plain block of colour.
engine::UiImage& Picture(GameObject* o, const std::string& picture, Color color = WHITE,
                         bool catchesPresses = false);
// A white rounded rectangle of exactly this many canvas units, drawn once,
// for buttons to tint. Drawn at its own size so the corners stay round.
engine::Sprite RoundedPanel(int width, int height, float radius);
// A picture that keeps its shape inside its widget.
engine::UiImage& Icon(GameObject* o, const std::string& picture, Color color = WHITE);

}  // namespace widgets
