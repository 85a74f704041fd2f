// The bridge to the Sheaf Meridan viewer control: hosts it hidden in a page
// through our control container and speaks the viewer contract to it.
// Nothing the control answers is trusted: a control that cannot be created
// or lacks an interface makes every operation fail cleanly, and no count it
// claims can make the bridge ask for more than kMaxViewerSections sections.
#pragma once

#include <windows.h>

#include <string>

#include "SheafViewerControl.h"
#include "platform/win32/com_types.h"
#include "ui/control_container.h"
#include "viewer/document_viewer.h"

inline constexpr int kViewerControlId = 1117;
inline constexpr wchar_t kViewerWindowName[] = L"Sheaf Meridan Viewer Control";

class CVnMeridanViewer2 : public IDocumentViewer {
  public:
    // The class created; tests name another to prove the failure paths.
    explicit CVnMeridanViewer2(const CLSID& clsid = CLSID_MeridanViewer) : clsid_(clsid) {}
    ~CVnMeridanViewer2() override = default;

    bool CreateViewer(WindowHandle page) override;
    bool HasViewer() const override { return static_cast<bool>(viewer_); }
    void DestroyViewer() override;
    bool LoadDocument(const std::wstring& path) override;
    std::int32_t CheckDocument() override;
    ViewerSections ReadSections() override;
    PrintSettingsCall ShowPrintSettings() override;

    HWND Window() const { return container_.Window(); }

  private:
    CLSID clsid_;
    CControlContainer container_;
    ComPtr<IMeridanViewer> viewer_;
    HWND page_ = nullptr;
};
