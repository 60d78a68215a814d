/*
 * Defines the GL entry points as pointers, null until Load fills them one by one from the given
 * loader.
 */
#include "engine/render/gl/GlApi.h"

namespace engine::gl {

#define SKYLOOP_GL_DEFINE(type, name) type name = nullptr;
SKYLOOP_GL_FUNCTIONS(SKYLOOP_GL_DEFINE)
#undef SKYLOOP_GL_DEFINE

namespace {
bool g_loaded = false;
}

bool Load(ProcLoader loader, const char** missing) {
    // Cleared first, so a load that stops halfway leaves Loaded false even though the earlier
    // pointers are already set.
    g_loaded = false;
#define SKYLOOP_GL_LOAD(type, name)                              \
    name = reinterpret_cast<type>(loader(#name));                \
    if (!name) {                                                 \
        if (missing) *missing = #name;                           \
        return false;                                            \
    }
    SKYLOOP_GL_FUNCTIONS(SKYLOOP_GL_LOAD)
#undef SKYLOOP_GL_LOAD
    g_loaded = true;
    return true;
}

bool Loaded() { return g_loaded; }

}  // namespace engine::gl
