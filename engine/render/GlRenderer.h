#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/Runtime.h"
#include "engine/image/Image.h"
#include "engine/render/RenderQueue.h"

namespace engine {

class GraphicsSurface;

// Draws each frame with OpenGL ES 3.0 / GL 3.3 core:
//   1. collects the RenderQueue (every registered drawable);
//   2. clears the frame to the main camera's background colour and draws the
//      world layer through the camera, inside its viewport rectangle;
//   3. runs the camera's enabled image filters, one full-screen pass each;
//   4. draws the overlay layer in window pixels on top (before the filters
//      when the camera's filterOverlay is set);
//   5. shows the frame on the surface (an offscreen surface only keeps it).
// A frame that is the one before again, quad for quad (the menu at rest), is
// shown from a copy of it instead (see SetReuseStillFrames).
// Without filters everything is drawn straight into the surface's own
// framebuffer; with them the picture is built in offscreen targets, which
// exist only while a filter is on, and the last pass writes to the surface.
// Consecutive quads with the same texture and material are one draw call.
// Add it to the Runtime as a system; it renders in the frame's render step.
// Destroy it before the surface, while its GL context still exists.
class GlRenderer : public FrameSystem {
public:
    // The surface's context must be current. Throws std::runtime_error when
    // the GL entry points or the shaders are not available.
    explicit GlRenderer(GraphicsSurface& surface);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    void Render() override;
    // Draws a frame; `present` false keeps it off the surface (benchmarks).
    void RenderFrame(bool present);
    // The last finished frame, top row first, opaque. When that frame was
    // shown, the scene is drawn again as it stands now (a swapped window
    // keeps no copy), which is the same picture unless it has changed since.
    Image ReadFrame();
    // Waits until the GL has finished every command sent (for timing).
    void Finish() const;
    // A frame with the same quads as the one before is shown from a copy of
    // it rather than drawn again (on by default); off draws every frame.
    void SetReuseStillFrames(bool reuse);
    // A shader is built the first time something is drawn with it; this
    // builds the rest, so none has to be built in the middle of a run. Throws
    // naming a game shader's file that does not build.
    void BuildAllShaders();

    struct Stats {
        size_t worldQuads = 0;
        size_t overlayQuads = 0;
        size_t drawCalls = 0;
        size_t unblendedDrawCalls = 0;  // of those, opaque pictures written without blending
        size_t filterPasses = 0;
        size_t filterTargetBytes = 0;  // held by the offscreen targets of filtered frames
        size_t textureUploads = 0;  // since the renderer was made
        float shaderTime = 0;       // the _Time the last frame's shaders were given
        size_t picturesDrawn = 0;   // since the renderer was made (RenderQueue::DrawInto)
        size_t framesReused = 0;    // since the renderer was made: frames shown again from their copy
        std::vector<std::string> programsUsed;  // the shaders pictures were drawn with, in first use
        std::vector<std::string> programsBuilt;  // the shaders built into programs, in that order
    };
    const Stats& stats() const { return stats_; }
    RenderQueue& queue() { return queue_; }

    // The renderer most recently made and still alive, or null.
    static GlRenderer* Current();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    RenderQueue queue_;
    Stats stats_;
};

}  // namespace engine
