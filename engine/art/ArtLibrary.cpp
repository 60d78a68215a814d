#include "engine/art/ArtLibrary.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/Resources.h"
#include "engine/art/Rasterizer.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("art: cannot read " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class UseResolver {
public:
    explicit UseResolver(std::map<std::string, ArtRecipe>& recipes) : recipes_(recipes) {}

    void Resolve(const std::string& name) {
        if (done_.count(name)) return;
        visiting_.insert(name);
        Replace(recipes_.at(name).nodes, name);
        visiting_.erase(name);
        done_.insert(name);
    }

private:
    void Replace(std::vector<ArtNode>& nodes, const std::string& owner) {
        for (ArtNode& node : nodes) {
            if (node.type == ArtNode::Type::Group) Replace(node.children, owner);
            if (node.type != ArtNode::Type::Use) continue;
            auto fail = [&](const std::string& message) { throw ArtError(owner + ".art", ArtError(node.line, message)); };
            auto it = recipes_.find(node.useName);
            if (it == recipes_.end()) fail("use of unknown recipe '" + node.useName + "'");
            if (visiting_.count(node.useName)) fail("'use " + node.useName + "' leads back to " + owner);
            Resolve(node.useName);
            node.type = ArtNode::Type::Group;
            node.children = it->second.nodes;
        }
    }

    std::map<std::string, ArtRecipe>& recipes_;
    std::set<std::string> visiting_;
    std::set<std::string> done_;
};

}  // namespace

void ArtLibrary::ResolveUses(std::map<std::string, ArtRecipe>& recipes) {
    UseResolver resolver(recipes);
    for (auto& [name, recipe] : recipes) resolver.Resolve(name);
}

std::map<std::string, ArtRecipe> ArtLibrary::ReadRecipes(const std::string& dir) {
    std::error_code error;
    fs::recursive_directory_iterator it(dir, error);
    if (error) throw std::runtime_error("art: cannot list " + dir + ": " + error.message());
    std::map<std::string, ArtRecipe> recipes;
    for (; it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (error) throw std::runtime_error("art: cannot list " + dir + ": " + error.message());
        const fs::directory_entry& entry = *it;
        if (!entry.is_regular_file() || entry.path().extension() != ".art") continue;
        // "skins/moon.art" is the picture "skins/moon", whatever the system's separator.
        fs::path relative = entry.path().lexically_relative(dir);
        std::string file = relative.generic_string();
        std::string name = relative.replace_extension().generic_string();
        try {
            recipes.emplace(name, ArtRecipe::Parse(ReadText(entry.path())));
        } catch (const ArtError& e) {
            throw ArtError(file, e);
        }
    }
    ResolveUses(recipes);
    return recipes;
}

bool ArtLibrary::IsPart(const std::string& name) {
    size_t slash = name.rfind('/');
    size_t start = slash == std::string::npos ? 0 : slash + 1;
    return start < name.size() && name[start] == '_';
}

std::map<std::string, Image> ArtLibrary::LoadAll(const std::string& dir, float scale) {
    std::map<std::string, Image> images;
    for (auto& [name, recipe] : ReadRecipes(dir))
        if (!IsPart(name)) images.emplace(name, Rasterize(recipe, scale));
    return images;
}

std::string ArtLibrary::DefaultDirectory() { return Resources::Root() + "/art"; }

}  // namespace engine
