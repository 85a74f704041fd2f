// Every fake of the platform in one place, wired into a Platform.
#pragma once

#include "platform/fake/fake_drive_types.h"
#include "platform/fake/fake_file_system.h"
#include "platform/fake/fake_message_boxes.h"
#include "platform/fake/fake_module_info.h"
#include "platform/fake/fake_name_ordering.h"
#include "platform/fake/fake_network_enumeration.h"
#include "platform/fake/fake_os_version.h"
#include "platform/fake/fake_printing.h"
#include "platform/fake/fake_processes.h"
#include "platform/fake/fake_registry.h"
#include "platform/fake/fake_shared_memory.h"
#include "platform/fake/fake_shell_folders.h"
#include "platform/fake/fake_unique_ids.h"
#include "platform/platform.h"

// Holds the fakes by value, so a test can change a fake's fields or read its counters directly
// while the code under test reaches the same object through the Platform.
struct FakePlatform {
    FakeFileSystem fileSystem;
    FakeRegistry registry;
    FakeOsVersion osVersion;
    FakeSharedMemory sharedMemory;
    FakeUniqueIds uniqueIds;
    FakeModuleInfo moduleInfo;
    FakeMessageBoxes messageBoxes;
    FakeProcesses processes;
    FakePrinting printing;
    FakeShellFolders shellFolders;
    FakeDriveTypes driveTypes;
    FakeNetworkEnumeration network;
    FakeNameOrdering nameOrdering;

    // The result holds addresses of this object's members, so it must not be used after this
    // FakePlatform is gone. Two calls give two Platforms over the same fakes, with set-up and
    // counters shared between them. A fake added as a member above also needs its assignment here,
    // or the Platform will not point to it.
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
        p.driveTypes = &driveTypes;
        p.network = &network;
        p.nameOrdering = &nameOrdering;
        return p;
    }
};
