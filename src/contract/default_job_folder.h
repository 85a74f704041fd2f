// The folder the save dialog opens in for a job without a file, and where a
// temporary job's re-run job goes: the folder of the last job saved through
// the dialog, else the default job folder named after the resource module's
// product and version. The module and the printing instance both use it.
#pragma once

#include <string>

#include "contract/product_name.h"
#include "platform/platform.h"
#include "settings/printing_key.h"

// The "LastBPJFilePath" value, else BuildDefaultJobFolder. Empty without the
// printing key. Uses the registry, the file system, the module info and the
// shell folders (which may be missing) of platform.
std::wstring DefaultJobFolder(const Platform& platform, CSystemVersion& version,
                              const std::wstring& resourceModulePath,
                              const std::wstring& productName = kProductName);

// <local application data>\Vantrel\<ProductName>\<major.minor of
// FileVersion>\userdata\batchprintjobs, from the version block of the
// resource module, its last level created. Empty without a local application
// data folder.
std::wstring BuildDefaultJobFolder(const Platform& platform,
                                   const std::wstring& resourceModulePath);

// "9.0.1.123" gives "9.0"; a text with fewer than two dots gives "".
std::wstring MajorMinor(const std::wstring& version);

// The resource module a program in programFolder (with its trailing
// backslash) reads the version block from, as the module chooses it: the
// user's locale's, else the en-US one.
std::wstring ResourceModuleIn(IRegistry& registry, IFileSystem& fileSystem,
                              const std::wstring& programFolder,
                              const std::wstring& productName = kProductName);
