#include "platform/native/libxml2_documents.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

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
bool SameName(std::string_view utf8, std::wstring_view name) {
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

// The text of an attribute, as UTF-8, into out.
void AssignValue(std::wstring& out, const xmlAttr* a) {
    if (a->children == nullptr) {
        out.clear();
    } else if (a->children->next == nullptr && a->children->type == XML_TEXT_NODE) {
        AssignWideFromUtf8(out, AsView(a->children->content));
    } else {
        XmlTextPtr value(xmlNodeGetContent(reinterpret_cast<const xmlNode*>(a)));
        AssignWideFromUtf8(out, AsView(value.get()));
    }
}

class CLibxml2Element : public IXmlElement {
  public:
    explicit CLibxml2Element(xmlNode* node) : node_(node) {}

    std::size_t ReadAttributes(std::span<const std::wstring_view> names,
                               std::span<std::wstring> values) override {
        const std::size_t count = names.size();
        // Which names were found; tables are short.
        constexpr std::size_t kWords = 4;
        std::uint64_t found[kWords] = {};
        if (count > kWords * 64 || values.size() < count) return 0;
        // Attributes usually come in the table's order, so each name is first
        // looked for where the last one was found.
        std::size_t next = 0;
        for (const xmlAttr* a = node_->properties; a != nullptr; a = a->next) {
            // Unprefixed attributes only, as a lookup by qualified name finds them.
            if (a->ns != nullptr) continue;
            const std::string_view name = AsView(a->name);
            std::size_t k = count;
            if (next < count && SameName(name, names[next])) {
                k = next;
            } else {
                for (std::size_t i = 0; i < count; ++i)
                    if (SameName(name, names[i])) {
                        k = i;
                        break;
                    }
            }
            if (k == count) continue;
            next = k + 1;
            const std::uint64_t bit = std::uint64_t{1} << (k % 64);
            if ((found[k / 64] & bit) != 0) continue;
            found[k / 64] |= bit;
            AssignValue(values[k], a);
        }
        for (std::size_t k = 0; k < count; ++k)
            if ((found[k / 64] & (std::uint64_t{1} << (k % 64))) == 0) return k;
        return count;
    }

  private:
    xmlNode* node_;
};

class CLibxml2Document : public IXmlDocument {
  public:
    bool Load(std::string_view utf8Text) override {
        if (utf8Text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
            return false;
        elements_.clear();
        doc_.reset();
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
        const std::optional<std::string> utf8 = Utf8FromWide(name);
        if (!utf8) return std::nullopt;
        std::vector<IXmlElement*> found;
        if (!doc_) return found;
        // Depth first in document order, without recursion.
        xmlNode* node = xmlDocGetRootElement(doc_.get());
        while (node != nullptr) {
            if (node->type == XML_ELEMENT_NODE && HasName(node, *utf8))
                found.push_back(&elements_.emplace_back(node));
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

  private:
    DocPtr doc_;
    std::deque<CLibxml2Element> elements_;
};

}  // namespace

CLibxml2Documents::CLibxml2Documents() {
    xmlInitParser();
    xmlSetExternalEntityLoader(&RefuseExternalEntity);
    xmlSetGenericErrorFunc(nullptr, &IgnoreErrors);
    xmlSetStructuredErrorFunc(nullptr, &IgnoreStructuredError);
}

std::unique_ptr<IXmlDocument> CLibxml2Documents::CreateDocument() {
    return std::make_unique<CLibxml2Document>();
}
