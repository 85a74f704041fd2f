// XML documents over libxml2's tree, for the native tree. The parser never
// loads a document type, substitutes no entities and opens no file or
// network address.
#pragma once

#include "platform/xml_documents.h"

class CLibxml2Documents : public IXmlDocuments {
  public:
    CLibxml2Documents();
    std::unique_ptr<IXmlDocument> CreateDocument() override;
};
