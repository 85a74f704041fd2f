// The platform headers come first: they rename DrawText, and every
// declaration of the canvas must see the same name.
#include <windows.h>
#include <winspool.h>

#include "print_job/win32/gdi_print_spooler.h"

#include "platform/win32/win32_printing.h"
#include "print_job/driver_papers.h"
#include "print_job/win32/device_page_setup.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "sheaf/win32/sheaf_gdi_canvas.h"

namespace {

class UniquePrinter {
  public:
    UniquePrinter() = default;
    explicit UniquePrinter(const std::wstring& name) {
        if (!::OpenPrinterW(const_cast<wchar_t*>(name.c_str()), &h_, nullptr)) h_ = nullptr;
    }
    ~UniquePrinter() {
        if (h_) ::ClosePrinter(h_);
    }
    UniquePrinter(UniquePrinter&& other) noexcept : h_(std::exchange(other.h_, nullptr)) {}
    UniquePrinter& operator=(UniquePrinter&& other) noexcept {
        if (this != &other) {
            if (h_) ::ClosePrinter(h_);
            h_ = std::exchange(other.h_, nullptr);
        }
        return *this;
    }
    HANDLE get() const { return h_; }
    explicit operator bool() const { return h_ != nullptr; }

  private:
    HANDLE h_ = nullptr;
};

struct DcDeleter {
    void operator()(HDC dc) const {
        if (dc) ::DeleteDC(dc);
    }
};
using UniqueDc = std::unique_ptr<std::remove_pointer_t<HDC>, DcDeleter>;
struct BitmapDeleter {
    void operator()(HBITMAP b) const {
        if (b) ::DeleteObject(b);
    }
};
using UniqueBitmap = std::unique_ptr<std::remove_pointer_t<HBITMAP>, BitmapDeleter>;

class CGdiPrintDocument : public IPrintDocument {
  public:
    CGdiPrintDocument(std::wstring printer, UniquePrinter handle, std::vector<BYTE> mode,
                      DriverPapers papers)
        : printer_(std::move(printer)),
          handleStorage_(std::move(handle)),
          mode_(std::move(mode)),
          papers_(std::move(papers)) {}
    CGdiPrintDocument(const CGdiPrintDocument&) = delete;
    CGdiPrintDocument& operator=(const CGdiPrintDocument&) = delete;
    ~CGdiPrintDocument() override {
        canvas_.reset();
        if (dc_ && started_ && !finished_) ::AbortDoc(dc_.get());
    }

    bool Start(const std::wstring& title, const PageSetup& firstPage, std::wstring& error) {
        if (!Configure(firstPage, error)) return false;
        dc_.reset(::CreateDCW(L"WINSPOOL", printer_.c_str(), nullptr, Mode()));
        if (!dc_) {
            error = L"no device context";
            return false;
        }
        DOCINFOW info{};
        info.cbSize = sizeof(info);
        info.lpszDocName = title.c_str();
        jobId_ = ::StartDocW(dc_.get(), &info);
        if (jobId_ <= 0) {
            error = L"the spooler refused the job";
            return false;
        }
        started_ = true;
        return true;
    }

    bool StartPage(const PageSetup& setup, bool asImage) override {
        if (!dc_) return false;
        if (!(setup == current_)) {
            std::wstring ignored;
            if (!Configure(setup, ignored) || ::ResetDCW(dc_.get(), Mode()) == nullptr)
                return false;
        }
        if (::StartPage(dc_.get()) <= 0) return false;
        area_ = ReadArea(dc_.get());
        asImage_ = asImage;
        if (asImage_) return StartImage();
        canvas_ = std::make_unique<CSheafGdiCanvas>(dc_.get());
        return true;
    }

    SheafPageArea PageArea() override { return asImage_ ? imageArea_ : area_; }
    ISheafCanvas& Canvas() override { return *canvas_; }

    bool EndPage() override {
        canvas_.reset();
        bool ok = true;
        if (asImage_) ok = BlitImage();
        imageDc_.reset();
        bitmap_.reset();
        return ::EndPage(dc_.get()) > 0 && ok;
    }

    bool Finish() override {
        canvas_.reset();
        finished_ = true;
        const bool ok = ::EndDoc(dc_.get()) > 0;
        dc_.reset();
        return ok;
    }

