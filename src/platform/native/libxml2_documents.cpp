#include "platform/native/libxml2_documents.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <libxml/dict.h>

#include <cstdint>
#include <deque>
#include <limits>

#include "platform/xml_serializer.h"

namespace {

struct DocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using DocPtr = std::unique_ptr<xmlDoc, DocFree>;

struct XmlCharFree {
    void operator()(xmlChar* text) const { xmlFree(text); }
};
using XmlTextPtr = std::unique_ptr<xmlChar, XmlCharFree>;

const xmlChar* AsXml(const std::string& utf8) {
    return reinterpret_cast<const xmlChar*>(utf8.c_str());
}
std::string_view AsView(const xmlChar* text) {
    return text == nullptr ? std::string_view()
                           : std::string_view(reinterpret_cast<const char*>(text));
}

// No document is ever allowed to pull in another resource.
xmlParserInputPtr RefuseExternalEntity(const char*, const char*, xmlParserCtxtPtr) {
    return nullptr;
}

void IgnoreErrors(void*, const char*, ...) {}
void IgnoreStructuredError(void*, xmlErrorPtr) {}

// Whether utf8 spells name; the job file's names are ASCII, so most
// comparisons need no conversion.
bool SameName(std::string_view utf8, const std::wstring& name) {
    std::size_t i = 0;
    for (; i < name.size(); ++i) {
        if (static_cast<std::uint32_t>(name[i]) >= 0x80) {
            const std::optional<std::string> converted = Utf8FromWide(name);
            return converted && utf8 == *converted;
        }
        if (i >= utf8.size() || static_cast<unsigned char>(utf8[i]) != name[i]) return false;
    }
    return i == utf8.size();
}

// An element in the document's own namespace-free name space: the name
// matches as MSXML's qualified names do (a prefixed element never matches).
bool HasName(const xmlNode* node, const std::string& name) {
    return (node->ns == nullptr || node->ns->prefix == nullptr) &&
           AsView(node->name) == std::string_view(name);
}

class CLibxml2Document;

class CLibxml2Element : public IXmlElement {
  public:
    CLibxml2Element(CLibxml2Document& document, xmlNode* node) : document_(document), node_(node) {}
    IXmlElement* AppendElement(const std::wstring& name) override;
    bool SetAttribute(const std::wstring& name, const std::wstring& value) override;
    std::optional<std::wstring> Attribute(const std::wstring& name) override;

  private:
    CLibxml2Document& document_;
    xmlNode* node_;
    xmlAttr* cursor_ = nullptr;
};

class CLibxml2Document : public IXmlDocument {
  public:
    CLibxml2Document() : doc_(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"))) {
        // Names are interned in a dictionary, as the parser does.
        if (doc_) doc_->dict = xmlDictCreate();
    }
    bool Created() const { return doc_ != nullptr; }

    IXmlElement* CreateRoot(const std::wstring& name) override {
        if (!doc_ || xmlDocGetRootElement(doc_.get()) != nullptr) return nullptr;
        xmlNode* node = NewElement(name);
        if (node == nullptr) return nullptr;
        xmlDocSetRootElement(doc_.get(), node);
        return Wrap(node);
    }

    std::optional<std::string> Save() override {
        if (!doc_ || unwritable_) return std::nullopt;
        const xmlNode* root = xmlDocGetRootElement(doc_.get());
        if (root == nullptr) return std::nullopt;
        CXmlSerializer out;
        Write(out, root);
        return out.Finish();
    }

