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
    // A filter that shows the picture as square cells of one colour each
    // gives the cell's side in pixels (more than 1); 0 otherwise. Run first,
    // it has the picture drawn at one pixel a cell, as it samples no more.
    virtual float CellSize(int /*width*/, int /*height*/) const { return 0; }
    // True when a pixel's new colour depends on its old colour alone, so the
    // pass gives the same picture on the cells as on the full frame.
    virtual bool pointwise() const { return false; }

private:
    Material material_;
};

}  // namespace engine
