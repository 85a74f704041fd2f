#include "platform/win32/win32_xml_documents.h"

#include <msxml2.h>
#include <objbase.h>
#include <oleauto.h>
#include <windows.h>

#include <deque>
#include <limits>
#include <utility>

#include "platform/xml_serializer.h"

namespace {

// IXMLDOMDocument2 (for setProperty); libuuid does not carry it.
constexpr IID kIidXmlDomDocument2 = {
    0x2933BF95, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};

// Owns one reference to a COM interface.
template <typename T>
class ComPtr {
  public:
    ComPtr() = default;
    ~ComPtr() { reset(); }
    ComPtr(ComPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    ComPtr& operator=(ComPtr&& o) noexcept {
        if (this != &o) {
            reset();
            p_ = std::exchange(o.p_, nullptr);
        }
        return *this;
    }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    // For out parameters: releases what is held first.
    T** put() {
        reset();
        return &p_;
    }
    void reset() {
        if (p_ != nullptr) std::exchange(p_, nullptr)->Release();
    }
    template <typename U>
    ComPtr<U> As(const IID& iid) const {
        ComPtr<U> other;
        if (p_ != nullptr) p_->QueryInterface(iid, reinterpret_cast<void**>(other.put()));
        return other;
    }

  private:
    T* p_ = nullptr;
};

class BString {
  public:
    BString() = default;
    explicit BString(const std::wstring& text)
        : b_(::SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
    ~BString() { ::SysFreeString(b_); }
    BString(const BString&) = delete;
    BString& operator=(const BString&) = delete;
    BSTR get() const { return b_; }
    BSTR* put() {
        ::SysFreeString(b_);
        b_ = nullptr;
        return &b_;
    }
    std::wstring Text() const {
        return b_ != nullptr ? std::wstring(b_, ::SysStringLen(b_)) : std::wstring();
    }
    void Adopt(BSTR b) {
        ::SysFreeString(b_);
        b_ = b;
    }

  private:
    BSTR b_ = nullptr;
};

class Variant {
  public:
    Variant() { ::VariantInit(&v_); }
    ~Variant() { ::VariantClear(&v_); }
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;
    VARIANT* put() {
        ::VariantClear(&v_);
        return &v_;
    }
    const VARIANT& get() const { return v_; }

