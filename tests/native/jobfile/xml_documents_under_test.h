// The real XML documents of the tree being built: MSXML on Win32, libxml2
// natively. The job file tests run against whichever it is.
#pragma once

#ifdef _WIN32
#include "platform/win32/win32_xml_documents.h"
using TreeXmlDocuments = Win32XmlDocuments;
#else
#include "platform/native/libxml2_documents.h"
using TreeXmlDocuments = CLibxml2Documents;
#endif
