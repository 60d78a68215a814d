#pragma once
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

struct XmlError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A read-only view of one node of a parsed document.
class XmlNode {
public:
    XmlNode() = default;
    bool valid() const { return node_ != nullptr; }
    bool isElement() const;
    std::string name() const;  // empty for text nodes; "xml" for a declaration
    bool HasAttribute(const std::string& name) const;
    std::string Attribute(const std::string& name, const std::string& fallback = "") const;
    std::vector<std::string> AttributeNames() const;
    std::vector<XmlNode> Children() const;           // element children, in order
    std::vector<XmlNode> Children(const std::string& name) const;
    XmlNode Child(const std::string& name) const;   // first element child of that name
    std::string InnerText() const;                   // all descendant text, concatenated
    int line() const;                                // 1-based line in the source text

private:
    friend class XmlDocument;
    XmlNode(const void* node, const class XmlDocument* doc) : node_(node), doc_(doc) {}
    const void* node_ = nullptr;
    const XmlDocument* doc_ = nullptr;
};

// A parsed document. The game's files are read by their first node: a
// declaration or comment in front of the root element counts as that node.
class XmlDocument {
public:
    XmlDocument();
    ~XmlDocument();
    XmlDocument(XmlDocument&&) noexcept;
    XmlDocument& operator=(XmlDocument&&) noexcept;

    // The game's files are far smaller; anything larger is not one of them.
    static constexpr size_t MAX_BYTES = 16 * 1024 * 1024;

    // Throws XmlError with the position of the fault.
    static XmlDocument Parse(const std::string& text, const std::string& sourceName = "document");
    XmlNode FirstNode() const;

private:
    friend class XmlNode;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
