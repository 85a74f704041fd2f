// What the viewer tests share: OLE on the test thread, a window standing in
// for a wizard page, and Sheaf documents written into a folder of the test's.
#pragma once

#include <windows.h>

#include <filesystem>
#include <string>

#include "sheaf/sheaf_io.h"
#include "ui/module_state.h"

namespace viewertest {

// A window in the place of the page that hosts the control: top-level, or
// a child of a frame as a wizard page is.
class CTestPage {
  public:
    explicit CTestPage(bool visible = false, HWND frame = nullptr) {
        const DWORD style = frame != nullptr ? WS_CHILD : WS_OVERLAPPEDWINDOW;
        window_ =
            ::CreateWindowExW(0, L"STATIC", L"Viewer test page", style | (visible ? WS_VISIBLE : 0),
                              frame != nullptr ? 0 : 40, frame != nullptr ? 0 : 40, 480, 360, frame,
                              nullptr, nullptr, nullptr);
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

// A drawing on A3 landscape (millimetres) with a frame, a title block,
// filled areas in colour, an arc, text and a red markup layer, then an A4
// sheet: something recognisable in a preview.
inline SheafDocument DrawingDocument() {
    SheafDocument document;
    SheafSheet sheet = SheetWithPaper(420, 297, kSheafUnitsMillimetres);
    SheafAddItem(sheet, SheafRectangle{{10, 10}, {410, 287}}, {0, 0, 0}, 0.7);
    SheafAddItem(sheet, SheafRectangle{{290, 10}, {410, 50}}, {0, 0, 0}, 0.5);
    SheafAddItem(sheet, SheafLine{{290, 30}, {410, 30}}, {0, 0, 0}, 0.35);
    SheafAddItem(sheet, SheafText{{296, 36}, 8, "Sheaf Meridan"}, {0, 0, 0});
    SheafAddItem(sheet, SheafText{{296, 16}, 6, "Sheet 1 of 2"}, {0, 0, 0});
    SheafAddItem(sheet, SheafFilledArea{{{40, 60}, {180, 60}, {180, 200}, {40, 200}}},
                 {30, 110, 220});
    SheafAddItem(sheet, SheafFilledArea{{{200, 60}, {270, 60}, {235, 180}}}, {40, 170, 60});
    SheafAddItem(sheet, SheafArc{{330, 170}, 55, 0, 360}, {200, 120, 0}, 1.5);
    SheafAddItem(sheet, SheafPolyline{{{30, 240}, {120, 270}, {210, 230}, {390, 260}}},
                 {120, 0, 160}, 1.0);
    sheet.markup.color = {230, 0, 0};
    sheet.markup.penWidth = 1.0;
    SheafAddMarkup(sheet, SheafArc{{110, 130}, 85, 0, 360});
    SheafAddMarkup(sheet, SheafText{{60, 215}, 10, "Check this"});
    document.sheets.push_back(sheet);
    document.sheets.push_back(SheetWithPaper(210, 297, kSheafUnitsMillimetres));
    return document;
}

}  // namespace viewertest
