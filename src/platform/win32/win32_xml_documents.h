// XML documents over MSXML 6.0, through COM, for reading job files.
// Documents never load a document type or an external resource.
#pragma once

#include "platform/xml_documents.h"

class Win32XmlDocuments : public IXmlDocuments {
  public:
    std::unique_ptr<IXmlDocument> CreateDocument() override;
};
