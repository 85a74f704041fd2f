// What the viewer tests share: OLE on the test thread, a window standing in
// for a wizard page, and Sheaf documents written into a folder of the test's.
#pragma once

#include <windows.h>

#include <filesystem>
#include <string>

#include "sheaf/sheaf_io.h"
#include "ui/module_state.h"

namespace viewertest {

// A top-level window in the place of the page that hosts the control.
class CTestPage {
  public:
    explicit CTestPage(bool visible = false) {
        window_ = ::CreateWindowExW(0, L"STATIC", L"Viewer test page",
                                    WS_OVERLAPPEDWINDOW | (visible ? WS_VISIBLE : 0), 40, 40, 480,
                                    360, nullptr, nullptr, nullptr, nullptr);
    }
    ~CTestPage() {
        if (window_ != nullptr) ::DestroyWindow(window_);
    }
    CTestPage(const CTestPage&) = delete;
    CTestPage& operator=(const CTestPage&) = delete;
    HWND get() const { return window_; }

  private:
    HWND window_ = nullptr;
};

// A folder of the test's own under the temporary folder, removed at the end.
class CDocumentFolder {
  public:
    explicit CDocumentFolder(const std::wstring& name) {
        wchar_t temp[MAX_PATH] = {};
        ::GetTempPathW(MAX_PATH, temp);
        folder_ = std::filesystem::path(temp) / name;
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
        std::filesystem::create_directories(folder_);
    }
    ~CDocumentFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    CDocumentFolder(const CDocumentFolder&) = delete;
    CDocumentFolder& operator=(const CDocumentFolder&) = delete;

    std::wstring Save(const std::wstring& name, const SheafDocument& document,
                      SheafForm form = SheafForm::kBinary) const {
        std::string error;
        const std::filesystem::path path = folder_ / name;
        if (!SaveSheafFile(path, document, form, error)) return L"";
        return path.wstring();
    }
    std::wstring Write(const std::wstring& name, const std::string& bytes) const {
        const std::filesystem::path path = folder_ / name;
        HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return L"";
        DWORD written = 0;
        ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        ::CloseHandle(file);
        return path.wstring();
    }
    std::wstring PathOf(const std::wstring& name) const { return (folder_ / name).wstring(); }

  private:
    std::filesystem::path folder_;
};

inline SheafSheet SheetWithPaper(double first, double second, std::int32_t units) {
    SheafSheet sheet;
    sheet.paper = SheafPaper{first, second, units};
    return sheet;
}

// A3 landscape and A4 portrait in millimetres, then Letter in inches.
inline SheafDocument MixedSizeDocument() {
    SheafDocument document;
    document.sheets.push_back(SheetWithPaper(420, 297, kSheafUnitsMillimetres));
    document.sheets.push_back(SheetWithPaper(210, 297, kSheafUnitsMillimetres));
    document.sheets.push_back(SheetWithPaper(8.5, 11, kSheafUnitsInches));
    return document;
}

}  // namespace viewertest