  private:
    VARIANT v_;
};

// COM for the life of one document. A thread that already runs COM in
// another model keeps it; the document then works in that model.
class ComApartment {
  public:
    ComApartment() : hr_(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ~ComApartment() {
        if (SUCCEEDED(hr_)) ::CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

  private:
    HRESULT hr_;
};

bool SetBoolProperty(IXMLDOMDocument2* doc, const wchar_t* name, bool value) {
    BString property{std::wstring(name)};
    VARIANT v;
    ::VariantInit(&v);
    v.vt = VT_BOOL;
    v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    return SUCCEEDED(doc->setProperty(property.get(), v));
}

std::wstring NodeName(IXMLDOMNode* node) {
    BString name;
    if (FAILED(node->get_nodeName(name.put()))) return {};
    return name.Text();
}

class Win32XmlDocument;

class Win32XmlElement : public IXmlElement {
  public:
    Win32XmlElement(Win32XmlDocument& document, ComPtr<IXMLDOMElement> element)
        : document_(document), element_(std::move(element)) {}
    IXmlElement* AppendElement(const std::wstring& name) override;
    bool SetAttribute(const std::wstring& name, const std::wstring& value) override;
    std::optional<std::wstring> Attribute(const std::wstring& name) override;

  private:
    Win32XmlDocument& document_;
    ComPtr<IXMLDOMElement> element_;
};

class Win32XmlDocument : public IXmlDocument {
  public:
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
        ComPtr<IXMLDOMDocument2> doc2 = doc_.As<IXMLDOMDocument2>(kIidXmlDomDocument2);
        if (!doc2 || !SetBoolProperty(doc2.get(), L"ProhibitDTD", true)) return false;
        return true;
    }

    IXmlElement* CreateRoot(const std::wstring& name) override {
        ComPtr<IXMLDOMElement> existing;
        if (SUCCEEDED(doc_->get_documentElement(existing.put())) && existing) return nullptr;
        ComPtr<IXMLDOMElement> root = NewElement(name);
        if (!root) return nullptr;
        ComPtr<IXMLDOMNode> added;
        if (FAILED(doc_->appendChild(root.get(), added.put()))) return nullptr;
        return Wrap(std::move(root));
    }

    std::optional<std::string> Save() override {
        if (unwritable_) return std::nullopt;
        ComPtr<IXMLDOMElement> root;
        if (FAILED(doc_->get_documentElement(root.put())) || !root) return std::nullopt;
        CXmlSerializer out;
        if (!Write(out, root.get())) return std::nullopt;
        return out.Finish();
    }

    bool Load(std::string_view utf8Text) override {
        elements_.clear();
        unwritable_ = false;
        if (utf8Text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max() / 2))
            return false;
        std::wstring wide;
        if (!utf8Text.empty()) {
            const int size = static_cast<int>(utf8Text.size());
            const int length = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8Text.data(),
                                                     size, nullptr, 0);
            if (length <= 0) return false;
            wide.resize(static_cast<std::size_t>(length));
            if (::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8Text.data(), size,
                                      wide.data(), length) != length)
                return false;
        }
        BString text(wide);
        if (text.get() == nullptr && !wide.empty()) return false;
        VARIANT_BOOL ok = VARIANT_FALSE;
        if (doc_->loadXML(text.get(), &ok) != S_OK || ok != VARIANT_TRUE) return false;
        // A document type is refused before parsing; should one get here, it
        // is refused all the same.
        ComPtr<IXMLDOMDocumentType> doctype;
        if (SUCCEEDED(doc_->get_doctype(doctype.put())) && doctype) return false;
        ComPtr<IXMLDOMElement> root;
        return SUCCEEDED(doc_->get_documentElement(root.put())) && root;
    }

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
            found.push_back(Wrap(std::move(element)));
        }
        return found;
    }

    ComPtr<IXMLDOMElement> NewElement(const std::wstring& name) {
        ComPtr<IXMLDOMElement> element;
        BString tag(name);
        if (name.empty() || FAILED(doc_->createElement(tag.get(), element.put()))) element.reset();
        return element;
    }
    IXmlElement* Wrap(ComPtr<IXMLDOMElement> element) {
        return &elements_.emplace_back(*this, std::move(element));
    }
    // A value that cannot be written spoils the whole document.
    void MarkUnwritable() { unwritable_ = true; }

  private:
    static bool Write(CXmlSerializer& out, IXMLDOMElement* element) {
        out.StartElement(NodeName(element));
        ComPtr<IXMLDOMNamedNodeMap> attributes;
        if (FAILED(element->get_attributes(attributes.put())) || !attributes) return false;
        long count = 0;
        if (FAILED(attributes->get_length(&count))) return false;
        for (long i = 0; i < count; ++i) {
            ComPtr<IXMLDOMNode> attribute;
            if (FAILED(attributes->get_item(i, attribute.put())) || !attribute) return false;
            BString value;
            if (FAILED(attribute->get_text(value.put()))) return false;
            out.Attribute(NodeName(attribute.get()), value.Text());
        }
        ComPtr<IXMLDOMNode> child;
        if (FAILED(element->get_firstChild(child.put()))) return false;
        while (child) {
            DOMNodeType type = NODE_INVALID;
            if (FAILED(child->get_nodeType(&type))) return false;
            if (type == NODE_ELEMENT) {
                ComPtr<IXMLDOMElement> childElement = child.As<IXMLDOMElement>(IID_IXMLDOMElement);
                if (!childElement || !Write(out, childElement.get())) return false;
            }
            ComPtr<IXMLDOMNode> next;
            if (FAILED(child->get_nextSibling(next.put()))) return false;
            child = std::move(next);
        }
        out.EndElement();
        return true;
    }

    // Declared first, so COM outlives every interface below.
    ComApartment apartment_;
    ComPtr<IXMLDOMDocument> doc_;
    std::deque<Win32XmlElement> elements_;
    bool unwritable_ = false;
};

IXmlElement* Win32XmlElement::AppendElement(const std::wstring& name) {
    ComPtr<IXMLDOMElement> child = document_.NewElement(name);
    if (!child) return nullptr;
    ComPtr<IXMLDOMNode> added;
    if (FAILED(element_->appendChild(child.get(), added.put()))) return nullptr;
    return document_.Wrap(std::move(child));
}

bool Win32XmlElement::SetAttribute(const std::wstring& name, const std::wstring& value) {
    if (name.empty() || !IsXmlText(name) || !IsXmlText(value)) {
        document_.MarkUnwritable();
        return false;
    }
    BString attributeName(name);
    VARIANT v;
    ::VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = ::SysAllocStringLen(value.data(), static_cast<UINT>(value.size()));
    if (v.bstrVal == nullptr) return false;
    const HRESULT hr = element_->setAttribute(attributeName.get(), v);
    ::VariantClear(&v);
    return SUCCEEDED(hr);
}

std::optional<std::wstring> Win32XmlElement::Attribute(const std::wstring& name) {
    BString attributeName(name);
    Variant value;
    if (element_->getAttribute(attributeName.get(), value.put()) != S_OK) return std::nullopt;
    if (value.get().vt != VT_BSTR) return std::nullopt;
    const BSTR text = value.get().bstrVal;
    return text != nullptr ? std::wstring(text, ::SysStringLen(text)) : std::wstring();
}

}  // namespace

std::unique_ptr<IXmlDocument> Win32XmlDocuments::CreateDocument() {
    auto document = std::make_unique<Win32XmlDocument>();
    if (!document->Create()) return nullptr;
    return document;
}
