#include "run/DifficultyTable.h"

#include <cstdlib>
#include <set>

#include "engine/Resources.h"
#include "engine/Xml.h"

namespace {
float Number(const engine::XmlNode& node, const char* attribute, const std::string& source, bool required,
             float fallback = 0) {
    if (!node.HasAttribute(attribute)) {
        if (!required) return fallback;
        throw DifficultyTableError(source + ": line " + std::to_string(node.line()) + ": <" + node.name() +
                                   "> needs the attribute " + attribute);
    }
    std::string text = node.Attribute(attribute);
    char* end = nullptr;
    float v = std::strtof(text.c_str(), &end);
    if (text.empty() || *end != '\0')
        throw DifficultyTableError(source + ": line " + std::to_string(node.line()) + ": " + attribute + "=\"" +
                                   text + "\" is not a number");
    return v;
}
}  // namespace

std::vector<MinMaxParameter> ParseDifficultyTable(const std::string& xmlText, const std::string& source) {
    engine::XmlDocument doc;
    try {
        doc = engine::XmlDocument::Parse(xmlText, source);
    } catch (const engine::XmlError& e) {
        throw DifficultyTableError(e.what());
    }
    engine::XmlNode root = doc.FirstNode();
    if (!root.isElement()) throw DifficultyTableError(source + ": the file must start with its root element");
    std::vector<MinMaxParameter> table;
    std::set<std::string> names;
    for (const auto& node : root.Children("parameter")) {
        auto where = [&] { return source + ": line " + std::to_string(node.line()) + ": "; };
        MinMaxParameter p;
        p.name = node.Attribute("name");
        if (p.name.empty()) throw DifficultyTableError(where() + "a parameter needs a name");
        if (!names.insert(p.name).second) throw DifficultyTableError(where() + "\"" + p.name + "\" is defined twice");
        std::string type = node.Attribute("type", "Independant");
        if (type == "Independant") p.type = MinMaxParameter::Type::Independant;
        else if (type == "Score") p.type = MinMaxParameter::Type::Score;
        else if (type == "Unique") p.type = MinMaxParameter::Type::Unique;
        else throw DifficultyTableError(where() + "unknown type \"" + type + "\" (Independant, Score or Unique)");
        p.min = Number(node, "min", source, true);
        p.max = Number(node, "max", source, p.type != MinMaxParameter::Type::Unique, p.min);
        if (p.type == MinMaxParameter::Type::Score) {
            p.scoreMin = int(Number(node, "scoreMin", source, true));
            p.scoreMax = int(Number(node, "scoreMax", source, true));
            if (p.scoreMin == p.scoreMax) throw DifficultyTableError(where() + "scoreMin and scoreMax must differ");
            std::vector<engine::Curve::Key> keys;
            auto keyNodes = node.Children("key");
            if (keyNodes.empty()) throw DifficultyTableError(where() + "a Score parameter needs <key> elements");
            for (const auto& k : keyNodes)
                keys.push_back({Number(k, "time", source, true), Number(k, "value", source, true), 0, 0});
            for (size_t i = 0; i < keys.size(); ++i) {
                float slopeIn = i > 0 ? (keys[i].value - keys[i - 1].value) / (keys[i].time - keys[i - 1].time) : 0;
                float slopeOut = i + 1 < keys.size()
                                     ? (keys[i + 1].value - keys[i].value) / (keys[i + 1].time - keys[i].time)
                                     : slopeIn;
                if (i == 0) slopeIn = slopeOut;
                keys[i].inTangent = Number(keyNodes[i], "in", source, false, slopeIn);
                keys[i].outTangent = Number(keyNodes[i], "out", source, false, slopeOut);
            }
            for (auto& k : keys) p.minCurve.AddKey(k);
        }
        table.push_back(std::move(p));
    }
    return table;
}

std::vector<MinMaxParameter> LoadDifficultyTable() {
    std::string path = engine::Resources::PathOf("difficulty");
    try {
        return ParseDifficultyTable(engine::Resources::LoadText("difficulty"), path.empty() ? "difficulty" : path);
    } catch (const engine::ResourceError& e) {
        throw DifficultyTableError(e.what());
    }
}
