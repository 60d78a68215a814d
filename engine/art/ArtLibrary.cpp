/*
 * Loads a folder of recipe files into named recipes and draws them. ReadRecipes parses the files
 * and then replaces each use with a copy of the drawing it names; ReadPictures builds on that,
 * drops the parts and checks the total pixel count; LoadAll rasterizes what remains. That order
 * matters: parts may go only after the uses have their copies, and the total is known before the
 * first picture is drawn. UseResolver works depth first, finishing a named recipe before copying
 * it.
 */
#include "engine/art/ArtLibrary.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/Resources.h"
#include "engine/art/PictureCache.h"
#include "engine/art/Rasterizer.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
    // Binary mode keeps the bytes as they are on disk, so newline translation cannot change the
    // content hash.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("art: cannot read " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Shapes and groups of a drawing, and how deep its groups go.
struct TreeSize {
    size_t nodes = 0;
    size_t depth = 0;
};

// A list with one group of two shapes gives 3 nodes and depth 1; shapes alone have depth 0.
TreeSize SizeOf(const std::vector<ArtNode>& nodes) {
    TreeSize size;
    for (const ArtNode& node : nodes) {
        TreeSize inner = SizeOf(node.children);
        size.nodes += 1 + inner.nodes;
        if (node.type != ArtNode::Type::Shape) size.depth = std::max(size.depth, 1 + inner.depth);
    }
    return size;
}

// Expands uses in place. `visiting_` holds the recipes on the current chain and `done_` the sizes
// of finished ones, so a recipe is expanded once and a cycle is caught before it recurses forever.
// The map is held by reference and must outlive the resolver.
class UseResolver {
public:
    explicit UseResolver(std::map<std::string, ArtRecipe>& recipes) : recipes_(recipes) {}

    void Resolve(const std::string& name) {
        if (done_.count(name)) return;
        visiting_.insert(name);
        std::vector<ArtNode>& nodes = recipes_.at(name).nodes;
        size_t count = SizeOf(nodes).nodes;
        Replace(nodes, name, 0, count);
        visiting_.erase(name);
        done_[name] = SizeOf(nodes);
    }

private:
    // `depth`: groups around `nodes`; `count`: the owner's nodes so far. A
    // use copies a whole drawing, so a few uses of uses could grow without
    // bound: both are held to the limits of a single recipe.
    void Replace(std::vector<ArtNode>& nodes, const std::string& owner, size_t depth, size_t& count) {
        for (ArtNode& node : nodes) {
            // A use that becomes a group below is not walked again: its copied children come from
            // a finished recipe.
            if (node.type == ArtNode::Type::Group) Replace(node.children, owner, depth + 1, count);
            if (node.type != ArtNode::Type::Use) continue;
            auto fail = [&](const std::string& message) { throw ArtError(owner + ".art", ArtError(node.line, message)); };
            auto it = recipes_.find(node.useName);
            if (it == recipes_.end()) fail("use of unknown recipe '" + node.useName + "'");
            if (visiting_.count(node.useName)) fail("'use " + node.useName + "' leads back to " + owner);
            Resolve(node.useName);
            const TreeSize& used = done_.at(node.useName);
            // With 2 groups around the use and a drawing 4 deep, the use itself becomes a third
            // level: 2 + 1 + 4 = 7.
            if (depth + 1 + used.depth > ArtLimits::MAX_NESTING)
                fail("'use " + node.useName + "' nests groups deeper than " + std::to_string(ArtLimits::MAX_NESTING));
            // The use is already in `count`, so only the copied nodes are added: 3 nodes, one of
            // them a use of a 10-node drawing, make 13.
            count += used.nodes;
            if (count > ArtLimits::MAX_NODES)
                fail("'use " + node.useName + "' makes more than " + std::to_string(ArtLimits::MAX_NODES) +
                     " shapes and groups");
            // Only type and children change, so the placement and opacity read for the use now
            // apply to the whole copy.
            node.type = ArtNode::Type::Group;
            node.children = it->second.nodes;
        }
    }

