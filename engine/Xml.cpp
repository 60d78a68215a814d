/*
 * Parses XML text with pugixml and offers the tree through small read-only node views. Parse
 * builds the tree and a table of line starts; FirstNode hands out the first view, and further ones
 * are reached from it. A view holds bare pointers to the tree and to its XmlDocument, so the
 * document must outlive its views and stay in place while line() is used on them.
 */
#include "engine/Xml.h"

#include <algorithm>
#include <pugixml.hpp>

namespace engine {

struct XmlDocument::Impl {
    pugi::xml_document doc;
    std::string text;
    std::vector<size_t> lineStarts;
};

namespace {
// Rebuilds the pugixml handle from the untyped pointer a view stores; the handle takes a non-const
// pointer, hence the cast.
pugi::xml_node N(const void* p) { return pugi::xml_node(static_cast<pugi::xml_node_struct*>(const_cast<void*>(p))); }
// A walk over the tree, not a recursion: a file nested a hundred thousand
// deep must not take the stack with it.
void CollectText(pugi::xml_node root, std::string& out) {
    pugi::xml_node c = root.first_child();
    while (c) {
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) out += c.value();
        // Going down before sideways keeps document order. For x, an element holding y, then z,
        // the result is xyz: after y the walk climbs to the element and moves on to z. Stopping at
        // root keeps its siblings out.
        if (c.type() == pugi::node_element && c.first_child()) {
            c = c.first_child();
            continue;
        }
        while (c != root && !c.next_sibling()) c = c.parent();
        if (c == root) break;
        c = c.next_sibling();
    }
}
}  // namespace

XmlDocument::XmlDocument() : impl_(std::make_unique<Impl>()) {}
XmlDocument::~XmlDocument() = default;
XmlDocument::XmlDocument(XmlDocument&&) noexcept = default;
XmlDocument& XmlDocument::operator=(XmlDocument&&) noexcept = default;

XmlDocument XmlDocument::Parse(const std::string& text, const std::string& sourceName) {
    if (text.size() > MAX_BYTES)
        throw XmlError(sourceName + ": larger than " + std::to_string(MAX_BYTES / (1024 * 1024)) + " MB");
    XmlDocument d;
    d.impl_->text = text;
    // Ascending byte offsets: line feeds at 1 and 4 give 0, 2, 5.
    d.impl_->lineStarts.push_back(0);
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') d.impl_->lineStarts.push_back(i + 1);
    // The default flags drop declarations, comments and processing instructions; they are kept so
    // FirstNode can return one that precedes the root element.
    unsigned flags = pugi::parse_default | pugi::parse_declaration | pugi::parse_comments | pugi::parse_pi;
    pugi::xml_parse_result result = d.impl_->doc.load_buffer(d.impl_->text.data(), d.impl_->text.size(), flags);
    if (!result) {
        size_t offset = size_t(result.offset);
        auto& ls = d.impl_->lineStarts;
        // Counts the starts at or before the offset, which is the 1-based line: with starts 0, 2,
        // 5, offset 3 gives 2.
        size_t line = size_t(std::upper_bound(ls.begin(), ls.end(), offset) - ls.begin());
        throw XmlError(sourceName + ": line " + std::to_string(line) + ": " + result.description());
    }
    return d;
}

XmlNode XmlDocument::FirstNode() const {
    pugi::xml_node first = impl_->doc.first_child();
    return first ? XmlNode(first.internal_object(), this) : XmlNode();
}

bool XmlNode::isElement() const { return valid() && N(node_).type() == pugi::node_element; }
std::string XmlNode::name() const { return valid() ? N(node_).name() : ""; }
bool XmlNode::HasAttribute(const std::string& n) const { return valid() && N(node_).attribute(n.c_str()); }
std::string XmlNode::Attribute(const std::string& n, const std::string& fallback) const {
    if (!valid()) return fallback;
    pugi::xml_attribute a = N(node_).attribute(n.c_str());
    // The fallback stands for a missing attribute; one present but empty returns an empty string.
    return a ? a.value() : fallback;
}
std::vector<std::string> XmlNode::AttributeNames() const {
    std::vector<std::string> names;
    if (valid())
        for (auto a : N(node_).attributes()) names.push_back(a.name());
    return names;
}
std::vector<XmlNode> XmlNode::Children() const {
    std::vector<XmlNode> out;
    if (!valid()) return out;
    for (pugi::xml_node c = N(node_).first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element) out.push_back(XmlNode(c.internal_object(), doc_));
    return out;
}
std::vector<XmlNode> XmlNode::Children(const std::string& n) const {
    std::vector<XmlNode> out;
    for (auto& c : Children())
        if (c.name() == n) out.push_back(c);
    return out;
}
XmlNode XmlNode::Child(const std::string& n) const {
    // An invalid view gives another invalid one, so lookups can be chained and checked once at the
    // end.
    if (!valid()) return {};
    pugi::xml_node c = N(node_).child(n.c_str());
    return c ? XmlNode(c.internal_object(), doc_) : XmlNode();
}
std::string XmlNode::InnerText() const {
    std::string out;
    if (valid()) CollectText(N(node_), out);
    return out;
}
int XmlNode::line() const {
    if (!valid() || !doc_) return 0;
    auto& ls = doc_->impl_->lineStarts;
    size_t offset = size_t(N(node_).offset_debug());
    return int(std::upper_bound(ls.begin(), ls.end(), offset) - ls.begin());
}

}  // namespace engine
