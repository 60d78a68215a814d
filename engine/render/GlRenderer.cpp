#include "engine/render/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsSurface.h"
#include "engine/render/ImageFilter.h"
#include "engine/render/Material.h"
#include "engine/render/Screen.h"
#include "engine/render/gl/GlApi.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlRenderTarget.h"
#include "engine/render/gl/GlTextureCache.h"
#include "engine/render/gl/ShaderSources.h"

namespace engine {
using namespace gl;

namespace {
GlRenderer* g_current = nullptr;

struct Vertex {
    float x, y, u, v;
    uint8_t r, g, b, a;
    float region[4];  // the quad's uv rectangle, for effects that work in picture space
};

uint8_t ToByte(float v) { return uint8_t(Clamp01(v) * 255.0f + 0.5f); }

const char* SHADERS[] = {"Sprite", "Particle", "Text", "Pixelate", "Negative"};

constexpr GLuint WINDOW_FRAMEBUFFER = 0;

// The game's effect shaders: every NAME.glsl in the resources' shaders folder
// is the shader NAME, in name order.
std::vector<std::pair<std::string, std::string>> GameShaders() {
    std::vector<std::pair<std::string, std::string>> found;
    std::filesystem::path folder = std::filesystem::path(Resources::Root()) / "shaders";
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return found;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".glsl")
            found.emplace_back(entry.path().stem().string(), entry.path().string());
    std::sort(found.begin(), found.end());
    return found;
}

std::string ReadShader(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in.good() && !in.eof()) throw std::runtime_error("cannot read " + path);
    return text.str();
}
}  // namespace

struct GlRenderer::Impl {
    GraphicsSurface& surface;
    // A shader's texts, built into a program the first time something is
    // drawn with it (or when all are built, once the menu is up): software GL
    // spends a millisecond or more on each, and the menu's first frame needs two.
    struct Shader {
        std::string vertex, fragment;  // as compiled, after the effects' shared part
        std::string file;              // a game shader's, named when it does not build
        bool readsTime = false;        // it mentions _Time
        // The float without which it leaves the picture as it is, from its
        // file's "// plain while _X is 0": drawn then as a plain picture,
        // which software GL draws for less on every pixel, and still.
        std::string plainWhileZero;
        std::unique_ptr<GlProgram> program;
    };
    std::map<std::string, Shader, std::less<>> shaders;
    std::vector<std::string> programsBuilt;  // in the order they were built
    GlTextureCache textures;
    // Where a filtered picture is built, only while a filter is on: at the
    // frame's size, and at one pixel a cell for a pixelated one.
    GlRenderTarget targets[2], cells[2];
    int frameWidth = 0, frameHeight = 0;  // of the last frame, 0 before the first
    bool shown = false;                   // the last frame went to the window and left its back buffer
    bool pictureShown = false;            // a frame with something in it has been drawn
    size_t unblended = 0;                 // draw calls without blending, this frame
    std::vector<std::string> programsUsed;  // since the renderer was made
    float time = 0;                       // the shaders' _Time this frame: the moment it shows
    GLuint vao = 0, vbo = 0, ibo = 0;
    size_t vboBytes = 0, indexQuads = 0;
    std::vector<Vertex> vertices;
    std::vector<ImageFilter*> filters;
    std::vector<Quad> pictureQuads;  // one picture's, kept for its memory
    bool reuseStillFrames = true;
    std::vector<float> values;  // this frame's material values, kept for its memory
    std::vector<std::string> warned;

    explicit Impl(GraphicsSurface& s) : surface(s) {}

    ~Impl() {
        if (!Loaded()) return;
        shaders.clear();
        if (kept.texture) glDeleteTextures(1, &kept.texture);
        if (ibo) glDeleteBuffers(1, &ibo);
        if (vbo) glDeleteBuffers(1, &vbo);
        if (vao) glDeleteVertexArrays(1, &vao);
    }

