#pragma once

namespace engine { class GameObject; }

// The menu: its root page, which slides in after every run, and the main
// menu page with the play button and the best and last scores. Returns the
// root page's object: the other menu pages go under it, so they slide with it.
engine::GameObject& BuildMenuPages(engine::GameObject& canvas);
