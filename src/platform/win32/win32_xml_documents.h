// XML documents over MSXML 6.0, through COM. Documents never load a document
// type or an external resource; writing goes through the shared serializer,
// so the bytes match the native tree's.
#pragma once

#include "platform/xml_documents.h"

class Win32XmlDocuments : public IXmlDocuments {
  public:
    std::unique_ptr<IXmlDocument> CreateDocument() override;
};
