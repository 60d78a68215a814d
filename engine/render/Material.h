#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/render/Textures.h"

namespace engine {

enum class BlendMode { Alpha, Additive };

// A shader by name plus named parameters, handed to the shader as uniforms
// of the same name. Several renderers may share one material (hold it in a
// std::shared_ptr); a change then shows on all of them.
//
// Shaders of the renderer and the parameters they read:
//   "Sprite"    the plain textured, tinted picture (the default)
//   "Particle"  soft particles; "_MainTex" is their texture
//   "Text"      tinted glyphs from a single-channel (coverage) atlas
// and every NAME.glsl of the resources' shaders folder (the game's Dissolve
// and Fire), which reads the parameters it declares.
// A texture parameter "_MainTex" replaces the texture of what is drawn with
// the material. Reading a parameter that was never set gives 0 (or clear).
class Material {
public:
    enum class Kind { Float, Int, Color, Texture };
    struct Property {
        std::string name;
        Kind kind = Kind::Float;
        float f = 0;
        int i = 0;
        Color color = Color::Clear();
        TextureId texture = WHITE_TEXTURE;
        float pastF = 0;          // f as the step it last changed in began
        uint64_t changedStep = 0;
    };

    explicit Material(std::string shader = "Sprite", BlendMode blend = BlendMode::Alpha);
    Material(const Material& other);             // a copy is a new material with the same values
    Material& operator=(const Material& other);

    const std::string& shader() const { return shader_; }
    BlendMode blend() const { return blend_; }
    void SetBlend(BlendMode blend) { blend_ = blend; }
    // Distinct for every material object; the renderer batches by it.
    uint64_t id() const { return id_; }

    void SetFloat(std::string_view name, float value);
    void SetInt(std::string_view name, int value);
    void SetColor(std::string_view name, Color value);
    void SetTexture(std::string_view name, TextureId value);
    float GetFloat(std::string_view name) const;
    // For the picture only: a float changed during the latest step (a burn,
    // a flame dying down) is drawn between the value it had as the step
    // began and its new one, as far as the frame lies between the two steps.
    float DrawnFloat(std::string_view name) const;
    int GetInt(std::string_view name) const;
    Color GetColor(std::string_view name) const;
    TextureId GetTexture(std::string_view name) const;
    bool HasProperty(std::string_view name) const { return Find(name) != nullptr; }

    const std::vector<Property>& properties() const { return properties_; }

private:
    const Property* Find(std::string_view name) const;
    Property& Slot(std::string_view name, Kind kind);

    std::string shader_;
    BlendMode blend_;
    uint64_t id_;
    std::vector<Property> properties_;
};

}  // namespace engine
