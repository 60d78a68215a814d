#pragma once

namespace engine { class GameObject; }

// The development builds' debug page, over every other page, and the small
// button on the main menu that opens it (shown only in a development build).
void BuildDebugPage(engine::GameObject& canvas);
