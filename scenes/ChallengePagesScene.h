#pragma once

namespace engine { class GameObject; }

// The challenges button of the main menu (under `mainMenuPage`), and the
// challenge list with the description page, under the menu's root page.
void BuildChallengesMenuButton(engine::GameObject& mainMenuPage);
void BuildChallengePages(engine::GameObject& menu);
