// The viewer control: an ActiveX control that a container activates in place
// as a child window. It opens the Sheaf document named by its document path,
// answers the viewer contract (document object, sections, papers) and shows
// the host's print settings dialog. Its window draws the current sheet while
// it is visible; hidden, it does no drawing work at all.
#pragma once

#include <windows.h>
// After windows.h, which they need.
#include <ocidl.h>
#include <oleidl.h>

#include <memory>
#include <string>

#include "SheafViewerControl.h"
#include "platform/win32/com_types.h"
#include "viewer_control/dispatch_object.h"
#include "viewer_control/viewer_objects.h"

class CMeridanViewerControl : public CDispatchObject<IMeridanViewer>,
                              public IOleObject,
                              public IOleInPlaceObject,
                              public IPersistStreamInit {
  public:
    CMeridanViewerControl();
    ~CMeridanViewerControl() override;

    // The window class of the control's window, registered once per process.
    static bool RegisterWindowClass(HINSTANCE module);
    static void UnregisterWindowClass(HINSTANCE module);

    // IUnknown, for every interface of the control.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return CDispatchObject::AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return CDispatchObject::Release(); }

    // IMeridanViewer
    HRESULT STDMETHODCALLTYPE get_Document(VARIANT* document) override;
    HRESULT STDMETHODCALLTYPE get_ExtraCount(LONG* count) override;
    HRESULT STDMETHODCALLTYPE get_QuietOpen(VARIANT_BOOL* quiet) override;
    HRESULT STDMETHODCALLTYPE put_QuietOpen(VARIANT_BOOL quiet) override;
    HRESULT STDMETHODCALLTYPE get_Sections(IDispatch** sections) override;
    HRESULT STDMETHODCALLTYPE get_DocumentPath(BSTR* path) override;
    HRESULT STDMETHODCALLTYPE put_DocumentPath(BSTR path) override;
    HRESULT STDMETHODCALLTYPE OpenDocument() override;
    HRESULT STDMETHODCALLTYPE ShowPrintSettings() override;
    HRESULT STDMETHODCALLTYPE get_CurrentSheet(LONG* sheet) override;
    HRESULT STDMETHODCALLTYPE put_CurrentSheet(LONG sheet) override;

    // IOleObject
    HRESULT STDMETHODCALLTYPE SetClientSite(IOleClientSite* site) override;
    HRESULT STDMETHODCALLTYPE GetClientSite(IOleClientSite** site) override;
    HRESULT STDMETHODCALLTYPE SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Close(DWORD saveOption) override;
    HRESULT STDMETHODCALLTYPE SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker** moniker) override;
    HRESULT STDMETHODCALLTYPE InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetClipboardData(DWORD, IDataObject** data) override;
    HRESULT STDMETHODCALLTYPE DoVerb(LONG verb, LPMSG, IOleClientSite* site, LONG, HWND parent,
                                     LPCRECT position) override;
    HRESULT STDMETHODCALLTYPE EnumVerbs(IEnumOLEVERB** verbs) override;
    HRESULT STDMETHODCALLTYPE Update() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE IsUpToDate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetUserClassID(CLSID* clsid) override;
    HRESULT STDMETHODCALLTYPE GetUserType(DWORD, LPOLESTR* name) override;
    HRESULT STDMETHODCALLTYPE SetExtent(DWORD aspect, SIZEL* size) override;
    HRESULT STDMETHODCALLTYPE GetExtent(DWORD aspect, SIZEL* size) override;
    HRESULT STDMETHODCALLTYPE Advise(IAdviseSink*, DWORD* connection) override;
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD) override { return OLE_E_NOCONNECTION; }
    HRESULT STDMETHODCALLTYPE EnumAdvise(IEnumSTATDATA** advise) override;
    HRESULT STDMETHODCALLTYPE GetMiscStatus(DWORD aspect, DWORD* status) override;
    HRESULT STDMETHODCALLTYPE SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

    // IOleWindow, IOleInPlaceObject
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override;
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE InPlaceDeactivate() override;
    HRESULT STDMETHODCALLTYPE UIDeactivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetObjectRects(LPCRECT position, LPCRECT clip) override;
    HRESULT STDMETHODCALLTYPE ReactivateAndUndo() override { return E_NOTIMPL; }

    // IPersist, IPersistStreamInit: the document path and the quiet option.
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* clsid) override;
    HRESULT STDMETHODCALLTYPE IsDirty() override { return dirty_ ? S_OK : S_FALSE; }
    HRESULT STDMETHODCALLTYPE Load(LPSTREAM stream) override;
    HRESULT STDMETHODCALLTYPE Save(LPSTREAM stream, BOOL clearDirty) override;
    HRESULT STDMETHODCALLTYPE GetSizeMax(ULARGE_INTEGER* size) override;
    HRESULT STDMETHODCALLTYPE InitNew() override;

  protected:
    HRESULT InvokeMember(DISPID id, WORD flags, DISPPARAMS& params, VARIANT* result,
                         EXCEPINFO* exception) override;

  private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    HRESULT ActivateInPlace(IOleClientSite* site, HWND parent, LPCRECT position, bool show);
    void Paint(HWND window);
    // The window that owns the control's message boxes and dialogs.
    HWND OwnerWindow() const;
    void ReportOpenFailure(const std::wstring& reason) const;

    std::shared_ptr<ViewerState> state_;
    ComPtr<IMeridanDocument> documentObject_;
    ComPtr<IOleClientSite> clientSite_;
    ComPtr<IOleInPlaceSite> inPlaceSite_;
    HWND window_ = nullptr;
    SIZEL extent_{10000, 7500};  // HIMETRIC
    std::wstring documentPath_;
    bool quietOpen_ = false;
    bool dirty_ = false;
    std::size_t currentSheet_ = 0;  // index into the document's sheets
};

// Creates a control with one reference for the caller; null without memory.
IMeridanViewer* NewViewerControl();
