/*
 * Keeps a material's parameters in a list searched by name from the front. Setters go through
 * Slot, which finds or appends an entry; getters go through Find and fall back to a default when
 * it returns null. Floats also keep the value they had before the current step, so DrawnFloat can
 * blend the two with the Runtime's clock.
 */
#include "engine/render/Material.h"

#include "engine/Runtime.h"

namespace engine {
namespace {
uint64_t NextId() {
    static uint64_t next = 1;
    return next++;
}
}  // namespace

Material::Material(std::string shader, BlendMode blend) : shader_(std::move(shader)), blend_(blend), id_(NextId()) {}

Material::Material(const Material& other)
    : shader_(other.shader_),
      blend_(other.blend_),
      id_(NextId()),
      properties_(other.properties_) {}

// Keeps this object's own id: two materials with equal values still count as different ones.
Material& Material::operator=(const Material& other) {
    shader_ = other.shader_;
    blend_ = other.blend_;
    properties_ = other.properties_;
    return *this;
}

const Material::Property* Material::Find(std::string_view name) const {
    for (auto& p : properties_)
        if (p.name == name) return &p;
    return nullptr;
}

// The reference points into the vector, so the next append may invalidate it. Changing the kind
// leaves the values stored for other kinds in place.
Material::Property& Material::Slot(std::string_view name, Kind kind) {
    for (auto& p : properties_)
        if (p.name == name) { p.kind = kind; return p; }
    properties_.push_back({std::string(name), kind});
    return properties_.back();
}

void Material::SetFloat(std::string_view name, float value) {
    // Asked before Slot, which would create the entry and hide that it is new.
    const bool fresh = !Find(name);
    Property& p = Slot(name, Kind::Float);
    const uint64_t step = Runtime::Exists() ? Runtime::Current().clock.frameCount : 0;
    // Only the first change in a step saves the past value: going 1, 0.8, 0.5 within one step
    // leaves pastF at 1.
    if (fresh || p.changedStep != step) {
        p.pastF = fresh ? value : p.f;  // a new parameter starts where it is set
        p.changedStep = step;
    }
    p.f = value;
}
void Material::SetInt(std::string_view name, int value) { Slot(name, Kind::Int).i = value; }
void Material::SetColor(std::string_view name, Color value) { Slot(name, Kind::Color).color = value; }
void Material::SetTexture(std::string_view name, TextureId value) { Slot(name, Kind::Texture).texture = value; }

float Material::GetFloat(std::string_view name) const {
    const Property* p = Find(name);
    if (!p) return 0;
    return p->kind == Kind::Int ? float(p->i) : p->f;
}
float Material::DrawnFloat(std::string_view name) const {
    const Property* p = Find(name);
    if (!p || p->kind != Kind::Float || !Runtime::Exists()) return GetFloat(name);
    const Clock& clock = Runtime::Current().clock;
    if (p->changedStep != clock.frameCount || clock.drawnFrame != clock.frameCount) return p->f;
    // With pastF 1, f 0.5 and drawnAlpha 0.25 this gives 0.5 + 0.5 * 0.75 = 0.875.
    return p->f - (p->f - p->pastF) * (1 - clock.drawnAlpha);  // exact at the step
}
int Material::GetInt(std::string_view name) const {
    const Property* p = Find(name);
    if (!p) return 0;
    return p->kind == Kind::Float ? int(p->f) : p->i;
}
Color Material::GetColor(std::string_view name) const {
    const Property* p = Find(name);
    return p && p->kind == Kind::Color ? p->color : Color::Clear();
}
TextureId Material::GetTexture(std::string_view name) const {
    const Property* p = Find(name);
    return p && p->kind == Kind::Texture ? p->texture : WHITE_TEXTURE;
}

}  // namespace engine