    SpoolerJobState QueryJob() override {
        DWORD needed = 0;
        ::GetJobW(handleStorage_.get(), static_cast<DWORD>(jobId_), 1, nullptr, 0, &needed);
        const DWORD sizeError = ::GetLastError();
        if (needed == 0) {
            // A job the queue no longer holds; any other answer says nothing.
            return sizeError == ERROR_INVALID_PARAMETER ? SpoolerJobState::kGone
                                                        : SpoolerJobState::kCannotTell;
        }
        std::vector<BYTE> buffer(needed);
        if (!::GetJobW(handleStorage_.get(), static_cast<DWORD>(jobId_), 1, buffer.data(), needed,
                       &needed))
            return SpoolerJobState::kCannotTell;
        const DWORD status = reinterpret_cast<JOB_INFO_1W*>(buffer.data())->Status;
        if (status & (JOB_STATUS_ERROR | JOB_STATUS_DELETED | JOB_STATUS_DELETING))
            return SpoolerJobState::kFailed;
        if (status & (JOB_STATUS_PRINTED | JOB_STATUS_COMPLETE)) return SpoolerJobState::kPrinted;
        return SpoolerJobState::kQueued;
    }

  private:
    DEVMODEW* Mode() { return reinterpret_cast<DEVMODEW*>(mode_.data()); }

    // The device settings for a setup, merged by the driver.
    bool Configure(const PageSetup& setup, std::wstring& error) {
        DEVMODEW* mode = Mode();
        if (!ApplyPageSetup(*mode, setup, papers_, error)) return false;
        if (::DocumentPropertiesW(nullptr, handleStorage_.get(),
                                  const_cast<wchar_t*>(printer_.c_str()), mode, mode,
                                  DM_IN_BUFFER | DM_OUT_BUFFER) < 0) {
            error = L"the driver refuses the paper or orientation";
            return false;
        }
        current_ = setup;
        return true;
    }

    static SheafPageArea ReadArea(HDC dc) {
        SheafPageArea a;
        a.paperWidth = ::GetDeviceCaps(dc, PHYSICALWIDTH);
        a.paperHeight = ::GetDeviceCaps(dc, PHYSICALHEIGHT);
        a.drawableLeft = ::GetDeviceCaps(dc, PHYSICALOFFSETX);
        a.drawableTop = ::GetDeviceCaps(dc, PHYSICALOFFSETY);
        a.drawableWidth = ::GetDeviceCaps(dc, HORZRES);
        a.drawableHeight = ::GetDeviceCaps(dc, VERTRES);
        a.unitsPerMillimetreX = ::GetDeviceCaps(dc, LOGPIXELSX) / 25.4;
        a.unitsPerMillimetreY = ::GetDeviceCaps(dc, LOGPIXELSY) / 25.4;
        if (a.paperWidth <= 0 || a.paperHeight <= 0) {
            a.paperWidth = a.drawableWidth;
            a.paperHeight = a.drawableHeight;
            a.drawableLeft = a.drawableTop = 0;
        }
        return a;
    }

