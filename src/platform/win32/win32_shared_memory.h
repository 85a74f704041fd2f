/*
 * Declares the stateless Win32 implementation of ISharedMemory; the caller holds the mapping and
 * the view and releases both.
 */
#pragma once

#include "platform/shared_memory.h"

class Win32SharedMemory : public ISharedMemory {
  public:
    MappingHandle CreateOrOpen(const std::wstring& name, std::uint32_t size,
                               bool& existed) override;
    void* MapView(MappingHandle mapping, std::uint32_t size) override;
    void UnmapView(void* view) override;
    void CloseMapping(MappingHandle mapping) override;
};
