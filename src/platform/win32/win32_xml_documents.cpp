/*
 * Reads XML through MSXML behind the platform's document interfaces. CreateDocument hands out a
 * document only after Create has set up its parser. Load turns UTF-8 into a BSTR and parses it,
 * ElementsByTagName wraps the matching nodes, and ReadAttributes copies the wanted values out of
 * one of them. The document owns the wrappers, so their pointers last until the next Load or the
 * end of the document.
 */
#include "platform/win32/win32_xml_documents.h"

#include <msxml2.h>
#include <objbase.h>
#include <oleauto.h>
#include <windows.h>

#include <cstdint>
#include <deque>
#include <limits>
#include <optional>
#include <utility>

#include "platform/win32/com_types.h"
#include "platform/xml_attribute_slots.h"

namespace {

// IXMLDOMDocument2 (for setProperty); libuuid does not carry it.
constexpr IID kIidXmlDomDocument2 = {
    0x2933BF95, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};

bool SetBoolProperty(IXMLDOMDocument2* doc, const wchar_t* name, bool value) {
    BString property{std::wstring(name)};
    VARIANT v;
    ::VariantInit(&v);
    v.vt = VT_BOOL;
    // VARIANT_TRUE is -1, so a C++ true, which converts to 1, cannot be stored directly.
    v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    return SUCCEEDED(doc->setProperty(property.get(), v));
}

// A name that cannot be read comes back empty, so ElementsByTagName passes over that element when
// asked for a real tag name.
std::wstring NodeName(IXMLDOMNode* node) {
    BString name;
    if (FAILED(node->get_nodeName(name.put()))) return {};
    return name.Text();
}

// The view points into the BSTR and must not outlive it. A null BSTR is a valid empty string,
// hence the test.
std::wstring_view TextOf(const BString& text) {
    return text.get() != nullptr ? std::wstring_view(text.get(), ::SysStringLen(text.get()))
                                 : std::wstring_view();
}

class Win32XmlElement : public IXmlElement {
  public:
    explicit Win32XmlElement(ComPtr<IXMLDOMElement> element) : element_(std::move(element)) {}

    // Takes one pass over the attributes in document order. For names a, b, c and an element with
    // c then a, slots 2 and 0 are filled and the result is 1, for b. A failure to get at the
    // attributes returns 0, as if the first name were missing. Slots left unfilled keep whatever
    // their strings held before.
    std::size_t ReadAttributes(std::span<const std::wstring_view> names,
                               std::span<std::wstring> values) override {
        CXmlAttributeSlots slots(names, values.size());
        // Also guards the indexing below: values shorter than names makes the slots unusable.
        if (!slots.usable()) return 0;
        ComPtr<IXMLDOMNamedNodeMap> attributes;
        long length = 0;
        if (FAILED(element_->get_attributes(attributes.put())) || !attributes ||
            FAILED(attributes->get_length(&length)))
            return 0;
        for (long i = 0; i < length; ++i) {
            ComPtr<IXMLDOMNode> attribute;
            if (FAILED(attributes->get_item(i, attribute.put())) || !attribute) continue;
            // The qualified name, as a lookup by name compares it.
            BString nameText;
            if (FAILED(attribute->get_nodeName(nameText.put()))) continue;
            const std::wstring_view name = TextOf(nameText);
            // No slot comes back for a name outside the table or one already filled, so the value
            // is fetched just for attributes that count.
            const std::optional<std::size_t> slot =
                slots.Slot([&](std::wstring_view wanted) { return name == wanted; });
            if (!slot) continue;
            Variant value;
            // The comparison is with S_OK because S_FALSE, a success code, means the node has no
            // value.
            if (attribute->get_nodeValue(value.put()) != S_OK || value.value().vt != VT_BSTR)
                continue;
            const BSTR text = value.value().bstrVal;
            values[*slot].assign(text != nullptr ? text : L"",
                                 text != nullptr ? ::SysStringLen(text) : 0);
            // Marked after the value is stored, so an attribute that could not be read still shows
            // as missing in FirstEmpty.
            slots.Fill(*slot);
        }
        return slots.FirstEmpty();
    }

