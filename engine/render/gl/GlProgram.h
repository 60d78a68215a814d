#pragma once
#include <string>
#include <vector>

#include "engine/render/gl/GlApi.h"

namespace engine {
class Material;
}

namespace engine::gl {

// A linked shader program and its uniforms. Uniforms whose names start with
// "_" (except "_MainTex" and "_Time", which the renderer sets) are material
// parameters: ApplyMaterial sets every one of them, so a parameter one
// material does not have never leaks in from the material drawn before.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Throws std::runtime_error with the compiler's log on failure.
    void Build(const std::string& name, const char* vertex, const std::string& fragment, bool gles);
    GLuint id() const { return id_; }
    GLint Location(const char* uniform) const;

    // Sets the material's parameters (missing ones as 0). Texture parameters
    // other than "_MainTex" are bound from texture unit 1 up through `bind`.
    template <class BindTexture>
    void ApplyMaterial(const Material* material, BindTexture&& bind) const;

    struct Uniform {
        std::string name;
        GLint location;
        GLenum type;
    };
    const std::vector<Uniform>& materialUniforms() const { return materialUniforms_; }

private:
    GLuint id_ = 0;
    std::vector<Uniform> all_;
    std::vector<Uniform> materialUniforms_;
};

}  // namespace engine::gl

#include "engine/render/Material.h"

namespace engine::gl {

template <class BindTexture>
void GlProgram::ApplyMaterial(const Material* material, BindTexture&& bind) const {
    int unit = 1;
    for (const Uniform& u : materialUniforms_) {
        switch (u.type) {
            case GL_FLOAT: glUniform1f(u.location, material ? material->DrawnFloat(u.name) : 0.0f); break;
            case GL_INT: glUniform1i(u.location, material ? material->GetInt(u.name) : 0); break;
            case GL_FLOAT_VEC4: {
                Color c = material ? material->GetColor(u.name) : Color::Clear();
                glUniform4f(u.location, c.r, c.g, c.b, c.a);
                break;
            }
            case GL_SAMPLER_2D:
                bind(unit, material ? material->GetTexture(u.name) : WHITE_TEXTURE);
                glUniform1i(u.location, unit++);
                break;
            default: break;
        }
    }
}

}  // namespace engine::gl
