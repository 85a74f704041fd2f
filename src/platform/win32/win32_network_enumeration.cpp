#include "platform/win32/win32_network_enumeration.h"

#include <windows.h>
// After windows.h, which it needs.
#include <winnetwk.h>

#include <cwchar>
#include <memory>

#include "platform/win32/unique_handles.h"

namespace {

struct NetworkEnumTraits {
    static HANDLE Invalid() { return nullptr; }
    static void Close(HANDLE h) { ::WNetCloseEnum(h); }
};
using UniqueNetworkEnum = UniqueHandle<HANDLE, NetworkEnumTraits>;

// A text of a returned record: the provider writes it into the buffer, so a
// pointer outside the buffer, or a text that does not end inside it, is
// taken as absent rather than read.
std::optional<std::wstring> BufferText(const wchar_t* text, const unsigned char* begin,
                                       const unsigned char* end) {
    if (text == nullptr) return std::nullopt;
    const auto* at = reinterpret_cast<const unsigned char*>(text);
    if (at < begin || at >= end) return std::nullopt;
    const std::size_t room = static_cast<std::size_t>(end - at) / sizeof(wchar_t);
    const std::size_t length = ::wcsnlen(text, room);
    if (length == room) return std::nullopt;
    return std::wstring(text, length);
}

// An owned copy of the texts handed to the platform as a parent record.
struct ParentRecord {
    explicit ParentRecord(const NetworkResource& resource) : source(resource) {
        record.dwScope = resource.scope;
        record.dwType = resource.type;
        record.dwDisplayType = resource.displayType;
        record.dwUsage = resource.usage;
        record.lpLocalName = Text(source.localName);
        record.lpRemoteName = Text(source.remoteName);
        record.lpComment = Text(source.comment);
        record.lpProvider = Text(source.provider);
    }
    static wchar_t* Text(std::optional<std::wstring>& text) {
        return text ? text->data() : nullptr;
    }
    NetworkResource source;
    NETRESOURCEW record{};
};

}  // namespace

NetworkListing Win32NetworkEnumeration::ListResources(std::uint32_t scope,
                                                      const NetworkResource* parent) {
    NetworkListing listing;
    std::unique_ptr<ParentRecord> parentRecord;
    if (parent != nullptr) parentRecord = std::make_unique<ParentRecord>(*parent);

    HANDLE opened = nullptr;
    const DWORD openError = ::WNetOpenEnumW(
        scope, RESOURCETYPE_ANY, 0, parentRecord ? &parentRecord->record : nullptr, &opened);
    if (openError != NO_ERROR) {
        listing.error = openError;
        return listing;
    }
    UniqueNetworkEnum enumeration(opened);

    // One zero-filled buffer; the entries are copied out before it goes.
    auto buffer = std::make_unique<unsigned char[]>(kBufferBytes);
    DWORD count = 0xFFFFFFFF;
    DWORD size = kBufferBytes;
    const DWORD enumError = ::WNetEnumResourceW(enumeration.get(), &count, buffer.get(), &size);
    if (enumError != NO_ERROR) {
        listing.error = enumError;
        return listing;
    }
    // The count comes from the provider: never read records past the buffer.
    const DWORD fits = kBufferBytes / sizeof(NETRESOURCEW);
    if (count > fits) count = fits;

    const unsigned char* begin = buffer.get();
    const unsigned char* end = begin + kBufferBytes;
    const auto* records = reinterpret_cast<const NETRESOURCEW*>(begin);
    listing.entries.reserve(count);
    for (DWORD i = 0; i < count; ++i) {
        const NETRESOURCEW& record = records[i];
        NetworkResource entry;
        entry.scope = record.dwScope;
        entry.type = record.dwType;
        entry.displayType = record.dwDisplayType;
        entry.usage = record.dwUsage;
        entry.localName = BufferText(record.lpLocalName, begin, end);
        entry.remoteName = BufferText(record.lpRemoteName, begin, end);
        entry.comment = BufferText(record.lpComment, begin, end);
        entry.provider = BufferText(record.lpProvider, begin, end);
        listing.entries.push_back(std::move(entry));
    }
    return listing;
}
