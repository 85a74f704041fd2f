// The platform headers come first: they rename DrawText, and every
// declaration of the canvas must see the same name.
#include <windows.h>
#include <winspool.h>

#include "print_job/win32/gdi_print_spooler.h"

#include "platform/win32/unique_handles.h"
#include "print_job/driver_papers.h"
#include "print_job/win32/device_page_setup.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "sheaf/win32/sheaf_gdi_canvas.h"

namespace {

// One spool job drawn through a printer device context. Start must succeed first; then each page
// runs StartPage, drawing on Canvas, and EndPage, and Finish closes the job. A page is drawn
// straight onto the printer, or into a bitmap that EndPage copies over. The device settings in
// mode_ are shared by all pages and changed only through Configure. The opened printer is kept
// beside the device context so that QueryJob still works after Finish has released the context.
class CGdiPrintDocument : public IPrintDocument {
  public:
    CGdiPrintDocument(std::wstring printer, std::unique_ptr<IOpenPrinter> opened,
                      std::vector<std::byte> mode, DriverPapers papers)
        : printer_(std::move(printer)),
          opened_(std::move(opened)),
          mode_(std::move(mode)),
          papers_(std::move(papers)) {}
    CGdiPrintDocument(const CGdiPrintDocument&) = delete;
    CGdiPrintDocument& operator=(const CGdiPrintDocument&) = delete;
    ~CGdiPrintDocument() override {
        canvas_.reset();
        // Aborts only a job that StartDoc accepted and Finish has not ended. The canvas goes first
        // because it draws on this device context.
        if (dc_ && started_ && !finished_) ::AbortDoc(dc_.get());
    }

    bool Start(const std::wstring& title, const PageSetup& firstPage, std::wstring& error) {
        // The settings must be complete before the device context is created from them, as some
        // drivers take the paper only at the start of a job.
        if (!Configure(firstPage, error)) return false;
        dc_.reset(::CreateDCW(L"WINSPOOL", printer_.c_str(), nullptr, Mode()));
        if (!dc_) {
            error = L"no device context";
            return false;
        }
        DOCINFOW info{};
        info.cbSize = sizeof(info);
        info.lpszDocName = title.c_str();
        // A positive result is the spooler's job identifier, which QueryJob uses later.
        jobId_ = ::StartDocW(dc_.get(), &info);
        if (jobId_ <= 0) {
            error = L"the spooler refused the job";
            return false;
        }
        started_ = true;
        return true;
    }

    bool StartPage(const PageSetup& setup, bool asImage) override {
        // Finish releases the device context, so a page asked for after it is refused here.
        if (!dc_) return false;
        // The context is reset only when the setup differs from the one in force. Start already
        // applied the first page's setup, so a first page with that setup goes straight on.
        // ResetDC has to come before StartPage, since it is not allowed inside a page.
        if (!(setup == current_)) {
            std::wstring ignored;
            if (!Configure(setup, ignored) || ::ResetDCW(dc_.get(), Mode()) == nullptr)
                return false;
        }
        if (::StartPage(dc_.get()) <= 0) return false;
        // Read again for each page, because a new paper or orientation changes the area.
        area_ = ReadArea(dc_.get());
        asImage_ = asImage;
        if (asImage_) return StartImage();
        canvas_ = std::make_unique<CSheafGdiCanvas>(dc_.get());
        return true;
    }

    // The caller must lay the page out in the units of the surface it draws on: the bitmap's for
    // an image page, the printer's otherwise.
    SheafPageArea PageArea() override { return asImage_ ? imageArea_ : area_; }
    ISheafCanvas& Canvas() override { return *canvas_; }

    bool EndPage() override {
        canvas_.reset();
        bool ok = true;
        if (asImage_) ok = BlitImage();
        // The memory context goes before the bitmap, because GDI does not delete a bitmap that is
        // still selected into a context.
        imageDc_.reset();
        bitmap_.reset();
        // The page is ended even when copying the image failed, and the failure is still reported.
        return ::EndPage(dc_.get()) > 0 && ok;
    }

    bool Finish() override {
        canvas_.reset();
        // Set before EndDoc, so the destructor does not abort the job even when EndDoc fails.
        finished_ = true;
        const bool ok = ::EndDoc(dc_.get()) > 0;
        dc_.reset();
        return ok;
    }

    SpoolerJobState QueryJob() override {
        std::uint32_t status = 0;
        switch (opened_->ReadJobStatus(jobId_, status)) {
            case SpooledJobRead::kGone:
                return SpoolerJobState::kGone;
            case SpooledJobRead::kCannotTell:
                return SpoolerJobState::kCannotTell;
            case SpooledJobRead::kRead:
                break;
        }
        // Failure is tested first, so a job flagged both printed and in error counts as failed.
        // With none of these flags it is still queued.
        if (status & (JOB_STATUS_ERROR | JOB_STATUS_DELETED | JOB_STATUS_DELETING))
            return SpoolerJobState::kFailed;
        if (status & (JOB_STATUS_PRINTED | JOB_STATUS_COMPLETE)) return SpoolerJobState::kPrinted;
        return SpoolerJobState::kQueued;
    }

  private:
    // Fetched afresh for each use: MergeDeviceSettings is handed the vector itself, and a resize
    // would leave an older pointer dangling.
    DEVMODEW* Mode() { return reinterpret_cast<DEVMODEW*>(mode_.data()); }

