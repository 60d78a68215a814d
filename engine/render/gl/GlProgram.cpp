/*
 * Turns GLSL text into a linked program and remembers its active uniforms. Build puts the version
 * header before both stages, compiles and links them, then sorts the uniforms into all_ and
 * materialUniforms_. Location answers from that list without asking GL again.
 */
#include "engine/render/gl/GlProgram.h"

#include <stdexcept>

namespace engine::gl {
namespace {
// The caller owns the returned shader; on failure it is deleted here before the throw.
GLuint Compile(GLenum kind, const std::string& source, const std::string& name) {
    GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        throw std::runtime_error("shader \"" + name + "\" (" + (kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                                 ") does not compile: " + log);
    }
    return shader;
}
}  // namespace

GlProgram::~GlProgram() {
    if (id_ && Loaded()) glDeleteProgram(id_);
}

void GlProgram::Build(const std::string& name, const char* vertex, const std::string& fragment, bool gles) {
    const std::string header = gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                                    : "#version 330 core\n";
    GLuint vs = Compile(GL_VERTEX_SHADER, header + vertex, name);
    GLuint fs = 0;
    // The vertex shader would leak if the fragment shader failed to compile.
    try {
        fs = Compile(GL_FRAGMENT_SHADER, header + fragment, name);
    } catch (...) {
        glDeleteShader(vs);
        throw;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // Still attached, so GL only marks them and frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(id_, sizeof log, nullptr, log);
        glDeleteProgram(id_);
        // Zeroed so that the destructor does not delete the program a second time.
        id_ = 0;
        throw std::runtime_error("shader \"" + name + "\" does not link: " + log);
    }
    GLint count = 0;
    glGetProgramiv(id_, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        char buffer[128] = {};
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(id_, GLuint(i), sizeof buffer, &length, &size, &type, buffer);
        Uniform u{std::string(buffer, size_t(length)), glGetUniformLocation(id_, buffer), type};
        all_.push_back(u);
        // "_CellSize" becomes a material parameter, "u_Matrix" does not.
        if (u.name.size() > 1 && u.name[0] == '_' && u.name != "_MainTex" && u.name != "_Time")
            materialUniforms_.push_back(u);
    }
}

GLint GlProgram::Location(const char* uniform) const {
    for (const Uniform& u : all_)
        if (u.name == uniform) return u.location;
    // GL ignores a glUniform call at location -1, so a uniform the compiler dropped needs no
    // special case.
    return -1;
}

}  // namespace engine::gl
