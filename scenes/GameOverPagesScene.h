#pragma once

namespace engine { class GameObject; }

// The pages that close a run, on the game scene's interface canvas: the
// running score with its failure cross, the second-chance offer and the
// new-best celebration; and the rewarded video card on a canvas of its own
// above everything.
void BuildGameOverPages(engine::GameObject& canvas);
