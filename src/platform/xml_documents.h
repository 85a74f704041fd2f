// XML documents, as the job file relies on them: build a document of elements
// with attributes in order and write it out, or read one and find its elements
// by tag name. Each tree has one real implementation (MSXML on Win32, libxml2
// natively); both write through the shared serializer (xml_serializer.h) so
// the bytes are the same everywhere.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class IXmlElement {
  public:
    virtual ~IXmlElement() = default;
    // Appends an empty child element; null when it cannot be created. The
    // element belongs to its document.
    virtual IXmlElement* AppendElement(const std::wstring& name) = 0;
    // Adds an attribute after the ones already set; false when it cannot.
    virtual bool SetAttribute(const std::wstring& name, const std::wstring& value) = 0;
    // The value of the attribute of that name (case-sensitive); nullopt when
    // the element has none.
    virtual std::optional<std::wstring> Attribute(const std::wstring& name) = 0;
};

class IXmlDocument {
  public:
    virtual ~IXmlDocument() = default;
    // Creates the root element as the only child of an empty document; null
    // when it cannot (also when the document already has a root).
    virtual IXmlElement* CreateRoot(const std::wstring& name) = 0;
    // The document as UTF-8 bytes: no byte order mark, no declaration, one
    // line, one trailing line feed. nullopt when it has no root or holds a
    // value XML cannot carry (a control character other than tab, line feed
    // and carriage return, a lone surrogate, U+FFFE or U+FFFF).
    virtual std::optional<std::string> Save() = 0;
    // Replaces the document with the one parsed from text: UTF-8 without a
    // byte order mark or declaration. No document type, external resource or
    // network address is ever read. False when the text is not well-formed.
    virtual bool Load(std::string_view utf8Text) = 0;
    // Every element of that tag name, in document order; nullopt when the
    // document cannot be searched. The elements belong to the document.
    virtual std::optional<std::vector<IXmlElement*>> ElementsByTagName(
        const std::wstring& name) = 0;
};

class IXmlDocuments {
  public:
    virtual ~IXmlDocuments() = default;
    // A new, empty document; null when none can be created.
    virtual std::unique_ptr<IXmlDocument> CreateDocument() = 0;
};
