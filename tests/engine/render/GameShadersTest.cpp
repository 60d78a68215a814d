#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <unistd.h>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/Textures.h"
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

// A shader whose file says "// plain while _X is 0" is drawn as a plain
// picture while _X is 0: that must be what the shader itself draws then, or
// the line lies. Each shipped shader that says so is drawn at 0 as written
// and with the line taken out, on a picture of every shade and opacity.
TEST_F(GameShadersTest, AShaderSaidPlainWhileAFloatIsZeroDrawsThePlainPictureThen) {
    struct Declared {
        std::string name, parameter, withoutLine;
    };
    std::vector<Declared> declared;
    const std::string marker = "// plain while ";
    for (const auto& entry : fs::directory_iterator(fs::path(Resources::Root()) / "shaders")) {
        if (entry.path().extension() != ".glsl") continue;
        std::ifstream in(entry.path());
        std::stringstream read;
        read << in.rdbuf();
        std::string text = read.str();
        const size_t at = text.find(marker);
        if (at == std::string::npos) continue;
        const size_t end = text.find('\n', at);
        std::istringstream line(text.substr(at + marker.size(), end - at - marker.size()));
        Declared d{entry.path().stem().string(), "", ""};
        line >> d.parameter;
        d.withoutLine = text.erase(at, end - at);
        declared.push_back(d);
    }
    std::sort(declared.begin(), declared.end(), [](const Declared& a, const Declared& b) { return a.name < b.name; });
    std::vector<std::string> names;
    for (const Declared& d : declared) names.push_back(d.name);
    // The flame and the burn are on screen unlit from the menu's first frame on.
    ASSERT_EQ(names, (std::vector<std::string>{"Dissolve", "Fire"}));

    RenderFixture::SetUp();
    if (!renderer) return;
    Image shades(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            uint8_t* p = shades.Pixel(x, y);
            p[0] = uint8_t(x * 8); p[1] = uint8_t(y * 8); p[2] = uint8_t(255 - x * 4); p[3] = uint8_t(y * 8 + 7);
        }
    auto& picture = GameObject::Create("shades")->AddComponent<SpriteRenderer>(
        Sprite::FromTexture(Textures::Add("shades", shades), 8));
    picture.color = {1, 0.9f, 0.8f, 0.9f};
    auto used = [&](const std::string& shader) {
        const auto& p = renderer->stats().programsUsed;
        return std::find(p.begin(), p.end(), shader) != p.end();
    };
    auto reopen = [&] {  // a new renderer reads the shaders' files again, and has drawn with none yet
        runtime.RemoveSystem(renderer.get());
        renderer = std::make_unique<GlRenderer>(*window);
        runtime.AddSystem(renderer.get());
    };
    for (const Declared& d : declared) {
        SCOPED_TRACE(d.name);
        picture.material = std::make_shared<Material>(d.name);
        picture.material->SetFloat(d.parameter, 0);
        reopen();
        Image plain = Frame();
        EXPECT_FALSE(used(d.name));
        EXPECT_TRUE(used("Sprite"));
        picture.material->SetFloat(d.parameter, 1);
        Frame();
        EXPECT_TRUE(used(d.name)) << "lit, it is the effect again";
        picture.material->SetFloat(d.parameter, 0);
        {
            ShaderFolder folder({});
            for (const Declared& e : declared) std::ofstream(folder.File((e.name + ".glsl").c_str())) << e.withoutLine;
            reopen();
        }
        Image own = Frame();
        EXPECT_TRUE(used(d.name));
        int differ = 0;
        for (size_t i = 0; i < plain.rgba.size(); ++i) differ += std::abs(int(plain.rgba[i]) - int(own.rgba[i])) > 1;
        EXPECT_EQ(differ, 0) << "drawn at 0 as written, it is not the plain picture";
    }
    picture.material.reset();
    reopen();
}

}  // namespace