  private:
    ComPtr<IXMLDOMElement> element_;
};

class Win32XmlDocument : public IXmlDocument {
  public:
    // Has to succeed before Load or ElementsByTagName is called, as both use doc_ without a null
    // test.
    bool Create() {
        CLSID clsid;
        if (FAILED(::CLSIDFromProgID(L"Msxml2.DOMDocument.6.0", &clsid))) return false;
        if (FAILED(::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IXMLDOMDocument,
                                      reinterpret_cast<void**>(doc_.put()))))
            return false;
        // Parsing is synchronous, validates nothing and never reaches outside
        // the text it is given. The module refuses document types itself
        // before parsing; these settings keep the parser from following one.
        if (FAILED(doc_->put_async(VARIANT_FALSE)) ||
            FAILED(doc_->put_validateOnParse(VARIANT_FALSE)) ||
            FAILED(doc_->put_resolveExternals(VARIANT_FALSE)))
            return false;
        // ProhibitDTD can be set through this newer interface only; if it is not available,
        // creation fails rather than going on without the setting.
        ComPtr<IXMLDOMDocument2> doc2 = doc_.As<IXMLDOMDocument2>(kIidXmlDomDocument2);
        if (!doc2 || !SetBoolProperty(doc2.get(), L"ProhibitDTD", true)) return false;
        return true;
    }

    bool Load(std::string_view utf8Text) override {
        // Cleared before anything can fail, so even an unsuccessful Load ends the life of element
        // pointers given out earlier.
        elements_.clear();
        // The conversion takes int lengths. UTF-8 never yields more UTF-16 units than it has
        // bytes, so with at most 1,073,741,823 bytes the converted text stays within 2,147,483,646
        // bytes.
        if (utf8Text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max() / 2))
            return false;
        // The text goes into the string the parser takes, without a copy
        // in between.
        BString text;
        // MultiByteToWideChar rejects a length of 0, so empty text skips the conversion.
        if (!utf8Text.empty()) {
            const int size = static_cast<int>(utf8Text.size());
            // The first call measures and the second fills: the two bytes C3 A9 count as one unit.
            // MB_ERR_INVALID_CHARS makes malformed UTF-8 fail instead of being replaced.
            const int length = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8Text.data(),
                                                     size, nullptr, 0);
            if (length <= 0) return false;
            text.Adopt(::SysAllocStringLen(nullptr, static_cast<UINT>(length)));
            if (text.get() == nullptr) return false;
            if (::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8Text.data(), size,
                                      text.get(), length) != length)
                return false;
        }
        VARIANT_BOOL ok = VARIANT_FALSE;
        // Text that does not parse gives S_FALSE, which SUCCEEDED would let through.
        if (doc_->loadXML(text.get(), &ok) != S_OK || ok != VARIANT_TRUE) return false;
        // A document type is refused before parsing; should one get here, it
        // is refused all the same.
        ComPtr<IXMLDOMDocumentType> doctype;
        // Having no document type is also a success code, so the pointer decides.
        if (SUCCEEDED(doc_->get_doctype(doctype.put())) && doctype) return false;
        ComPtr<IXMLDOMElement> root;
        return SUCCEEDED(doc_->get_documentElement(root.put())) && root;
    }

    // Gives all matches or nullopt: one node that cannot be read fails the whole search instead of
    // shortening the list. Wrappers add up in elements_ over repeated searches until the next
    // Load.
    std::optional<std::vector<IXmlElement*>> ElementsByTagName(const std::wstring& name) override {
        BString tag(name);
        ComPtr<IXMLDOMNodeList> list;
        if (FAILED(doc_->getElementsByTagName(tag.get(), list.put())) || !list) return std::nullopt;
        long length = 0;
        if (FAILED(list->get_length(&length))) return std::nullopt;
        std::vector<IXmlElement*> found;
        found.reserve(static_cast<std::size_t>(length));
        for (long i = 0; i < length; ++i) {
            ComPtr<IXMLDOMNode> node;
            if (FAILED(list->get_item(i, node.put())) || !node) return std::nullopt;
            ComPtr<IXMLDOMElement> element = node.As<IXMLDOMElement>(IID_IXMLDOMElement);
            if (!element) return std::nullopt;
            // Some MSXML versions also match prefixed names; a tag name is
            // the qualified name, as in the native tree.
            if (NodeName(element.get()) != name) continue;
            // A deque does not move its elements when it grows at the end, so pointers from this
            // and earlier searches stay valid; a vector would break them.
            found.push_back(&elements_.emplace_back(std::move(element)));
        }
        return found;
    }

  private:
    // COM for the life of the document. Declared first, so it outlives
    // every interface below.
    ComApartment apartment_;
    // Members are destroyed in reverse order: the elements release their interfaces first, then
    // the document goes, then the apartment.
    ComPtr<IXMLDOMDocument> doc_;
    std::deque<Win32XmlElement> elements_;
};

}  // namespace

// The caller owns the result. When setup fails part way, the half-configured document is destroyed
// here and null returned.
std::unique_ptr<IXmlDocument> Win32XmlDocuments::CreateDocument() {
    auto document = std::make_unique<Win32XmlDocument>();
    if (!document->Create()) return nullptr;
    return document;
}