    bool Load(std::string_view utf8Text) override {
        if (utf8Text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
            return false;
        elements_.clear();
        unwritable_ = false;
        DocPtr parsed(xmlReadMemory(utf8Text.data(), static_cast<int>(utf8Text.size()), nullptr,
                                    "UTF-8",
                                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
        // A document type is refused before parsing; should one get here, it
        // is refused all the same.
        if (!parsed || parsed->intSubset != nullptr || parsed->extSubset != nullptr ||
            xmlDocGetRootElement(parsed.get()) == nullptr)
            return false;
        doc_ = std::move(parsed);
        return true;
    }

    std::optional<std::vector<IXmlElement*>> ElementsByTagName(const std::wstring& name) override {
        if (!doc_) return std::nullopt;
        const std::optional<std::string> utf8 = Utf8FromWide(name);
        if (!utf8) return std::nullopt;
        std::vector<IXmlElement*> found;
        // Depth first in document order, without recursion.
        xmlNode* node = xmlDocGetRootElement(doc_.get());
        while (node != nullptr) {
            if (node->type == XML_ELEMENT_NODE && HasName(node, *utf8)) found.push_back(Wrap(node));
            if (node->type == XML_ELEMENT_NODE && node->children != nullptr) {
                node = node->children;
                continue;
            }
            while (node != nullptr && node->next == nullptr) {
                node = node->parent;
                if (node == nullptr || node->type == XML_DOCUMENT_NODE) node = nullptr;
            }
            if (node != nullptr) node = node->next;
        }
        return found;
    }

    xmlNode* NewElement(const std::wstring& name) {
        const std::optional<std::string> utf8 = Utf8FromWide(name);
        if (!utf8 || utf8->empty() || !doc_) return nullptr;
        return xmlNewDocNode(doc_.get(), nullptr, AsXml(*utf8), nullptr);
    }
    IXmlElement* Wrap(xmlNode* node) { return &elements_.emplace_back(*this, node); }
    // A value that cannot be written spoils the whole document.
    void MarkUnwritable() { unwritable_ = true; }

  private:
    static void Write(CXmlSerializer& out, const xmlNode* element) {
        out.StartElementUtf8(AsView(element->name));
        for (const xmlAttr* a = element->properties; a != nullptr; a = a->next) {
            if (a->children != nullptr && a->children->next == nullptr &&
                a->children->type == XML_TEXT_NODE) {
                out.AttributeUtf8(AsView(a->name), AsView(a->children->content));
            } else {
                XmlTextPtr value(xmlNodeGetContent(reinterpret_cast<const xmlNode*>(a)));
                out.AttributeUtf8(AsView(a->name), AsView(value.get()));
            }
        }
        for (const xmlNode* child = element->children; child != nullptr; child = child->next)
            if (child->type == XML_ELEMENT_NODE) Write(out, child);
        out.EndElement();
    }

    DocPtr doc_;
    std::deque<CLibxml2Element> elements_;
    bool unwritable_ = false;
};

IXmlElement* CLibxml2Element::AppendElement(const std::wstring& name) {
    xmlNode* child = document_.NewElement(name);
    if (child == nullptr) return nullptr;
    if (xmlAddChild(node_, child) == nullptr) {
        xmlFreeNode(child);
        return nullptr;
    }
    return document_.Wrap(child);
}

bool CLibxml2Element::SetAttribute(const std::wstring& name, const std::wstring& value) {
    const std::optional<std::string> utf8Name = Utf8FromWide(name);
    const std::optional<std::string> utf8Value = Utf8FromWide(value);
    if (!utf8Name || utf8Name->empty() || !utf8Value) {
        document_.MarkUnwritable();
        return false;
    }
    return xmlNewProp(node_, AsXml(*utf8Name), AsXml(*utf8Value)) != nullptr;
}

std::optional<std::wstring> CLibxml2Element::Attribute(const std::wstring& name) {
    // Lookups usually come in the attributes' own order, so the search starts
    // after the attribute found last and wraps around.
    xmlAttr* start =
        cursor_ != nullptr && cursor_->next != nullptr ? cursor_->next : node_->properties;
    xmlAttr* a = start;
    if (a == nullptr) return std::nullopt;
    do {
        // Unprefixed attributes only, as a lookup by qualified name finds them.
        if (a->ns == nullptr && SameName(AsView(a->name), name)) {
            cursor_ = a;
            if (a->children == nullptr) return std::wstring();
            if (a->children->next == nullptr && a->children->type == XML_TEXT_NODE)
                return WideFromUtf8(AsView(a->children->content));
            XmlTextPtr value(xmlNodeGetContent(reinterpret_cast<const xmlNode*>(a)));
            return WideFromUtf8(AsView(value.get()));
        }
        a = a->next != nullptr ? a->next : node_->properties;
    } while (a != start);
    return std::nullopt;
}

}  // namespace

CLibxml2Documents::CLibxml2Documents() {
    xmlInitParser();
    xmlSetExternalEntityLoader(&RefuseExternalEntity);
    xmlSetGenericErrorFunc(nullptr, &IgnoreErrors);
    xmlSetStructuredErrorFunc(nullptr, &IgnoreStructuredError);
}

std::unique_ptr<IXmlDocument> CLibxml2Documents::CreateDocument() {
    auto document = std::make_unique<CLibxml2Document>();
    if (!document->Created()) return nullptr;
    return document;
}
