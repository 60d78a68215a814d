/* The yardsticks scripts/bench measures the game against: an SDL2 window
 * with a GL ES 3 context that clears one frame and exits, or, with
 * "--sprite", draws one textured, alpha-blended sprite first (one shader
 * compiled, one texture uploaded). Nothing else: no files, no sound. */
#define GL_GLEXT_PROTOTYPES 1
#include <SDL2/SDL.h>
#include <GLES3/gl3.h>
#include <stdio.h>
#include <string.h>

/* Halving the position makes the quad cover the middle half of the window in each direction. A
   corner at -1 lands at -0.5 and gets texture coordinate 0; a corner at 1 lands at 0.5 and gets 1. */
static const char* VERTEX =
    "#version 300 es\n"
    "layout(location = 0) in vec2 a_Position;\n"
    "out vec2 v_Uv;\n"
    "void main() { v_Uv = a_Position * 0.5 + 0.5; gl_Position = vec4(a_Position * 0.5, 0.0, 1.0); }\n";
/* The precision line is required: GLSL ES gives fragment shaders no default for float. */
static const char* FRAGMENT =
    "#version 300 es\n"
    "precision mediump float;\n"
    "uniform sampler2D u_Texture;\n"
    "in vec2 v_Uv;\n"
    "out vec4 o_Color;\n"
    "void main() { o_Color = texture(u_Texture, v_Uv); }\n";

/* An error is printed, not returned; the caller gets the shader handle either way. */
static GLuint Compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, NULL);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[512];
        glGetShaderInfoLog(shader, sizeof log, NULL, log);
        fprintf(stderr, "reference-window: shader: %s\n", log);
    }
    return shader;
}

/* Needs a current context. Its GL objects are not deleted here and last until the context goes. */
static void DrawSprite(void) {
    GLuint program = glCreateProgram();
    glAttachShader(program, Compile(GL_VERTEX_SHADER, VERTEX));
    glAttachShader(program, Compile(GL_FRAGMENT_SHADER, FRAGMENT));
    glLinkProgram(program);
    glUseProgram(program);

    enum { SIZE = 256 };
    /* Static because 256 * 256 * 4 bytes, 256 KiB, is a lot for the stack. */
    static unsigned char pixels[SIZE * SIZE * 4];
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) {
            unsigned char* p = &pixels[(y * SIZE + x) * 4];
            int dx = x - SIZE / 2, dy = y - SIZE / 2;
            /* The radius is 128. The centre gives 0 < 16384, so alpha 255 and colour 255, 127, 0;
               the corner gives 32768, so all four bytes are 0. */
            unsigned char a = dx * dx + dy * dy < (SIZE / 2) * (SIZE / 2) ? 255 : 0;
            p[0] = a; p[1] = (unsigned char)(a / 2); p[2] = 0; p[3] = a;  /* premultiplied orange disc */
        }
    GLuint texture;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, SIZE, SIZE, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    /* Only level 0 is uploaded, and the default minifying filter expects mipmaps; without this
       line the texture would be incomplete. */
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

    /* Two triangles of three x, y pairs each, the six vertices drawn below. */
    static const float quad[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    GLuint vao, vbo;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, 0);
    glEnable(GL_BLEND);
    /* The colours are already multiplied by alpha, so the source factor is one; GL_SRC_ALPHA would
       darken the filtered edge a second time. */
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDrawArrays(GL_TRIANGLES, 0, 6);
}

int main(int argc, char** argv) {
    int sprite = argc > 1 && strcmp(argv[1], "--sprite") == 0;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        fprintf(stderr, "reference-window: %s\n", SDL_GetError());
        return 1;
    }
    /* SDL reads these attributes when it creates the window and context, so they must be set
       before both. */
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("reference", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : NULL;
    /* A failed window also leaves the context NULL, so one check covers both. */
    if (!context) {
        fprintf(stderr, "reference-window: %s\n", SDL_GetError());
        return 1;
    }
    glClearColor(0.55f, 0.78f, 0.95f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    if (sprite) DrawSprite();
    SDL_GL_SwapWindow(window);
    /* Waits until the GL commands are complete, so the frame's work falls within the run. */
    glFinish();
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