    // The device settings for a setup, merged by the driver.
    bool Configure(const PageSetup& setup, std::wstring& error) {
        DEVMODEW* mode = Mode();
        if (!ApplyPageSetup(*mode, setup, papers_, error)) return false;
        if (!opened_->MergeDeviceSettings(mode_)) {
            error = L"the driver refuses the paper or orientation";
            return false;
        }
        // Recorded only once the driver has accepted the setup; StartPage compares the next page
        // against it.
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
        // LOGPIXELS is in dots per inch, so 600 becomes about 23.6 units per millimetre.
        a.unitsPerMillimetreX = ::GetDeviceCaps(dc, LOGPIXELSX) / 25.4;
        a.unitsPerMillimetreY = ::GetDeviceCaps(dc, LOGPIXELSY) / 25.4;
        // A device that reports no physical page gets its drawable area as the whole paper,
        // without margins.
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
        // A 600 dpi printer gives 0.25, so 4800 dots across become 1200 pixels. At 150 dpi or less
        // the scale stays 1 and the image is never enlarged. The horizontal resolution sets the
        // scale for both axes.
        scale_ = std::min(1.0, 150.0 / dpi);
        // At least one pixel a side, since a bitmap cannot have a side of 0.
        imageWidth_ = std::max(1, static_cast<int>(std::lround(area_.drawableWidth * scale_)));
        imageHeight_ = std::max(1, static_cast<int>(std::lround(area_.drawableHeight * scale_)));
        imageDc_.reset(::CreateCompatibleDC(nullptr));
        if (!imageDc_) return false;
        BITMAPINFO info = ImageInfo();
        void* bits = nullptr;
        bitmap_.reset(::CreateDIBSection(imageDc_.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        if (!bitmap_) return false;
        ::SelectObject(imageDc_.get(), bitmap_.get());
        // The whole bitmap is painted white, so places the page does not draw on come out as blank
        // paper.
        RECT all{0, 0, imageWidth_, imageHeight_};
        ::FillRect(imageDc_.get(), &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        imageArea_ = area_;
        imageArea_.paperWidth *= scale_;
        imageArea_.paperHeight *= scale_;
        imageArea_.drawableLeft *= scale_;
        imageArea_.drawableTop *= scale_;
        // The rounded pixel sizes are used here, not the scaled ones, so the area matches the
        // bitmap exactly.
        imageArea_.drawableWidth = imageWidth_;
        imageArea_.drawableHeight = imageHeight_;
        imageArea_.unitsPerMillimetreX *= scale_;
        imageArea_.unitsPerMillimetreY *= scale_;
        canvas_ = std::make_unique<CSheafGdiCanvas>(imageDc_.get());
        return true;
    }

    // The image's pixels: 24 bits, top row first.
    BITMAPINFO ImageInfo() const {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = imageWidth_;
        // A negative height tells GDI that the top row comes first.
        info.bmiHeader.biHeight = -imageHeight_;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 24;
        info.bmiHeader.biCompression = BI_RGB;
        return info;
    }

    bool BlitImage() {
        ::GdiFlush();
        BITMAPINFO info = ImageInfo();
        // Bitmap rows are padded to a multiple of 4 bytes: 10 pixels take 30 bytes and a stride of
        // 32.
        const int stride = (imageWidth_ * 3 + 3) & ~3;
        std::vector<BYTE> pixels(static_cast<std::size_t>(stride) * imageHeight_);
        if (::GetDIBits(imageDc_.get(), bitmap_.get(), 0, static_cast<UINT>(imageHeight_),
                        pixels.data(), &info, DIB_RGB_COLORS) == 0)
            return false;
        // The target starts at 0, 0 because a printer context's origin is the corner of the
        // drawable area, not of the paper.
        return ::StretchDIBits(dc_.get(), 0, 0, static_cast<int>(area_.drawableWidth),
                               static_cast<int>(area_.drawableHeight), 0, 0, imageWidth_,
                               imageHeight_, pixels.data(), &info, DIB_RGB_COLORS,
                               SRCCOPY) != static_cast<int>(GDI_ERROR);
    }

    std::wstring printer_;
    std::unique_ptr<IOpenPrinter> opened_;
    // Held as bytes and not as a DEVMODEW, because a driver may keep private data behind the
    // public structure.
    std::vector<std::byte> mode_;
    DriverPapers papers_;
    UniqueDeviceContext dc_;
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
    UniqueDeviceContext imageDc_;
    UniqueBitmap bitmap_;
};

}  // namespace

std::optional<std::wstring> CGdiPrintSpooler::DefaultPrinter() {
    return printing_.DefaultPrinterName();
}

bool CGdiPrintSpooler::IsInstalled(const std::wstring& printer) {
    // Being able to open the printer is the whole test; the opened printer is dropped again at
    // once.
    return printing_.OpenNamedPrinter(printer) != nullptr;
}

std::unique_ptr<IPrintDocument> CGdiPrintSpooler::StartDocument(const std::wstring& printer,
                                                                const std::wstring& title,
                                                                const PageSetup& firstPage,
                                                                std::wstring& error) {
    std::unique_ptr<IOpenPrinter> opened = printing_.OpenNamedPrinter(printer);
    if (!opened) {
        error = L"the printer cannot be opened";
        return nullptr;
    }
    std::vector<std::byte> mode;
    // The printer's full settings are the starting point, so whatever a page setup does not change
    // stays as the driver gave it.
    if (opened->ReadFullDeviceSettings(mode) != DeviceSettingsRead::kRead) {
        error = L"the driver gives no device settings";
        return nullptr;
    }
    // Read before the opened printer is moved into the document below; an unknown port is passed
    // on as empty text.
    const std::wstring port = opened->PortName().value_or(L"");
    DriverPapers papers = ReadDriverPapers(printing_, printer, port);
    auto document = std::make_unique<CGdiPrintDocument>(printer, std::move(opened), std::move(mode),
                                                        std::move(papers));
    // On failure the document is destroyed here without an abort, because no job was started, and
    // error already holds the reason.
    if (!document->Start(title, firstPage, error)) return nullptr;
    return document;
}
