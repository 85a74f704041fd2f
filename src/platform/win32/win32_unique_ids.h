/*
 * Declares the IUniqueIds implementation that takes its text from RPC UUIDs.
 */
#pragma once

#include "platform/unique_ids.h"

class Win32UniqueIds : public IUniqueIds {
  public:
    std::optional<std::wstring> CreateUniqueIdText() override;
};