    const GlProgram& Program(std::string_view shader) {
        auto it = shaders.find(shader);
        if (it == shaders.end()) {
            if (std::find(warned.begin(), warned.end(), shader) == warned.end()) {
                warned.emplace_back(shader);
                Log::Warning("no shader named \"" + std::string(shader) + "\"; drawing with \"Sprite\"");
            }
            it = shaders.find("Sprite");
        }
        return Built(it->first, it->second);
    }

    const GlProgram& Built(const std::string& name, Shader& shader) {
        if (shader.program) return *shader.program;
        auto program = std::make_unique<GlProgram>();
        try {
            program->Build(name, shader.vertex.c_str(), shader.fragment, surface.isGles());
        } catch (const std::exception& e) {
            if (shader.file.empty()) throw;
            throw std::runtime_error(shader.file + ": " + e.what());
        }
        shader.program = std::move(program);
        programsBuilt.push_back(name);
        return *shader.program;
    }

    void EnsureIndices(size_t quads) {
        if (quads <= indexQuads) return;
        size_t capacity = std::max<size_t>(quads, indexQuads * 2);
        capacity = std::max<size_t>(capacity, 1024);
        std::vector<uint32_t> indices(capacity * 6);
        for (size_t q = 0; q < capacity; ++q) {
            uint32_t base = uint32_t(q * 4);
            uint32_t* i = &indices[q * 6];
            i[0] = base; i[1] = base + 1; i[2] = base + 2;
            i[3] = base; i[4] = base + 2; i[5] = base + 3;
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(),
                     GL_STATIC_DRAW);
        indexQuads = capacity;
    }

