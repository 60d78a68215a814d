#pragma once

namespace engine {

// What the renderer needs from the platform: a current OpenGL context
// (GL ES 3.0 or desktop GL 3.3 core), its entry points, the drawable size in
// pixels and a way to show the finished frame.
class GraphicsSurface {
public:
    virtual ~GraphicsSurface() = default;
    virtual void* GetProcAddress(const char* name) = 0;
    virtual bool isGles() const = 0;
    virtual int drawableWidth() const = 0;
    virtual int drawableHeight() const = 0;
    virtual void Present() = 0;
    // False for an offscreen surface: nobody sees it, so frames are only
    // kept for screenshots and never copied out to it.
    virtual bool visible() const { return true; }
};

}  // namespace engine
