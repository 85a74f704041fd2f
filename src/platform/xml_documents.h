// XML documents, as the job file reads them: parse a document and find its
// elements by tag name and their attributes by name. Each tree has one real
// implementation (MSXML on Win32, libxml2 natively). Writing does not go
// through these documents: the job file writes its text with the shared
// serializer (xml_serializer.h), so the bytes are the same everywhere.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class IXmlElement {
  public:
    virtual ~IXmlElement() = default;
    // Reads the attributes named in names in one pass over the element's
    // attributes: values[i] receives the value of the attribute named
    // names[i] (names are unprefixed and case-sensitive, as a lookup by
    // qualified name finds them). values must be as long as names; its
    // strings are overwritten, so a caller can reuse them for every element.
    // Attributes of other names are passed over. The result is the index of
    // the first name the element has no attribute of, or names.size() when
    // it has them all; the values are then only meaningful before that index.
    virtual std::size_t ReadAttributes(std::span<const std::wstring_view> names,
                                       std::span<std::wstring> values) = 0;
};

class IXmlDocument {
  public:
    virtual ~IXmlDocument() = default;
    // Replaces the document with the one parsed from text: UTF-8 without a
    // byte order mark or declaration. No document type, external resource or
    // network address is ever read. False when the text is not well-formed.
    virtual bool Load(std::string_view utf8Text) = 0;
    // Every element of that tag name, in document order (none before a
    // successful Load); nullopt when the document cannot be searched. The
    // elements belong to the document.
    virtual std::optional<std::vector<IXmlElement*>> ElementsByTagName(
        const std::wstring& name) = 0;
};

class IXmlDocuments {
  public:
    virtual ~IXmlDocuments() = default;
    // A new, empty document; null when none can be created.
    virtual std::unique_ptr<IXmlDocument> CreateDocument() = 0;
};
