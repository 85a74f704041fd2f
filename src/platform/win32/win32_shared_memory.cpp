/*
 * Shares memory through mappings backed by the paging file rather than a file on disk.
 * CreateOrOpen gives the mapping and MapView an address in it; the two are released separately, by
 * CloseMapping and UnmapView.
 */
#include "platform/win32/win32_shared_memory.h"

#include <windows.h>

MappingHandle Win32SharedMemory::CreateOrOpen(const std::wstring& name, std::uint32_t size,
                                              bool& existed) {
    // An empty name makes an unnamed mapping, which cannot meet an existing one.
    HANDLE mapping = ::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, size,
                                          name.empty() ? nullptr : name.c_str());
    // Read the last error before any other call can change it. An existing mapping keeps the size
    // it was created with, whatever size says.
    existed = mapping != nullptr && ::GetLastError() == ERROR_ALREADY_EXISTS;
    return reinterpret_cast<MappingHandle>(mapping);
}

void* Win32SharedMemory::MapView(MappingHandle mapping, std::uint32_t size) {
    return ::MapViewOfFile(reinterpret_cast<HANDLE>(mapping), FILE_MAP_READ | FILE_MAP_WRITE, 0, 0,
                           size);
}

void Win32SharedMemory::UnmapView(void* view) { ::UnmapViewOfFile(view); }

void Win32SharedMemory::CloseMapping(MappingHandle mapping) {
    ::CloseHandle(reinterpret_cast<HANDLE>(mapping));
}