    std::map<std::string, ArtRecipe>& recipes_;
    std::set<std::string> visiting_;
    std::map<std::string, TreeSize> done_;
};

}  // namespace

void ArtLibrary::ResolveUses(std::map<std::string, ArtRecipe>& recipes) {
    UseResolver resolver(recipes);
    for (auto& [name, recipe] : recipes) resolver.Resolve(name);
}

std::map<std::string, ArtRecipe> ArtLibrary::ReadRecipes(const std::string& dir, uint64_t* contentHash) {
    std::error_code error;
    fs::recursive_directory_iterator it(dir, error);
    if (error) throw std::runtime_error("art: cannot list " + dir + ": " + error.message());
    std::map<std::string, ArtRecipe> recipes;
    std::map<std::string, uint64_t> fileHashes;  // by file, so the whole hash does not depend on listing order
    for (; it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (error) throw std::runtime_error("art: cannot list " + dir + ": " + error.message());
        const fs::directory_entry& entry = *it;
        if (!entry.is_regular_file() || entry.path().extension() != ".art") continue;
        // "skins/moon.art" is the picture "skins/moon", whatever the system's separator.
        fs::path relative = entry.path().lexically_relative(dir);
        std::string file = relative.generic_string();
        std::string name = relative.replace_extension().generic_string();
        try {
            std::string text = ReadText(entry.path());
            // The file name goes in front of the text, so a rename changes the hash just as an
            // edit does.
            if (contentHash) fileHashes[file] = PictureCache::Hash(PictureCache::HASH_START, file + '\n' + text);
            recipes.emplace(name, ArtRecipe::Parse(text));
        } catch (const ArtError& e) {
            throw ArtError(file, e);
        }
    }
    ResolveUses(recipes);
    if (contentHash) {
        // Reached only once everything has parsed and resolved; after a throw the caller's value
        // is untouched.
        uint64_t hash = PictureCache::HASH_START;
        for (const auto& [file, fileHash] : fileHashes) hash = PictureCache::Hash(hash, file + '\n' + std::to_string(fileHash));
        *contentHash = hash;
    }
    return recipes;
}

bool ArtLibrary::IsPart(const std::string& name) {
    size_t slash = name.rfind('/');
    // Only the last piece of the name counts: "skins/_stitch" is a part, "_skins/moon" is not.
    size_t start = slash == std::string::npos ? 0 : slash + 1;
    return start < name.size() && name[start] == '_';
}

std::map<std::string, ArtRecipe> ArtLibrary::ReadPictures(const std::string& dir, float scale, uint64_t* contentHash) {
    std::map<std::string, ArtRecipe> recipes = ReadRecipes(dir, contentHash);
    double pixels = 0;  // counted before drawing any, so a folder too large costs nothing
    for (auto it = recipes.begin(); it != recipes.end();) {
        const auto& [name, recipe] = *it;
        if (IsPart(name)) {  // every use of it holds a copy by now
            it = recipes.erase(it);
            continue;
        }
        // Area grows with the square of the scale: 100 x 50 at scale 2 counts as 20000.
        pixels += double(recipe.width) * recipe.height * double(scale) * double(scale);
        if (pixels > double(ArtLimits::MAX_LIBRARY_PIXELS))
            throw ArtError(name + ".art", ArtError(recipe.canvasLine, "the pictures of " + dir + " come to more than " +
                                                                          std::to_string(ArtLimits::MAX_LIBRARY_PIXELS) +
                                                                          " pixels together"));
        ++it;
    }
    return recipes;
}

std::map<std::string, Image> ArtLibrary::LoadAll(const std::string& dir, float scale) {
    std::map<std::string, Image> images;
    for (auto& [name, recipe] : ReadPictures(dir, scale)) images.emplace(name, Rasterize(recipe, scale));
    return images;
}

std::string ArtLibrary::DefaultDirectory() { return Resources::Root() + "/art"; }

}  // namespace engine
