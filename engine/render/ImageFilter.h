#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/render/Material.h"

namespace engine {

// A full-screen pass over the camera's finished picture. Put filter
// components on the camera's object; every enabled one runs, in the order the
// components were added, each as one pass that reads the picture so far as
// "_MainTex" and writes the next.
class ImageFilter : public Component {
public:
    explicit ImageFilter(std::string shader) : material_(std::move(shader)) {}

    Material& material() { return material_; }
    const Material& material() const { return material_; }
    // Called before each pass with the picture's size in pixels, so a filter
    // can turn its settings into shader parameters.
    virtual void Prepare(int /*width*/, int /*height*/) {}

private:
    Material material_;
};

}  // namespace engine