    // A page printed as an image: drawn into a bitmap of at most about 150
    // dots per inch, then stretched onto the drawable area.
    bool StartImage() {
        const double dpi = std::max(1.0, area_.unitsPerMillimetreX * 25.4);
        scale_ = std::min(1.0, 150.0 / dpi);
        imageWidth_ = std::max(1, static_cast<int>(std::lround(area_.drawableWidth * scale_)));
        imageHeight_ = std::max(1, static_cast<int>(std::lround(area_.drawableHeight * scale_)));
        imageDc_.reset(::CreateCompatibleDC(nullptr));
        if (!imageDc_) return false;
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = imageWidth_;
        info.bmiHeader.biHeight = -imageHeight_;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 24;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        bitmap_.reset(::CreateDIBSection(imageDc_.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        if (!bitmap_) return false;
        ::SelectObject(imageDc_.get(), bitmap_.get());
        RECT all{0, 0, imageWidth_, imageHeight_};
        ::FillRect(imageDc_.get(), &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        imageArea_ = area_;
        imageArea_.paperWidth *= scale_;
        imageArea_.paperHeight *= scale_;
        imageArea_.drawableLeft *= scale_;
        imageArea_.drawableTop *= scale_;
        imageArea_.drawableWidth = imageWidth_;
        imageArea_.drawableHeight = imageHeight_;
        imageArea_.unitsPerMillimetreX *= scale_;
        imageArea_.unitsPerMillimetreY *= scale_;
        canvas_ = std::make_unique<CSheafGdiCanvas>(imageDc_.get());
        return true;
    }

    bool BlitImage() {
        ::GdiFlush();
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = imageWidth_;
        info.bmiHeader.biHeight = -imageHeight_;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 24;
        info.bmiHeader.biCompression = BI_RGB;
        const int stride = (imageWidth_ * 3 + 3) & ~3;
        std::vector<BYTE> pixels(static_cast<std::size_t>(stride) * imageHeight_);
        if (::GetDIBits(imageDc_.get(), bitmap_.get(), 0, static_cast<UINT>(imageHeight_),
                        pixels.data(), &info, DIB_RGB_COLORS) == 0)
            return false;
        return ::StretchDIBits(dc_.get(), 0, 0, static_cast<int>(area_.drawableWidth),
                               static_cast<int>(area_.drawableHeight), 0, 0, imageWidth_,
                               imageHeight_, pixels.data(), &info, DIB_RGB_COLORS,
                               SRCCOPY) != static_cast<int>(GDI_ERROR);
    }

    std::wstring printer_;
    UniquePrinter handleStorage_;
    std::vector<BYTE> mode_;
    DriverPapers papers_;
    UniqueDc dc_;
    int jobId_ = 0;
    bool started_ = false;
    bool finished_ = false;
    PageSetup current_;
    SheafPageArea area_;
    std::unique_ptr<CSheafGdiCanvas> canvas_;
    bool asImage_ = false;
    double scale_ = 1;
    int imageWidth_ = 0;
    int imageHeight_ = 0;
    SheafPageArea imageArea_;
    UniqueDc imageDc_;
    UniqueBitmap bitmap_;
};

}  // namespace

std::optional<std::wstring> CGdiPrintSpooler::DefaultPrinter() {
    DWORD size = 0;
    ::GetDefaultPrinterW(nullptr, &size);
    if (size == 0 || size > 32768) return std::nullopt;
    std::wstring name(size, L'\0');
    if (!::GetDefaultPrinterW(name.data(), &size)) return std::nullopt;
    name.resize(wcsnlen(name.c_str(), name.size()));
    return name;
}

bool CGdiPrintSpooler::IsInstalled(const std::wstring& printer) {
    return static_cast<bool>(UniquePrinter(printer));
}

std::unique_ptr<IPrintDocument> CGdiPrintSpooler::StartDocument(const std::wstring& printer,
                                                                const std::wstring& title,
                                                                const PageSetup& firstPage,
                                                                std::wstring& error) {
    UniquePrinter handle(printer);
    if (!handle) {
        error = L"the printer cannot be opened";
        return nullptr;
    }
    wchar_t* name = const_cast<wchar_t*>(printer.c_str());
    const LONG size = ::DocumentPropertiesW(nullptr, handle.get(), name, nullptr, nullptr, 0);
    if (size < static_cast<LONG>(sizeof(DEVMODEW)) || size > (1 << 20)) {
        error = L"the driver gives no device settings";
        return nullptr;
    }
    std::vector<BYTE> mode(static_cast<std::size_t>(size), 0);
    if (::DocumentPropertiesW(nullptr, handle.get(), name, reinterpret_cast<DEVMODEW*>(mode.data()),
                              nullptr, DM_OUT_BUFFER) < 0) {
        error = L"the driver gives no device settings";
        return nullptr;
    }
    std::wstring port;
    DWORD needed = 0;
    ::GetPrinterW(handle.get(), 5, nullptr, 0, &needed);
    if (needed > 0 && needed < (1 << 20)) {
        std::vector<BYTE> info(needed);
        if (::GetPrinterW(handle.get(), 5, info.data(), needed, &needed)) {
            const auto* p = reinterpret_cast<PRINTER_INFO_5W*>(info.data());
            if (p->pPortName) port = p->pPortName;
        }
    }
    Win32Printing printing;
    DriverPapers papers = ReadDriverPapers(printing, printer, port);
    auto document = std::make_unique<CGdiPrintDocument>(printer, std::move(handle), std::move(mode),
                                                        std::move(papers));
    if (!document->Start(title, firstPage, error)) return nullptr;
    return document;
}
