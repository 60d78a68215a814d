#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/render/Material.h"
#include "tests/engine/render/RenderFixture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A resources folder of its own whose shaders folder holds the given files.
class ShaderFolder {
public:
    explicit ShaderFolder(std::initializer_list<std::pair<const char*, const char*>> files)
        : shipped_(Resources::Root()), root_(fs::path(testing::TempDir()) / ("skyloop-shaders-" + std::to_string(getpid()))) {
        fs::remove_all(root_);
        fs::create_directories(root_ / "shaders");
        for (auto& [name, text] : files) std::ofstream(root_ / "shaders" / name) << text;
        Resources::SetRoot(root_.string());
    }
    ~ShaderFolder() {
        Resources::SetRoot(shipped_);
        fs::remove_all(root_);
    }
    fs::path File(const char* name) const { return root_ / "shaders" / name; }

private:
    std::string shipped_;
    fs::path root_;
};

class GameShadersTest : public RenderFixture {
protected:
    void SetUp() override {}  // each test opens its renderer on its own folder
};

// A NAME.glsl file is the shader NAME, with the effect helpers before it.
TEST_F(GameShadersTest, EachFileOfTheShadersFolderIsAShaderByItsName) {
    ShaderFolder folder({{"Tint.glsl", "uniform vec4 _Tint;\nvoid main() { o_Color = _Tint * Straight(texture(_MainTex, v_Uv)).a; }\n"},
                         {"notes.txt", "not a shader"}});
    RenderFixture::SetUp();
    if (!renderer) return;
    auto& box = Box({0, 0}, {2, 2}, {1, 1, 1, 1});
    box.material = std::make_shared<Material>("Tint");
    box.material->SetColor("_Tint", {0, 0, 1, 1});
    Log::Clear();
    EXPECT_TRUE(ColorNear(Frame(), Px(0), Py(0), {0, 0, 1}));
    EXPECT_FALSE(Log::Contains(LogLevel::Warning, "Tint"));
}

// Shaders are built when first drawn with, or all at once when asked.
TEST_F(GameShadersTest, AShaderThatDoesNotCompileStopsTheRendererNamingItsFile) {
    ShaderFolder folder({{"Broken.glsl", "void main() { o_Color = undefinedThing; }\n"}});
    WindowOptions options;
    options.width = WIDTH;
    options.height = HEIGHT;
    options.offscreen = true;
    std::unique_ptr<Window> surface;
    try {
        surface = std::make_unique<Window>(options);
    } catch (const std::exception& e) {
        GTEST_SKIP() << "no offscreen OpenGL context: " << e.what();
    }
    GlRenderer broken(*surface);
    EXPECT_TRUE(broken.stats().programsBuilt.empty()) << "a shader was built before anything was drawn with it";
    try {
        broken.BuildAllShaders();
        FAIL() << "a shader that does not compile was accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(folder.File("Broken.glsl").string()), std::string::npos) << e.what();
    }
}

}  // namespace
