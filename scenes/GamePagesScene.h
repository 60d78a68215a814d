#pragma once

namespace engine { class GameObject; }

// The pages over a run: the game page with its pause button and chain
// announcements, the first-run hint and the pause page.
void BuildGamePages(engine::GameObject& canvas);