    void Upload(const std::vector<Quad>& quads) {
        vertices.resize(quads.size() * 4);
        Vertex* v = vertices.data();
        for (const Quad& q : quads) {
            uint8_t r = ToByte(q.color.r), g = ToByte(q.color.g), b = ToByte(q.color.b), a = ToByte(q.color.a);
            const float u0 = q.uv.x, v0 = q.uv.y, u1 = q.uv.x + q.uv.w, v1 = q.uv.y + q.uv.h;
            *v++ = {q.corners[0].x, q.corners[0].y, u0, v0, r, g, b, a, {u0, v0, u1, v1}};
            *v++ = {q.corners[1].x, q.corners[1].y, u1, v0, r, g, b, a, {u0, v0, u1, v1}};
            *v++ = {q.corners[2].x, q.corners[2].y, u1, v1, r, g, b, a, {u0, v0, u1, v1}};
            *v++ = {q.corners[3].x, q.corners[3].y, u0, v1, r, g, b, a, {u0, v0, u1, v1}};
        }
        size_t bytes = vertices.size() * sizeof(Vertex);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        if (bytes > vboBytes) {
            vboBytes = std::max(bytes, vboBytes * 2);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vboBytes), nullptr, GL_STREAM_DRAW);
        }
        if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), vertices.data());
    }

    static void SetBlend(BlendMode mode) {
        // Colours are premultiplied from the textures on.
        if (mode == BlendMode::Additive) glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
        else glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }

    void BindTexture(int unit, TextureId id) {
        glActiveTexture(GLenum(GL_TEXTURE0 + unit));
        glBindTexture(GL_TEXTURE_2D, textures.Get(id));
    }

    // Where the frame's layers are drawn before the filters run: a target of
    // width x height pixels, each standing for a cell of `cell` frame pixels
    // (1 when the picture is drawn at the frame's own size).
    struct Canvas {
        int width, height;
        float cell;
        int frameHeight;  // of the frame the canvas stands for, in its pixels
        // Turns a layer's clip space, spread over a frame viewport (GL pixels
        // from the bottom-left), into the canvas's clip space.
        Mat4 Over(float x, float y, float w, float h) const {
            Mat4 m = Mat4::Identity();
            float cw = cell * float(width), ch = cell * float(height);
            m.at(0, 0) = w / cw;
            m.at(1, 1) = h / ch;
            m.at(0, 3) = (2 * x + w) / cw - 1;
            m.at(1, 3) = (2 * y + h) / ch - 1;
            return m;
        }
        // The canvas pixels whose centres lie inside a frame rectangle.
        void Scissor(float x, float y, float w, float h) const {
            auto first = [&](float at, int most) { return std::clamp(int(std::ceil(at / cell - 0.5f)), 0, most); };
            int x0 = first(x, width), x1 = first(x + w, width), y0 = first(y, height), y1 = first(y + h, height);
            glScissor(x0, y0, x1 - x0, y1 - y0);
        }
    };

    // The scissor of a batch: the quads' own clip rectangle (window pixels from
    // the top), within `bound` (GL pixels of the frame) when there is one.
    static void SetScissor(const Quad& q, const Canvas& canvas, const Rect* bound) {
        if (!q.clipped && !bound) {
            glDisable(GL_SCISSOR_TEST);
            return;
        }
        float x0 = -1e9f, y0 = -1e9f, x1 = 1e9f, y1 = 1e9f;
        if (bound) x0 = bound->x, y0 = bound->y, x1 = bound->x + bound->w, y1 = bound->y + bound->h;
        if (q.clipped) {
            float top = float(canvas.frameHeight - (q.clip.y + q.clip.h));
            x0 = std::max(x0, float(q.clip.x)), x1 = std::min(x1, float(q.clip.x + q.clip.w));
            y0 = std::max(y0, top), y1 = std::min(y1, top + float(q.clip.h));
        }
        glEnable(GL_SCISSOR_TEST);
        canvas.Scissor(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
    }

    static bool SameClip(const Quad& a, const Quad& b) {
        return a.clipped == b.clipped && (!a.clipped || a.clip == b.clip);
    }

    // A plain sprite of an opaque picture at full opacity covers what is
    // under it whatever the blend, so it is drawn without blending: software
    // GL then writes its pixels instead of reading them back to mix. Not in
    // the first picture, though: software GL builds code for each blend it
    // meets, and a second one would hold the first picture back for it.
    bool Covers(const Quad& q) {
        if (!pictureShown || q.material || ToByte(q.color.a) != 255) return false;
        textures.Get(q.texture);
        return textures.Opaque(q.texture);
    }

    // Draws a layer already sorted; returns the number of draw calls.
    // `within` limits it to a rectangle of the frame (GL pixels from the bottom-left).
    size_t DrawLayer(const std::vector<Quad>& quads, const Mat4& matrix, const Canvas& canvas,
                     const Rect* within = nullptr) {
        if (quads.empty()) return 0;
        EnsureIndices(quads.size());
        Upload(quads);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        size_t calls = 0;
        const GlProgram* bound = nullptr;
        bool blending = true;
        glEnable(GL_BLEND);
        for (size_t start = 0; start < quads.size();) {
            const Quad& first = quads[start];
            const bool covers = Covers(first);
            size_t end = start + 1;
            while (end < quads.size() && quads[end].texture == first.texture && quads[end].material == first.material &&
                   SameClip(quads[end], first) && Covers(quads[end]) == covers)
                ++end;
            if (covers) ++unblended;
            if (covers == blending) {
                blending = !covers;
                if (blending) glEnable(GL_BLEND);
                else glDisable(GL_BLEND);
            }
            SetScissor(first, canvas, within);
            const Material* material = first.material && !DrawnPlain(*first.material) ? first.material : nullptr;
            // A picture of coverage alone (a glyph atlas, a panel's shape) is white where covered.
            const std::string_view shader = material                       ? std::string_view(material->shader())
                                            : textures.Get(first.texture) && textures.Coverage(first.texture) ? "Text"
                                                                                                               : "Sprite";
            const GlProgram& program = Program(shader);
            if (std::find(programsUsed.begin(), programsUsed.end(), shader) == programsUsed.end())
                programsUsed.emplace_back(shader);
            if (&program != bound) {
                bound = &program;
                glUseProgram(program.id());
                glUniformMatrix4fv(program.Location("u_Matrix"), 1, GL_FALSE, matrix.m);
                glUniform1i(program.Location("_MainTex"), 0);
                glUniform1f(program.Location("_Time"), time);
            }
            SetBlend(material ? material->blend() : BlendMode::Alpha);
            TextureId texture = first.texture;
            if (material && material->HasProperty("_MainTex")) texture = material->GetTexture("_MainTex");
            program.ApplyMaterial(material, [&](int unit, TextureId id) { BindTexture(unit, id); });
            BindTexture(0, texture);
            glDrawElements(GL_TRIANGLES, GLsizei((end - start) * 6), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(start * 6 * sizeof(uint32_t)));
            ++calls;
            start = end;
        }
        glDisable(GL_SCISSOR_TEST);
        glEnable(GL_BLEND);
        return calls;
    }

    // One full-screen pass from the picture in `source` into `destination`,
    // a framebuffer of width x height.
    void Filter(ImageFilter& filter, const GlRenderTarget& source, GLuint destination, int width, int height,
                bool fromCells = false) {
        filter.Prepare(width, height);
        const Material& material = filter.material();
        const GlProgram& program = Program(material.shader());
        glBindFramebuffer(GL_FRAMEBUFFER, destination);
        glViewport(0, 0, width, height);
        glDisable(GL_BLEND);
        glUseProgram(program.id());
        glUniform1i(program.Location("_MainTex"), 0);
        glUniform1f(program.Location("_Time"), time);
        program.ApplyMaterial(&material, [&](int unit, TextureId id) { BindTexture(unit, id); });
        glUniform1i(program.Location("u_FromCells"), fromCells ? 1 : 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, source.texture());
        glBindVertexArray(vao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glEnable(GL_BLEND);
    }

    // Draws the world through the camera and, when the filters take it too,
    // the overlay onto the canvas bound now.
    void DrawLayers(const RenderQueue& queue, const Camera* camera, bool overlayFiltered, const Canvas& canvas,
                    int width, int height, Stats& stats) {
        Color background = camera ? camera->backgroundColor : Color::Black();
        glViewport(0, 0, canvas.width, canvas.height);
        glClearColor(background.r, background.g, background.b, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // The camera's pixel rectangle counts from the top; GL's from the bottom.
        const Mat4 overlayMatrix = Mat4::Orthographic(0, float(width), float(height), 0, -1, 1);
        if (camera) {
            Rect r = camera->drawnRect();
            float x = std::lround(r.x * width), w = std::lround(r.w * width), h = std::lround(r.h * height);
            float y = std::lround(height - (r.y + r.h) * height);
            if (canvas.cell == 1) {
                glViewport(int(x), int(y), int(w), int(h));
                stats.drawCalls += DrawLayer(queue.world(), camera->drawnViewProjectionMatrix(), canvas);
                glViewport(0, 0, width, height);
            } else {
                // The cells whose centres lie in the camera's viewport show the world.
                Rect viewport{x, y, w, h};
                stats.drawCalls += DrawLayer(queue.world(), canvas.Over(x, y, w, h) * camera->drawnViewProjectionMatrix(),
                                             canvas, &viewport);
            }
        }
        if (overlayFiltered)
            stats.drawCalls +=
                DrawLayer(queue.overlay(), canvas.Over(0, 0, float(width), float(height)) * overlayMatrix, canvas);
    }

    // A frame with every quad of the one before, through the same camera,
    // is shown again from a copy of itself (the menu at rest): one copy of
    // the frame instead of the sky, the panels and the texts drawn and
    // blended again. The copy is made on the second frame alike, so a
    // moving scene never pays for it, and let go once the frames differ.
    // Quads of a shader that moves with time (effects) keep every frame drawn.
    struct KeptFrame {
        std::vector<Quad> world, overlay;
        Mat4 view = Mat4::Identity();
        Rect viewport;
        Color background;
        uint64_t versions = 0;
        std::vector<float> values;  // of the quads' materials
        int width = 0, height = 0;
        bool valid = false;  // the texture holds the frame
        // The frame read back and uploaded as an ordinary picture, drawn as
        // the sky is (the same shader and state, nothing new to compile in a
        // steady frame); made when a frame is first kept and at each new size,
        // so never in a steady one.
        GLuint texture = 0;
        int textureWidth = 0, textureHeight = 0;
        std::unique_ptr<uint8_t[]> pixels;  // left unset, so untouched memory until a copy is made
        size_t pixelBytes = 0;
        std::vector<Quad> quad;
    } kept;

    // Room for a copy of the frame: made when a frame is first kept (never
    // at start, where every frame is new), and again at each new size.
    void SizeKept(int width, int height) {
        if (kept.textureWidth == width && kept.textureHeight == height) return;
        if (!kept.texture) glGenTextures(1, &kept.texture);
        glBindTexture(GL_TEXTURE_2D, kept.texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        kept.pixelBytes = size_t(width) * size_t(height) * 4;
        kept.pixels.reset(new uint8_t[kept.pixelBytes]);
        kept.quad.reserve(1);
        kept.textureWidth = width;
        kept.textureHeight = height;
        kept.valid = false;
    }

    // The copy over the whole window, unblended, as one quad.
    void DrawKept(int width, int height) {
        Quad q = Quad::FromPixels({0, 0, float(width), float(height)});
        q.uv = {0, 1, 1, -1};  // read back bottom row first
        kept.quad.assign(1, q);
        EnsureIndices(1);
        Upload(kept.quad);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        glBindFramebuffer(GL_FRAMEBUFFER, WINDOW_FRAMEBUFFER);
        glViewport(0, 0, width, height);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_BLEND);
        const GlProgram& program = Program("Sprite");
        glUseProgram(program.id());
        const Mat4 matrix = Mat4::Orthographic(0, float(width), float(height), 0, -1, 1);
        glUniformMatrix4fv(program.Location("u_Matrix"), 1, GL_FALSE, matrix.m);
        glUniform1i(program.Location("_MainTex"), 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, kept.texture);
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
        glEnable(GL_BLEND);
    }

    static bool SameQuad(const Quad& a, const Quad& b) {
        return std::equal(std::begin(a.corners), std::end(a.corners), std::begin(b.corners)) && a.uv == b.uv &&
               a.color == b.color && a.texture == b.texture && a.material == b.material &&
               a.sortingOrder == b.sortingOrder && a.z == b.z && a.clipped == b.clipped &&
               (!a.clipped || a.clip == b.clip);
    }
    static bool SameLayer(const std::vector<Quad>& a, const std::vector<Quad>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), SameQuad);
    }
    // Whether the material's shader leaves the picture as it is at the
    // values this frame draws, as its file says ("// plain while _X is 0").
    bool DrawnPlain(const Material& m) const {
        auto shader = shaders.find(m.shader());
        return shader != shaders.end() && !shader->second.plainWhileZero.empty() &&
               m.DrawnFloat(shader->second.plainWhileZero) <= 0;
    }
    // Whether a quad looks the same drawn again: its shader does not read
    // the time, or it is drawn plain.
    bool Still(const Quad& q) const {
        if (!q.material) return true;
        auto shader = shaders.find(q.material->shader());
        return shader == shaders.end() || !shader->second.readsTime || DrawnPlain(*q.material);
    }
    // A material's values as this frame draws them, after those of the quads before.
    static void AddValues(const Material& m, std::vector<float>& out) {
        for (const Material::Property& p : m.properties())
            out.insert(out.end(), {p.f, m.DrawnFloat(p.name), float(p.i), p.color.r, p.color.g, p.color.b, p.color.a,
                                   float(p.texture)});
    }

    // Shows the frame from its copy when it is the frame before again;
    // false when it has to be drawn.
    bool ShowKept(const RenderQueue& queue, int width, int height, Stats& stats) {
        Camera* camera = Camera::main();
        filters.clear();
        if (camera) camera->CollectFilters(filters);
        bool still = reuseStillFrames && camera && filters.empty() && queue.pictures().empty();
        uint64_t versions = 0;
        values.clear();
        for (const auto* layer : {&queue.world(), &queue.overlay()})
            for (const Quad& q : *layer) {
                if (!still) break;
                still = Still(q);
                versions += Textures::Version(q.texture);  // a picture drawn or changed since
                if (q.material) AddValues(*q.material, values);
            }
        const Mat4 view = camera ? camera->drawnViewProjectionMatrix() : Mat4::Identity();
        const bool alike = still && kept.width == width && kept.height == height && kept.versions == versions &&
                           kept.background == camera->backgroundColor && kept.viewport == camera->rect &&
                           std::equal(std::begin(view.m), std::end(view.m), std::begin(kept.view.m)) &&
                           values == kept.values && SameLayer(queue.world(), kept.world) &&
                           SameLayer(queue.overlay(), kept.overlay);
        if (!alike) {
            kept.valid = false;
            kept.width = still ? width : 0;  // a frame that cannot be kept is like no other
            if (still) {
                kept.height = height;
                kept.versions = versions;
                kept.background = camera->backgroundColor;
                kept.viewport = camera->rect;
                kept.view = view;
                kept.values.assign(values.begin(), values.end());
                kept.world.assign(queue.world().begin(), queue.world().end());
                kept.overlay.assign(queue.overlay().begin(), queue.overlay().end());
            }
            return false;
        }
        if (!kept.valid) {
            SizeKept(width, height);
            // Drawn as usual, then read back into the copy.
            Draw(queue, WINDOW_FRAMEBUFFER, width, height, stats);
            glBindFramebuffer(GL_FRAMEBUFFER, WINDOW_FRAMEBUFFER);
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, kept.pixels.get());
            // Opaque, as the window shows it.
            for (size_t a = 3; a < kept.pixelBytes; a += 4) kept.pixels[a] = 255;
            glBindTexture(GL_TEXTURE_2D, kept.texture);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, kept.pixels.get());
            kept.valid = true;
            return true;
        }
        DrawKept(width, height);
        ++stats.framesReused;
        return true;
    }

    // The pictures the frame asks to be drawn (RenderQueue::DrawInto), each
    // cleared and drawn with its quads in their own order.
    void DrawPictures(const RenderQueue& queue, Stats& stats) {
        for (const RenderQueue::PictureDrawing& p : queue.pictures()) {
            GlRenderTarget* target = textures.Rendered(p.picture);
            if (!target || target->width() <= 0 || target->height() <= 0) continue;
            target->Bind();
            glClearColor(0, 0, 0, 0);
            glClear(GL_COLOR_BUFFER_BIT);
            // The same way up as the window, so every edge falls on the pixels
            // it would there; the picture's top is the target's last row.
            const float w = float(target->width()), h = float(target->height());
            const Mat4 matrix = Mat4::Orthographic(0, w, h, 0, -1, 1);
            pictureQuads.assign(queue.pictureQuads().begin() + std::ptrdiff_t(p.first),
                                queue.pictureQuads().begin() + std::ptrdiff_t(p.first + p.count));
            stats.drawCalls += DrawLayer(pictureQuads, matrix, Canvas{target->width(), target->height(), 1, target->height()});
            ++stats.picturesDrawn;
        }
    }

    // Draws the collected queue through the camera into `destination`, a
    // framebuffer of width x height, and runs the camera's filters:
    //   - no filters: one pass straight into `destination`;
    //   - filters: the picture is built in offscreen targets and the last
    //     filter writes into `destination`;
    //   - a filter that shows the picture as cells (pixelate), with only
    //     colour-only filters before it, has the layers drawn at one pixel a
    //     cell, since it would sample no more; the colour-only filters around
    //     it run on the cells before they are spread over the frame.
    void Draw(const RenderQueue& queue, GLuint destination, int width, int height, Stats& stats) {
        DrawPictures(queue, stats);
        Camera* camera = Camera::main();
        filters.clear();
        if (camera) camera->CollectFilters(filters);
        const bool overlayFiltered = camera && camera->filterOverlay && !filters.empty();
        const Mat4 overlayMatrix = Mat4::Orthographic(0, float(width), float(height), 0, -1, 1);

        // Colour-only filters give the same picture before or after the cells
        // are taken, so a cell filter behind only such filters goes first.
        auto firstShaping = std::find_if(filters.begin(), filters.end(), [](auto* f) { return !f->pointwise(); });
        if (firstShaping != filters.end() && (*firstShaping)->CellSize(width, height) > 1)
            std::rotate(filters.begin(), firstShaping, firstShaping + 1);
        float cell = filters.empty() ? 0 : filters[0]->CellSize(width, height);
        Canvas canvas{width, height, 1, height};
        size_t onCells = 0;  // filters that run on the cells
        if (cell > 1) {
            canvas = {int(std::ceil(float(width) / cell)), int(std::ceil(float(height) / cell)), cell, height};
            onCells = 1;
            while (onCells < filters.size() && filters[onCells]->pointwise()) ++onCells;
        }
        // Targets are made for what this frame needs; the rest are freed, so
        // their memory is only held while a filter is on.
        const size_t fullPasses = filters.size() - onCells;
        // cells[]: the picture at one pixel a cell; targets[]: at the frame's size.
        size_t cellTargets = onCells == 0 ? 0 : std::min<size_t>(2, onCells);
        size_t fullTargets = onCells > 0 ? std::min<size_t>(2, fullPasses) : std::min<size_t>(2, filters.size());
        for (size_t i = 0; i < 2; ++i) {
            if (i < cellTargets) cells[i].Resize(canvas.width, canvas.height);
            else cells[i].Release();
            if (i < fullTargets) targets[i].Resize(width, height);
            else targets[i].Release();
        }

        if (filters.empty()) {
            glBindFramebuffer(GL_FRAMEBUFFER, destination);
            DrawLayers(queue, camera, false, canvas, width, height, stats);
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, onCells ? cells[0].framebuffer() : targets[0].framebuffer());
            DrawLayers(queue, camera, overlayFiltered, canvas, width, height, stats);
            int at = 0;  // the target of the picture so far, in cells[] or targets[]
            // The colour-only filters on the cells, then the cells spread over the frame.
            for (size_t i = 1; i < onCells; ++i, at = 1 - at) {
                Filter(*filters[i], cells[at], cells[1 - at].framebuffer(), canvas.width, canvas.height);
                ++stats.filterPasses;
            }
            if (onCells) {
                GLuint to = fullPasses == 0 ? destination : targets[0].framebuffer();
                Filter(*filters[0], cells[at], to, width, height, true);
                ++stats.filterPasses;
                at = 0;
            }
            for (size_t i = onCells; i < filters.size(); ++i) {
                bool last = i + 1 == filters.size();
                Filter(*filters[i], targets[at], last ? destination : targets[1 - at].framebuffer(), width, height);
                ++stats.filterPasses;
                at = 1 - at;
            }
        }
        if (!overlayFiltered) {
            glViewport(0, 0, width, height);
            stats.drawCalls += DrawLayer(queue.overlay(), overlayMatrix, Canvas{width, height, 1, height});
        }
    }
};

