// RAII owners for the Win32 handles the module holds.
#pragma once

#include <windows.h>

#include <winspool.h>

#include <utility>

// Sole owner of one handle. Traits supply the value that stands for no handle and the call that
// closes one, so one class serves handles with different conventions. Copying is deleted because
// two owners would close the same handle twice.
template <typename Handle, typename Traits>
class UniqueHandle {
  public:
    UniqueHandle() = default;
    explicit UniqueHandle(Handle h) : h_(h) {}
    ~UniqueHandle() { reset(); }
    // The source is left with the invalid value, so its destructor closes nothing.
    UniqueHandle(UniqueHandle&& o) noexcept : h_(std::exchange(o.h_, Traits::Invalid())) {}
    UniqueHandle& operator=(UniqueHandle&& o) noexcept {
        // The source is emptied before reset closes the handle held here.
        if (this != &o) reset(std::exchange(o.h_, Traits::Invalid()));
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;

    Handle get() const { return h_; }
    explicit operator bool() const { return h_ != Traits::Invalid(); }
    // Gives up ownership without closing; closing the result is then up to the caller.
    Handle release() { return std::exchange(h_, Traits::Invalid()); }
    // Closes what is held, then takes over h. Passing the handle already held would close it and
    // keep the dead value.
    void reset(Handle h = Traits::Invalid()) {
        if (h_ != Traits::Invalid()) Traits::Close(h_);
        h_ = h;
    }

  private:
    Handle h_ = Traits::Invalid();
};

struct KernelHandleTraits {
    // CreateFileW reports failure with INVALID_HANDLE_VALUE, which is not this empty value, so its
    // callers must test for it themselves and keep it from being closed here.
    static HANDLE Invalid() { return nullptr; }
    static void Close(HANDLE h) { ::CloseHandle(h); }
};
struct FindHandleTraits {
    // Matches what FindFirstFileW returns on failure, so its result can be wrapped directly and
    // tested with operator bool.
    static HANDLE Invalid() { return INVALID_HANDLE_VALUE; }
    static void Close(HANDLE h) { ::FindClose(h); }
};
struct RegistryKeyTraits {
    static HKEY Invalid() { return nullptr; }
    static void Close(HKEY h) { ::RegCloseKey(h); }
};
struct FontTraits {
    static HFONT Invalid() { return nullptr; }
    static void Close(HFONT h) { ::DeleteObject(h); }
};
struct BrushTraits {
    static HBRUSH Invalid() { return nullptr; }
    static void Close(HBRUSH h) { ::DeleteObject(h); }
};
struct ModuleTraits {
    static HMODULE Invalid() { return nullptr; }
    static void Close(HMODULE h) { ::FreeLibrary(h); }
};
struct MappedViewTraits {
    static void* Invalid() { return nullptr; }
    static void Close(void* v) { ::UnmapViewOfFile(v); }
};
struct PrinterHandleTraits {
    static HANDLE Invalid() { return nullptr; }
    static void Close(HANDLE h) { ::ClosePrinter(h); }
};
struct DeviceContextTraits {
    static HDC Invalid() { return nullptr; }
    // DeleteDC is for contexts that were created; one borrowed with GetDC goes back through
    // ReleaseDC.
    static void Close(HDC dc) { ::DeleteDC(dc); }
};
struct BitmapTraits {
    static HBITMAP Invalid() { return nullptr; }
    // A bitmap still selected into a device context is not deleted, so it has to be selected out
    // first.
    static void Close(HBITMAP b) { ::DeleteObject(b); }
};
struct ActivationContextTraits {
    static HANDLE Invalid() { return INVALID_HANDLE_VALUE; }
    static void Close(HANDLE h) { ::ReleaseActCtx(h); }
};

using UniqueKernelHandle = UniqueHandle<HANDLE, KernelHandleTraits>;
using UniqueFindHandle = UniqueHandle<HANDLE, FindHandleTraits>;
using UniqueRegistryKey = UniqueHandle<HKEY, RegistryKeyTraits>;
using UniqueFont = UniqueHandle<HFONT, FontTraits>;
using UniqueBrush = UniqueHandle<HBRUSH, BrushTraits>;
using UniqueModule = UniqueHandle<HMODULE, ModuleTraits>;
using UniqueMappedView = UniqueHandle<void*, MappedViewTraits>;
using UniqueActivationContext = UniqueHandle<HANDLE, ActivationContextTraits>;
// A printer opened by OpenPrinterW.
using UniquePrinterHandle = UniqueHandle<HANDLE, PrinterHandleTraits>;
// A device or information context made by CreateDCW, CreateICW or
// CreateCompatibleDC.
using UniqueDeviceContext = UniqueHandle<HDC, DeviceContextTraits>;
using UniqueBitmap = UniqueHandle<HBITMAP, BitmapTraits>;
