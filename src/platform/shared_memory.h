// Named shared memory backed by the paging file.
#pragma once

#include <cstdint>
#include <string>

using MappingHandle = std::uintptr_t;  // 0 for none

class ISharedMemory {
  public:
    virtual ~ISharedMemory() = default;
    // Creates the named object with read and write access, or opens it with
    // its contents when it already exists (existed then tells so). 0 on
    // failure.
    virtual MappingHandle CreateOrOpen(const std::wstring& name, std::uint32_t size,
                                       bool& existed) = 0;
    // Maps the whole object for reading and writing; null on failure.
    virtual void* MapView(MappingHandle mapping, std::uint32_t size) = 0;
    virtual void UnmapView(void* view) = 0;
    virtual void CloseMapping(MappingHandle mapping) = 0;
};
