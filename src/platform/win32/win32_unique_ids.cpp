/*
 * Creates a new UUID and returns it in its 36-character text form, without braces, or nullopt on
 * failure.
 */
#include "platform/win32/win32_unique_ids.h"

#include <windows.h>

#include <rpc.h>

std::optional<std::wstring> Win32UniqueIds::CreateUniqueIdText() {
    UUID id{};
    // RPC_S_UUID_LOCAL_ONLY (unique on this computer only) counts as failure.
    if (::UuidCreate(&id) != RPC_S_OK) return std::nullopt;
    RPC_WSTR text = nullptr;
    if (::UuidToStringW(&id, &text) != RPC_S_OK || text == nullptr) return std::nullopt;
    // Copied first, since the RPC runtime allocated the text and it is freed next.
    std::wstring result(reinterpret_cast<wchar_t*>(text));
    ::RpcStringFreeW(&text);
    return result;
}
