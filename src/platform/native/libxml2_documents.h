// XML documents over libxml2, for the native tree: the parser reports the
// elements and their attributes as it reads, and the document keeps just
// those. It never loads a document type, knows no entity beyond the
// predefined ones and opens no file or network address.
#pragma once

#include "platform/xml_documents.h"

class CLibxml2Documents : public IXmlDocuments {
  public:
    CLibxml2Documents();
    std::unique_ptr<IXmlDocument> CreateDocument() override;
};
