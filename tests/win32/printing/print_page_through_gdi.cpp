// Prints one page with one line of text through GDI, as a printing program
// does: a printer device context, a document, a page, text out.
//   print_page_through_gdi.exe <printer> <document name> <text>
// The exit code is 0 once the spooler has taken the document; every failure
// is described on standard output. check_gdi_page.sh checks the PDF that
// comes out of the PDF printer.
#include <windows.h>

#include <winspool.h>

#include <cstdio>
#include <string>

namespace {

int Fail(const char* what) {
    std::printf("FAILED: %s (error %lu)\n", what, ::GetLastError());
    return 1;
}

struct DeviceContext {
    HDC dc;
    ~DeviceContext() {
        if (dc != nullptr) ::DeleteDC(dc);
    }
};

struct Font {
    HFONT font;
    ~Font() {
        if (font != nullptr) ::DeleteObject(font);
    }
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 4) {
        std::printf("usage: print_page_through_gdi <printer> <document name> <text>\n");
        return 2;
    }
    const std::wstring printer = argv[1], documentName = argv[2], text = argv[3];

    // The spooler knows the printer. (Under Wine this also brings the
    // printer list of the process up to date before the device context is
    // made: a program that reaches the spooler only through CreateDCW, started
    // after a process that saw no printers, finds none.)
    std::wstring printerName = printer;
    HANDLE opened = nullptr;
    if (!::OpenPrinterW(printerName.data(), &opened, nullptr)) return Fail("OpenPrinterW");
    ::ClosePrinter(opened);

    DeviceContext printerDc{::CreateDCW(L"WINSPOOL", printer.c_str(), nullptr, nullptr)};
    if (printerDc.dc == nullptr) return Fail("CreateDCW");

    // Text of 12 points, an inch from the top left corner of the page.
    const int dpiY = ::GetDeviceCaps(printerDc.dc, LOGPIXELSY);
    const int dpiX = ::GetDeviceCaps(printerDc.dc, LOGPIXELSX);
    if (dpiX <= 0 || dpiY <= 0) return Fail("GetDeviceCaps");
    Font font{::CreateFontW(-::MulDiv(12, dpiY, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                            DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                            DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Tahoma")};
    if (font.font == nullptr) return Fail("CreateFontW");

    DOCINFOW document = {};
    document.cbSize = sizeof(document);
    document.lpszDocName = documentName.c_str();
    if (::StartDocW(printerDc.dc, &document) <= 0) return Fail("StartDocW");
    if (::StartPage(printerDc.dc) <= 0) {
        ::AbortDoc(printerDc.dc);
        return Fail("StartPage");
    }
    const HGDIOBJ previous = ::SelectObject(printerDc.dc, font.font);
    const BOOL written =
        ::TextOutW(printerDc.dc, dpiX, dpiY, text.c_str(), static_cast<int>(text.size()));
    ::SelectObject(printerDc.dc, previous);
    if (!written) {
        ::AbortDoc(printerDc.dc);
        return Fail("TextOutW");
    }
    if (::EndPage(printerDc.dc) <= 0) {
        ::AbortDoc(printerDc.dc);
        return Fail("EndPage");
    }
    if (::EndDoc(printerDc.dc) <= 0) return Fail("EndDoc");
    return 0;
}