GlRenderer::GlRenderer(GraphicsSurface& surface) : impl_(std::make_unique<Impl>(surface)) {
    const char* missing = nullptr;
    if (!gl::Load([&](const char* name) { return surface.GetProcAddress(name); }, &missing))
        throw std::runtime_error(std::string("OpenGL entry point missing: ") + (missing ? missing : "?"));
    auto add = [&](const std::string& name, const ShaderSource& source, std::string file) -> Impl::Shader& {
        Impl::Shader& shader = impl_->shaders[name];
        shader.vertex = source.vertex;
        shader.fragment = std::string(source.fragmentPrelude) + source.fragment;
        shader.file = std::move(file);
        shader.readsTime = shader.fragment.find("_Time") != std::string::npos;
        shader.program.reset();
        return shader;
    };
    for (const char* name : SHADERS) add(name, *FindShaderSource(name), "");
    for (const auto& [name, path] : GameShaders()) {
        std::string fragment = ReadShader(path);
        Impl::Shader& shader = add(name, EffectShaderSource(name.c_str(), fragment.c_str()), path);
        const std::string plain = "// plain while ";
        if (size_t at = fragment.find(plain); at != std::string::npos) {
            std::istringstream line(fragment.substr(at + plain.size(), fragment.find('\n', at) - at - plain.size()));
            std::string parameter, is, zero;
            if (line >> parameter >> is >> zero && is == "is" && zero == "0") shader.plainWhileZero = parameter;
        }
    }
    glGenVertexArrays(1, &impl_->vao);
    glGenBuffers(1, &impl_->vbo);
    glGenBuffers(1, &impl_->ibo);
    glBindVertexArray(impl_->vao);
    glBindBuffer(GL_ARRAY_BUFFER, impl_->vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(8));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<const void*>(16));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(20));
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    g_current = this;
    Log::Info(std::string("renderer: ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
}

GlRenderer::~GlRenderer() {
    if (g_current == this) g_current = nullptr;
}

GlRenderer* GlRenderer::Current() { return g_current; }

void GlRenderer::Render() { RenderFrame(true); }

void GlRenderer::RenderFrame(bool present) {
    Impl& d = *impl_;
    const int width = d.surface.drawableWidth(), height = d.surface.drawableHeight();
    if (width <= 0 || height <= 0) return;
    if (Screen::width() != width || Screen::height() != height) Screen::SetSize(width, height);
    stats_.drawCalls = 0;
    stats_.filterPasses = 0;

    d.time = stats_.shaderTime = Runtime::Exists() ? Time::drawnTime() : 0.0f;
    queue_.Collect();
    stats_.worldQuads = queue_.world().size();
    stats_.overlayQuads = queue_.overlay().size();
    d.unblended = 0;
    if (!d.ShowKept(queue_, width, height, stats_)) d.Draw(queue_, WINDOW_FRAMEBUFFER, width, height, stats_);
    stats_.unblendedDrawCalls = d.unblended;
    if (stats_.programsUsed.size() != d.programsUsed.size()) stats_.programsUsed = d.programsUsed;
    if (stats_.programsBuilt.size() != d.programsBuilt.size()) stats_.programsBuilt = d.programsBuilt;
    d.pictureShown = d.pictureShown || stats_.worldQuads + stats_.overlayQuads > 0;
    d.frameWidth = width;
    d.frameHeight = height;
    stats_.textureUploads = d.textures.uploads();
    stats_.filterTargetBytes = 0;
    for (const auto* set : {d.targets, d.cells})
        for (int i = 0; i < 2; ++i) stats_.filterTargetBytes += size_t(set[i].width()) * size_t(set[i].height()) * 4;

    d.shown = present && d.surface.visible();
    if (d.shown) d.surface.Present();
    // Pictures drawn ahead by a worker go up a few at a time, after the frame is out.
    constexpr size_t UPLOADS_AHEAD = 4;
    d.textures.UploadDrawn(UPLOADS_AHEAD);
}

void GlRenderer::Finish() const { glFinish(); }

void GlRenderer::SetReuseStillFrames(bool reuse) { impl_->reuseStillFrames = reuse; }

void GlRenderer::BuildAllShaders() {
    for (auto& [name, shader] : impl_->shaders) impl_->Built(name, shader);
    stats_.programsBuilt = impl_->programsBuilt;
}

Image GlRenderer::ReadFrame() {
    Impl& d = *impl_;
    if (d.frameWidth <= 0) return {};
    const int width = d.frameWidth, height = d.frameHeight;
    // A frame shown on the window is gone from its back buffer once swapped,
    // so the scene is drawn again, as it stands, into a target of our own.
    GlRenderTarget capture;
    if (d.shown) {
        capture.Resize(width, height);
        Stats ignored;
        queue_.Collect();
        d.Draw(queue_, capture.framebuffer(), width, height, ignored);
    }
    Image image(width, height);
    std::vector<uint8_t> rows(image.rgba.size());
    glBindFramebuffer(GL_FRAMEBUFFER, d.shown ? capture.framebuffer() : WINDOW_FRAMEBUFFER);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    glBindFramebuffer(GL_FRAMEBUFFER, WINDOW_FRAMEBUFFER);
    const size_t stride = size_t(image.width) * 4;
    for (int y = 0; y < image.height; ++y) {
        const uint8_t* source = &rows[size_t(image.height - 1 - y) * stride];
        uint8_t* destination = image.Pixel(0, y);
        std::copy(source, source + stride, destination);
        for (size_t x = 3; x < stride; x += 4) destination[x] = 255;
    }
    return image;
}

}  // namespace engine
