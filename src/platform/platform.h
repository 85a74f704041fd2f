// The platform services the core uses, handed down from the composition root.
// Each pointer stays valid for the life of the module.
#pragma once

#include "platform/file_system.h"
#include "platform/message_boxes.h"
#include "platform/module_info.h"
#include "platform/os_version.h"
#include "platform/processes.h"
#include "platform/registry.h"
#include "platform/shared_memory.h"
#include "platform/unique_ids.h"

// Seams declared in their own headers by the layers that need them.
class IPrinting;
class IXmlDocuments;
class IShellFolders;
class IDriveTypes;
class INetworkEnumeration;
class INameOrdering;

struct Platform {
    IFileSystem* fileSystem = nullptr;
    IRegistry* registry = nullptr;
    IOsVersion* osVersion = nullptr;
    ISharedMemory* sharedMemory = nullptr;
    IUniqueIds* uniqueIds = nullptr;
    IModuleInfo* moduleInfo = nullptr;
    IMessageBoxes* messageBoxes = nullptr;
    IProcesses* processes = nullptr;
    IPrinting* printing = nullptr;          // platform/printing.h
    IXmlDocuments* xmlDocuments = nullptr;  // platform/xml_documents.h
    IShellFolders* shellFolders = nullptr;  // platform/shell_folders.h

    // What the folder tree lists through.
    IDriveTypes* driveTypes = nullptr;       // platform/drive_types.h
    INetworkEnumeration* network = nullptr;  // platform/network_enumeration.h
    INameOrdering* nameOrdering = nullptr;   // platform/name_ordering.h
};
