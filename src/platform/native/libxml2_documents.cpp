#include "platform/native/libxml2_documents.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include "platform/xml_attribute_slots.h"
#include "platform/xml_serializer.h"

namespace {

// No document is ever allowed to pull in another resource.
xmlParserInputPtr RefuseExternalEntity(const char*, const char*, xmlParserCtxtPtr) {
    return nullptr;
}

void IgnoreErrors(void*, const char*, ...) {}
void IgnoreStructuredError(void*, xmlErrorPtr) {}

struct ParserFree {
    void operator()(xmlParserCtxt* ctxt) const { xmlFreeParserCtxt(ctxt); }
};
using ParserPtr = std::unique_ptr<xmlParserCtxt, ParserFree>;

struct DictFree {
    void operator()(xmlDict* dict) const { xmlDictFree(dict); }
};
using DictPtr = std::unique_ptr<xmlDict, DictFree>;

const char* AsChars(const xmlChar* text) { return reinterpret_cast<const char*>(text); }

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

class CLibxml2Document;

// An attribute as the parser reported it: its local name (kept by the
// parser's dictionary, which the document holds) and its decoded value in
// the document's text.
struct RecordedAttribute {
    const xmlChar* name;
    std::size_t valueOffset;
    std::size_t valueLength;
    bool prefixed;
};

// An element as the parser reported it, with its attributes.
class CRecordedElement : public IXmlElement {
  public:
    CRecordedElement(const CLibxml2Document& document, const xmlChar* name, bool prefixed,
                     std::size_t firstAttribute, std::size_t attributeCount)
        : document_(&document),
          name_(name),
          prefixed_(prefixed),
          firstAttribute_(firstAttribute),
          attributeCount_(attributeCount) {}

    std::size_t ReadAttributes(std::span<const std::wstring_view> names,
                               std::span<std::wstring> values) override;

    // An element in the document's own namespace-free name space: the name
    // matches as MSXML's qualified names do (a prefixed element never
    // matches).
    bool HasName(const std::string& name) const {
        return !prefixed_ && std::strcmp(AsChars(name_), name.c_str()) == 0;
    }

  private:
    const CLibxml2Document* document_;
    const xmlChar* name_;
    bool prefixed_;
    std::size_t firstAttribute_;
    std::size_t attributeCount_;
};

// The document is what the parser reports as it reads, not a tree: the
// elements in document order, their attributes and the decoded values.
// Building libxml2's own tree (a node and a text node per attribute) and
// freeing it again took most of the time of a job file's load.
class CLibxml2Document : public IXmlDocument {
  public:
    bool Load(std::string_view utf8Text) override {
        if (utf8Text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
            return false;
        Clear();
        ParserPtr ctxt(
            xmlCreateMemoryParserCtxt(utf8Text.data(), static_cast<int>(utf8Text.size())));
        if (!ctxt || ctxt->sax == nullptr || ctxt->dict == nullptr) return false;
        // Only the start of each element is reported; no handler creates a
        // document, stores an entity declaration or reads a document type.
        xmlSAXHandler& sax = *ctxt->sax;
        std::memset(&sax, 0, sizeof sax);
        sax.initialized = XML_SAX2_MAGIC;
        sax.startElementNs = &OnStartElement;
        sax.internalSubset = &OnDocumentType;
        sax.externalSubset = &OnDocumentType;
        sax.serror = &IgnoreStructuredError;
        ctxt->userData = this;
        // Values arrive decoded: with no document type, only the predefined
        // entities and character references exist to be replaced.
        xmlCtxtUseOptions(ctxt.get(), XML_PARSE_NONET | XML_PARSE_NOENT | XML_PARSE_NOERROR |
                                          XML_PARSE_NOWARNING);
        xmlSwitchEncoding(ctxt.get(), XML_CHAR_ENCODING_UTF8);
        // Values are never longer than the text they come from.
        text_.reserve(utf8Text.size());
        dict_.reset(ctxt->dict);
        xmlDictReference(ctxt->dict);

        failed_ = false;
        parser_ = ctxt.get();
        const int parsed = xmlParseDocument(ctxt.get());
        parser_ = nullptr;
        // No handler makes a document; should the parser have made one, it
        // is not ours to keep.
        if (ctxt->myDoc != nullptr) {
            xmlFreeDoc(ctxt->myDoc);
            ctxt->myDoc = nullptr;
        }
        if (parsed != 0 || !ctxt->wellFormed || failed_ || elements_.empty()) {
            Clear();
            return false;
        }
        return true;
    }

    std::optional<std::vector<IXmlElement*>> ElementsByTagName(const std::wstring& name) override {
        const std::optional<std::string> utf8 = Utf8FromWide(name);
        if (!utf8) return std::nullopt;
        std::vector<IXmlElement*> found;
        for (CRecordedElement& element : elements_)
            if (element.HasName(*utf8)) found.push_back(&element);
        return found;
    }

    const RecordedAttribute& Attribute(std::size_t index) const { return attributes_[index]; }
    std::string_view Value(const RecordedAttribute& a) const {
        return std::string_view(text_).substr(a.valueOffset, a.valueLength);
    }

  private:
    void Clear() {
        elements_.clear();
        attributes_.clear();
        text_.clear();
        dict_.reset();
    }

    static void OnStartElement(void* ctx, const xmlChar* localname, const xmlChar* prefix,
                               const xmlChar*, int, const xmlChar**, int attributeCount, int,
                               const xmlChar** attributes) {
        auto* self = static_cast<CLibxml2Document*>(ctx);
        const std::size_t first = self->attributes_.size();
        const std::size_t count = attributeCount > 0 ? static_cast<std::size_t>(attributeCount) : 0;
        for (std::size_t i = 0; i < count; ++i) {
            // Local name, prefix, namespace, value start and end.
            const xmlChar* const* a = attributes + 5 * i;
            const std::size_t length = static_cast<std::size_t>(a[4] - a[3]);
            self->attributes_.push_back({a[0], self->text_.size(), length, a[1] != nullptr});
            self->text_.append(AsChars(a[3]), length);
        }
        self->elements_.emplace_back(*self, localname, prefix != nullptr, first, count);
    }

    // A document type is refused before parsing; should one get here, it is
    // refused all the same, and nothing it declares is read.
    static void OnDocumentType(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*) {
        auto* self = static_cast<CLibxml2Document*>(ctx);
        self->failed_ = true;
        xmlStopParser(self->parser_);
    }

    std::vector<CRecordedElement> elements_;
    std::vector<RecordedAttribute> attributes_;
    std::string text_;
    DictPtr dict_;
    xmlParserCtxt* parser_ = nullptr;
    bool failed_ = false;
};

std::size_t CRecordedElement::ReadAttributes(std::span<const std::wstring_view> names,
                                             std::span<std::wstring> values) {
    CXmlAttributeSlots slots(names, values.size());
    if (!slots.usable()) return 0;
    for (std::size_t j = 0; j < attributeCount_; ++j) {
        const RecordedAttribute& a = document_->Attribute(firstAttribute_ + j);
        // Unprefixed attributes only, as a lookup by qualified name finds them.
        if (a.prefixed) continue;
        const std::string_view name = AsChars(a.name);
        const std::optional<std::size_t> slot =
            slots.Slot([&](std::wstring_view wanted) { return SameName(name, wanted); });
        if (!slot) continue;
        slots.Fill(*slot);
        AssignWideFromUtf8(values[*slot], document_->Value(a));
    }
    return slots.FirstEmpty();
}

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
