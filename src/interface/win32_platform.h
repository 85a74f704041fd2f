// Every real implementation of the platform seams in one place, wired into a
// Platform: what the DLL runs on, and what the win32 tests use.
#pragma once

#include "platform/platform.h"
#include "platform/win32/win32_drive_types.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_module_info.h"
#include "platform/win32/win32_name_ordering.h"
#include "platform/win32/win32_network_enumeration.h"
#include "platform/win32/win32_os_version.h"
#include "platform/win32/win32_printing.h"
#include "platform/win32/win32_processes.h"
#include "platform/win32/win32_registry.h"
#include "platform/win32/win32_shared_memory.h"
#include "platform/win32/win32_shell_folders.h"
#include "platform/win32/win32_unique_ids.h"
#include "platform/win32/win32_xml_documents.h"
#include "ui/win32_message_boxes.h"

// Owns one object per seam by value and hands out a Platform that merely points at them. The
// pointers lead into this very struct, so it must outlive every Platform taken from it and stay
// where it is: a copy or move would leave earlier tables aimed at the old object. CModuleRuntime
// keeps to this by declaring platform_ ahead of app_, which makes it constructed first and
// destroyed last.
struct Win32Platform {
    Win32FileSystem fileSystem;
    Win32Registry registry;
    Win32OsVersion osVersion;
    Win32SharedMemory sharedMemory;
    Win32UniqueIds uniqueIds;
    Win32ModuleInfo moduleInfo;
    Win32MessageBoxes messageBoxes;
    Win32Processes processes;
    Win32Printing printing;
    Win32ShellFolders shellFolders;
    Win32XmlDocuments xmlDocuments;
    Win32DriveTypes driveTypes;
    Win32NetworkEnumeration network;
    Win32NameOrdering nameOrdering;

    // Each call builds a new table over the same members, so two tables share their state. A new
    // seam needs both a member above and a line here.
    Platform platform() {
        Platform p;
        p.fileSystem = &fileSystem;
        p.registry = &registry;
        p.osVersion = &osVersion;
        p.sharedMemory = &sharedMemory;
        p.uniqueIds = &uniqueIds;
        p.moduleInfo = &moduleInfo;
        p.messageBoxes = &messageBoxes;
        p.processes = &processes;
        p.printing = &printing;
        p.shellFolders = &shellFolders;
        p.xmlDocuments = &xmlDocuments;
        p.driveTypes = &driveTypes;
        p.network = &network;
        p.nameOrdering = &nameOrdering;
        return p;
    }
};
