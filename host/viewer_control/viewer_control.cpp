/*
 * Implements an ActiveX control whose members are reached through vtable methods or through
 * InvokeMember, which unpacks late-bound arguments and mostly forwards to those methods. Setting a
 * path only stores it; OpenDocument then loads the file into the shared ViewerState. The document
 * and sections objects hold that same state, so they see a new document without being recreated.
 * The window is created by in-place activation and finds its control through its user data.
 * Painting reads the shared document and the current sheet index, while the persisted stream
 * carries just the path and the quiet option.
 */
#include "viewer_control/viewer_control.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <new>

#include "sheaf/sheaf_io.h"
#include "viewer_control/print_settings_dialog.h"
#include "viewer_control/sheet_view_painter.h"
#include "viewer_control/text_conversion.h"

namespace {

constexpr wchar_t kWindowClass[] = L"SheafMeridanViewerWindow";
constexpr wchar_t kMessageCaption[] = L"Sheaf Meridan Viewer";

// The persisted state: a tag, the quiet option and the document path.
constexpr std::uint32_t kStreamTag = 0x31564D53;  // "SMV1"
// Counted in characters, not bytes. Save refuses a longer path, and Load rejects a longer length
// before it allocates the string.
constexpr std::uint32_t kMaxStreamPath = 32767;

// "Path" is a second name for "DocumentPath": both carry the same id and so reach the same case in
// InvokeMember.
constexpr std::array<DispatchName, 9> kViewerNames = {{
    {L"DocumentPath", kDispIdDocumentPath},
    {L"OpenDocument", kDispIdOpenDocument},
    {L"ShowPrintSettings", kDispIdShowPrintSettings},
    {L"Document", kDispIdDocument},
    {L"ExtraCount", kDispIdExtraCount},
    {L"QuietOpen", kDispIdQuietOpen},
    {L"Sections", kDispIdSections},
    {L"CurrentSheet", kDispIdCurrentSheet},
    {L"Path", kDispIdDocumentPath},
}};

// BeginPaint and EndPaint for the length of one paint.
class CPaintScope {
  public:
    explicit CPaintScope(HWND window) : window_(window), dc_(::BeginPaint(window, &paint_)) {}
    ~CPaintScope() {
        // EndPaint is owed only when BeginPaint gave a device context.
        if (dc_ != nullptr) ::EndPaint(window_, &paint_);
    }
    // A copy would call EndPaint a second time for the same paint.
    CPaintScope(const CPaintScope&) = delete;
    CPaintScope& operator=(const CPaintScope&) = delete;
    HDC dc() const { return dc_; }

  private:
    HWND window_;
    // Must stay declared before dc_: members are initialised in this order, and BeginPaint, which
    // sets dc_, fills this structure. Initialised later, it would be zeroed again before EndPaint
    // needs it.
    PAINTSTRUCT paint_{};
    HDC dc_;
};

// Turns a failure into the automation form of an error: the text goes into the EXCEPINFO, if the
// caller gave one, and the return value tells the caller to look there. The caller frees the two
// strings.
HRESULT FillException(EXCEPINFO* exception, const wchar_t* text) {
    if (exception != nullptr) {
        *exception = EXCEPINFO{};
        exception->bstrSource = ::SysAllocString(kMessageCaption);
        exception->bstrDescription = ::SysAllocString(text);
        exception->scode = E_FAIL;
    }
    return DISP_E_EXCEPTION;
}

// A stream may report success after delivering fewer bytes than asked for, so the count is
// compared as well and a truncated stream counts as a failure.
bool ReadExactly(IStream* stream, void* buffer, ULONG size) {
    ULONG read = 0;
    return SUCCEEDED(stream->Read(buffer, size, &read)) && read == size;
}

bool WriteExactly(IStream* stream, const void* buffer, ULONG size) {
    ULONG written = 0;
    return SUCCEEDED(stream->Write(buffer, size, &written)) && written == size;
}

}  // namespace

// The document object gets a share of state_, so state_ must stay declared before documentObject_.
// That share remains current because OpenDocument replaces the document inside the state and not
// the state itself.
CMeridanViewerControl::CMeridanViewerControl()
    : CDispatchObject(IID_IMeridanViewer, kViewerNames),
      state_(std::make_shared<ViewerState>()),
      documentObject_(ComPtr<IMeridanDocument>::Adopt(NewDocumentObject(state_))) {}

// Clearing the user data first means that messages sent during DestroyWindow find no control and
// get default handling, instead of reaching an object that is being destroyed.
CMeridanViewerControl::~CMeridanViewerControl() {
    if (window_ != nullptr) {
        ::SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        ::DestroyWindow(window_);
    }
}

// ActivateInPlace calls this before it creates a window, so a class that is already registered has
// to count as success.
bool CMeridanViewerControl::RegisterWindowClass(HINSTANCE module) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    // A change of width or height repaints the whole client area, since the paper is fitted to it
    // and moves or scales as a whole.
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = &CMeridanViewerControl::WindowProc;
    windowClass.hInstance = module;
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kWindowClass;
    return ::RegisterClassExW(&windowClass) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

void CMeridanViewerControl::UnregisterWindowClass(HINSTANCE module) {
    ::UnregisterClassW(kWindowClass, module);
}

// Each interface is answered with the pointer of the matching base class. IOleWindow and IPersist
// are bases of the in-place and the stream interface, so those pointers serve for them too. Any
// other identifier goes to the base class, whose answer is returned without a further AddRef here.
HRESULT CMeridanViewerControl::QueryInterface(REFIID riid, void** object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (IsEqualIID(riid, IID_IOleObject)) {
        *object = static_cast<IOleObject*>(this);
    } else if (IsEqualIID(riid, IID_IOleInPlaceObject) || IsEqualIID(riid, IID_IOleWindow)) {
        *object = static_cast<IOleInPlaceObject*>(this);
    } else if (IsEqualIID(riid, IID_IPersistStreamInit) || IsEqualIID(riid, IID_IPersist)) {
        *object = static_cast<IPersistStreamInit*>(this);
    } else {
        return CDispatchObject::QueryInterface(riid, object);
    }
    AddRef();
    return S_OK;
}

// ---- IMeridanViewer

HRESULT CMeridanViewerControl::get_Document(VARIANT* document) {
    if (document == nullptr) return E_POINTER;
    ::VariantInit(document);
    // By reference: the object stays the control's, the caller takes no
    // reference of its own.
    document->vt = VT_BYREF;
    document->byref = documentObject_.get();
    return S_OK;
}

HRESULT CMeridanViewerControl::get_ExtraCount(LONG* count) {
    if (count == nullptr) return E_POINTER;
    // The sections collection lists every sheet of a Sheaf document.
    *count = 0;
    return S_OK;
}

HRESULT CMeridanViewerControl::get_QuietOpen(VARIANT_BOOL* quiet) {
    if (quiet == nullptr) return E_POINTER;
    *quiet = quietOpen_ ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT CMeridanViewerControl::put_QuietOpen(VARIANT_BOOL quiet) {
    quietOpen_ = quiet != VARIANT_FALSE;
    dirty_ = true;
    return S_OK;
}

HRESULT CMeridanViewerControl::get_Sections(IDispatch** sections) {
    if (sections == nullptr) return E_POINTER;
    *sections = NewSectionsObject(state_);
    return *sections != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT CMeridanViewerControl::get_DocumentPath(BSTR* path) {
    if (path == nullptr) return E_POINTER;
    *path = ::SysAllocStringLen(documentPath_.data(), static_cast<UINT>(documentPath_.size()));
    // A null string is an error only if there was text to copy; automation treats a null BSTR as
    // an empty string.
    return *path != nullptr || documentPath_.empty() ? S_OK : E_OUTOFMEMORY;
}

// Only names the document. The one that is open stays open and visible until OpenDocument is
// called.
HRESULT CMeridanViewerControl::put_DocumentPath(BSTR path) {
    try {
        // SysStringLen gives the stored length, so characters after an embedded null are kept. A
        // null BSTR means an empty path.
        documentPath_ = path != nullptr ? std::wstring(path, ::SysStringLen(path)) : std::wstring();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    dirty_ = true;
    return S_OK;
}

// Drops the old document, tries to load the new one and collects a reason whenever none results.
// The window is invalidated before the loading, but it is painted by a later message and so shows
// the state as it is by then.
HRESULT CMeridanViewerControl::OpenDocument() {
    // Whatever happens, nothing of the previous document stays visible.
    state_->document.reset();
    currentSheet_ = 0;
    if (window_ != nullptr) ::InvalidateRect(window_, nullptr, TRUE);

    std::wstring reason;
    try {
        if (documentPath_.empty()) {
            reason = L"No document is named.";
        } else {
            SheafReadResult read = LoadSheafFile(std::filesystem::path(documentPath_));
            // Refusing a document without sheets guarantees that an open document has at least
            // one, which makes index 0 a valid current sheet.
            if (read.ok && !read.document.sheets.empty()) {
                // A new document object is made each time and never changed afterwards. Section
                // objects may still share the previous one, which lives on until they let go of
                // it.
                state_->document = std::make_shared<const SheafDocument>(std::move(read.document));
            } else {
                reason = read.ok ? L"The document holds no sheet." : WideFromUtf8(read.error);
            }
        }
    } catch (const std::bad_alloc&) {
        reason = L"There is not enough memory to open it.";
    } catch (const std::exception&) {
        reason = L"It cannot be read.";
    }
    if (state_->document) return S_OK;
    // Building the message text allocates memory and may throw, and no exception may cross the
    // interface.
    try {
        ReportOpenFailure(reason);
    } catch (...) {
        // Told through the object model all the same.
    }
    // The failure is told through the object model: no sections, Check 0.
    return S_OK;
}

void CMeridanViewerControl::ReportOpenFailure(const std::wstring& reason) const {
    if (quietOpen_) return;
    const std::wstring text =
        L"The document \"" + documentPath_ + L"\" cannot be opened.\r\n(" + reason + L")";
    ::MessageBoxW(OwnerWindow(), text.c_str(), kMessageCaption, MB_OK | MB_ICONWARNING);
}

HRESULT CMeridanViewerControl::ShowPrintSettings() {
    // No exception may cross the interface.
    try {
        const PrintSettingsOutcome outcome =
            ShowPrintSettingsDialog(OwnerWindow(), state_->document);
        // Only kFailed becomes an error; any other outcome of the dialog counts as success.
        return outcome == PrintSettingsOutcome::kFailed ? E_FAIL : S_OK;
    } catch (...) {
        return E_FAIL;
    }
}

// Callers count sheets from 1 while the index counts from 0, so index 2 is reported as 3. The
// value 0 means that no document is open.
HRESULT CMeridanViewerControl::get_CurrentSheet(LONG* sheet) {
    if (sheet == nullptr) return E_POINTER;
    *sheet = state_->document ? static_cast<LONG>(currentSheet_ + 1) : 0;
    return S_OK;
}

// With three sheets, 1 to 3 are accepted and stored as 0 to 2. The test for numbers below 1 must
// come before the cast, which would turn a negative number into a huge one.
HRESULT CMeridanViewerControl::put_CurrentSheet(LONG sheet) {
    if (!state_->document || sheet < 1 ||
        static_cast<std::size_t>(sheet) > state_->document->sheets.size())
        return E_INVALIDARG;
    // The current sheet is not part of the persisted state, so dirty_ is left alone.
    currentSheet_ = static_cast<std::size_t>(sheet) - 1;
    if (window_ != nullptr) ::InvalidateRect(window_, nullptr, TRUE);
    return S_OK;
}

// Late-bound access to the viewer contract. A put first converts its value to the member's type,
// so a script may pass the text "2" as a sheet number; a value that does not convert gives
// DISP_E_TYPEMISMATCH. A known id used in a way it does not support leaves the switch and ends
// like an unknown id, with DISP_E_MEMBERNOTFOUND.
HRESULT CMeridanViewerControl::InvokeMember(DISPID id, WORD flags, DISPPARAMS& params,
                                            VARIANT* result, EXCEPINFO* exception) {
    switch (id) {
        case kDispIdDocumentPath:
            if (dispatch::IsPut(flags)) {
                const VARIANT* value = dispatch::PutValue(params);
                if (value == nullptr) return DISP_E_BADPARAMCOUNT;
                // Holds the converted string for this block only, which is enough because
                // put_DocumentPath copies the characters.
                Variant text;
                if (FAILED(
                        ::VariantChangeType(text.get(), const_cast<VARIANT*>(value), 0, VT_BSTR)))
                    return DISP_E_TYPEMISMATCH;
                return put_DocumentPath(text.value().bstrVal);
            }
            if (dispatch::IsGet(flags)) {
                BSTR path = nullptr;
                const HRESULT hr = get_DocumentPath(&path);
                if (FAILED(hr)) return hr;
                // With a result the string passes to the caller, who frees it; without one it has
                // to be freed here.
                if (result != nullptr) {
                    ::VariantInit(result);
                    result->vt = VT_BSTR;
                    result->bstrVal = path;
                } else {
                    ::SysFreeString(path);
                }
                return S_OK;
            }
            break;
        case kDispIdOpenDocument:
            if (!dispatch::IsCall(flags)) break;
            if (params.cArgs != 0) return DISP_E_BADPARAMCOUNT;
            return OpenDocument();
        case kDispIdShowPrintSettings:
            if (!dispatch::IsCall(flags)) break;
            if (params.cArgs != 0) return DISP_E_BADPARAMCOUNT;
            // The failure is turned into an automation exception so that a script gets a readable
            // text and not just a code.
            if (FAILED(ShowPrintSettings()))
                return FillException(exception, L"The print settings dialog cannot be shown.");
            return S_OK;
        case kDispIdDocument:
            if (!dispatch::IsGet(flags)) break;
            if (result != nullptr) get_Document(result);
            return S_OK;
        case kDispIdExtraCount:
            if (!dispatch::IsGet(flags)) break;
            return dispatch::ReturnLong(result, 0);
        case kDispIdQuietOpen:
            if (dispatch::IsPut(flags)) {
                const VARIANT* value = dispatch::PutValue(params);
                if (value == nullptr) return DISP_E_BADPARAMCOUNT;
                Variant flag;
                if (FAILED(
                        ::VariantChangeType(flag.get(), const_cast<VARIANT*>(value), 0, VT_BOOL)))
                    return DISP_E_TYPEMISMATCH;
                return put_QuietOpen(flag.value().boolVal);
            }
            if (dispatch::IsGet(flags)) return dispatch::ReturnBool(result, quietOpen_);
            break;
        case kDispIdSections:
            if (dispatch::IsGet(flags)) {
                IDispatch* sections = nullptr;
                const HRESULT hr = get_Sections(&sections);
                if (FAILED(hr)) return hr;
                return dispatch::ReturnDispatch(result, sections);
            }
            break;
        case kDispIdCurrentSheet:
            if (dispatch::IsPut(flags)) {
                const VARIANT* value = dispatch::PutValue(params);
                if (value == nullptr) return DISP_E_BADPARAMCOUNT;
                Variant number;
                if (FAILED(
                        ::VariantChangeType(number.get(), const_cast<VARIANT*>(value), 0, VT_I4)))
                    return DISP_E_TYPEMISMATCH;
                // The range is checked by put_CurrentSheet, whose E_INVALIDARG goes to the caller
                // unchanged.
                return put_CurrentSheet(number.value().lVal);
            }
            if (dispatch::IsGet(flags)) {
                LONG sheet = 0;
                // This fails only for a null pointer, so the result needs no check here.
                get_CurrentSheet(&sheet);
                return dispatch::ReturnLong(result, sheet);
            }
            break;
        default:
            break;
    }
    return DISP_E_MEMBERNOTFOUND;
}

// ---- IOleObject

HRESULT CMeridanViewerControl::SetClientSite(IOleClientSite* site) {
    clientSite_ = ComPtr<IOleClientSite>::Share(site);
    return S_OK;
}

HRESULT CMeridanViewerControl::GetClientSite(IOleClientSite** site) {
    if (site == nullptr) return E_POINTER;
    *site = clientSite_.get();
    // The caller gets a reference of its own and has to release it.
    if (*site != nullptr) (*site)->AddRef();
    return S_OK;
}

// The save option is ignored: closing writes nothing, so a container that wants to keep the state
// must call Save itself.
HRESULT CMeridanViewerControl::Close(DWORD) {
    InPlaceDeactivate();
    return S_OK;
}

HRESULT CMeridanViewerControl::GetMoniker(DWORD, DWORD, IMoniker** moniker) {
    // COM callers expect an out pointer to be null after a failure, so it is cleared even though
    // nothing is supplied.
    if (moniker != nullptr) *moniker = nullptr;
    return E_NOTIMPL;
}

HRESULT CMeridanViewerControl::GetClipboardData(DWORD, IDataObject** data) {
    if (data != nullptr) *data = nullptr;
    return E_NOTIMPL;
}

// All the showing verbs lead to the same in-place activation. A site passed with the call takes
// precedence over the stored one; if there is neither, the parent window has to come from the
// caller.
HRESULT CMeridanViewerControl::DoVerb(LONG verb, LPMSG, IOleClientSite* site, LONG, HWND parent,
                                      LPCRECT position) {
    switch (verb) {
        case OLEIVERB_PRIMARY:
        case OLEIVERB_SHOW:
        case OLEIVERB_INPLACEACTIVATE:
        case OLEIVERB_UIACTIVATE:
            return ActivateInPlace(site != nullptr ? site : clientSite_.get(), parent, position,
                                   true);
        case OLEIVERB_HIDE:
            if (window_ != nullptr) ::ShowWindow(window_, SW_HIDE);
            return S_OK;
        default:
            // Negative numbers are verbs predefined by OLE, and those not handled above are
            // reported as not implemented. Other numbers would be verbs of the control's own, of
            // which it has none.
            return verb < 0 ? E_NOTIMPL : OLEOBJ_S_INVALIDVERB;
    }
}

// Creates the child window inside the container. An in-place site is asked for permission first,
// and its window and rectangle replace the arguments; without such a site the arguments are used
// as they are. Once OnInPlaceActivate has succeeded, each later failure must call
// OnInPlaceDeactivate, or the site would go on taking the control for active.
HRESULT CMeridanViewerControl::ActivateInPlace(IOleClientSite* site, HWND parent, LPCRECT position,
                                               bool show) {
    // An active control is only made visible again; its position changes through SetObjectRects.
    if (window_ != nullptr) {
        if (show) ::ShowWindow(window_, SW_SHOWNA);
        return S_OK;
    }
    ComPtr<IOleInPlaceSite> inPlaceSite;
    if (site != nullptr) site->QueryInterface(IID_IOleInPlaceSite, inPlaceSite.put_void());
    RECT area{0, 0, 0, 0};
    if (position != nullptr) area = *position;
    if (inPlaceSite) {
        if (inPlaceSite->CanInPlaceActivate() != S_OK) return E_FAIL;
        if (FAILED(inPlaceSite->OnInPlaceActivate())) return E_FAIL;
        HWND siteWindow = nullptr;
        if (SUCCEEDED(inPlaceSite->GetWindow(&siteWindow)) && siteWindow != nullptr)
            parent = siteWindow;
        // GetWindowContext has to be given places for the frame and the other window, but only the
        // rectangle is used. If the call fails, the area keeps the position passed by the caller.
        ComPtr<IOleInPlaceFrame> frame;
        ComPtr<IOleInPlaceUIWindow> uiWindow;
        RECT placed{}, clip{};
        OLEINPLACEFRAMEINFO frameInfo{};
        frameInfo.cb = sizeof(frameInfo);
        if (SUCCEEDED(inPlaceSite->GetWindowContext(frame.put(), uiWindow.put(), &placed, &clip,
                                                    &frameInfo)))
            area = placed;
    }
    if (parent == nullptr) {
        if (inPlaceSite) inPlaceSite->OnInPlaceDeactivate();
        return E_INVALIDARG;
    }
    // The window class belongs to the module that contains the window procedure, which need not be
    // the executable. It is found by the procedure's address, and its reference count is left
    // unchanged, so no FreeLibrary is owed.
    HINSTANCE module = nullptr;
    ::GetModuleHandleExW(
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        reinterpret_cast<LPCWSTR>(&CMeridanViewerControl::WindowProc), &module);
    if (!RegisterWindowClass(module)) {
        if (inPlaceSite) inPlaceSite->OnInPlaceDeactivate();
        return E_FAIL;
    }
    // The last argument carries this object to WM_NCCREATE, where WindowProc stores it. Edges
    // become sizes: left 20 and right 320 give a width of 300. Without WS_VISIBLE the window
    // starts hidden.
    window_ = ::CreateWindowExW(0, kWindowClass, L"", WS_CHILD | WS_CLIPSIBLINGS, area.left,
                                area.top, area.right - area.left, area.bottom - area.top, parent,
                                nullptr, module, this);
    if (window_ == nullptr) {
        if (inPlaceSite) inPlaceSite->OnInPlaceDeactivate();
        return E_FAIL;
    }
    // Kept only now that the window exists. From here on the stored site means that a deactivation
    // notice is owed, which InPlaceDeactivate sends.
    inPlaceSite_ = std::move(inPlaceSite);
    if (show) ::ShowWindow(window_, SW_SHOWNA);
    return S_OK;
}

HRESULT CMeridanViewerControl::EnumVerbs(IEnumOLEVERB** verbs) {
    if (verbs != nullptr) *verbs = nullptr;
    // Tells OLE to take the verbs from the registry entries of the class. GetUserType does the
    // same for the name.
    return OLE_S_USEREG;
}

HRESULT CMeridanViewerControl::GetUserClassID(CLSID* clsid) { return GetClassID(clsid); }

HRESULT CMeridanViewerControl::GetUserType(DWORD, LPOLESTR* name) {
    if (name != nullptr) *name = nullptr;
    return OLE_S_USEREG;
}

// The size is in hundredths of a millimetre, so the initial 10000 by 7500 stands for 100 by 75 mm.
// It is only kept for GetExtent; the window takes its size from the activation and from
// SetObjectRects.
HRESULT CMeridanViewerControl::SetExtent(DWORD aspect, SIZEL* size) {
    if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    if (size == nullptr) return E_POINTER;
    extent_ = *size;
    return S_OK;
}

HRESULT CMeridanViewerControl::GetExtent(DWORD aspect, SIZEL* size) {
    if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    if (size == nullptr) return E_POINTER;
    *size = extent_;
    return S_OK;
}

HRESULT CMeridanViewerControl::Advise(IAdviseSink*, DWORD* connection) {
    if (connection != nullptr) *connection = 0;
    return OLE_E_ADVISENOTSUPPORTED;
}

HRESULT CMeridanViewerControl::EnumAdvise(IEnumSTATDATA** advise) {
    if (advise != nullptr) *advise = nullptr;
    return OLE_E_ADVISENOTSUPPORTED;
}

// These flags ask the container to pass its site before it loads the state, and to keep the
// control active whenever it is visible rather than only after a click.
HRESULT CMeridanViewerControl::GetMiscStatus(DWORD, DWORD* status) {
    if (status == nullptr) return E_POINTER;
    *status = OLEMISC_RECOMPOSEONRESIZE | OLEMISC_CANTLINKINSIDE | OLEMISC_INSIDEOUT |
              OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_SETCLIENTSITEFIRST;
    return S_OK;
}

// ---- IOleInPlaceObject

HRESULT CMeridanViewerControl::GetWindow(HWND* window) {
    if (window == nullptr) return E_POINTER;
    *window = window_;
    // There is a window only while the control is active, so before and after that the caller gets
    // a null handle and E_FAIL.
    return window_ != nullptr ? S_OK : E_FAIL;
}

// Can be called repeatedly, as each half acts only if there is something to undo. The halves are
// tested separately because a window destroyed with its parent has already set window_ to null
// while the site is still owed its notice.
HRESULT CMeridanViewerControl::InPlaceDeactivate() {
    if (window_ != nullptr) {
        ::SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        ::DestroyWindow(window_);
        // Has to be reset here: with the user data cleared, WM_NCDESTROY finds no control and
        // cannot do it.
        window_ = nullptr;
    }
    if (inPlaceSite_) {
        inPlaceSite_->OnInPlaceDeactivate();
        inPlaceSite_.reset();
    }
    return S_OK;
}

HRESULT CMeridanViewerControl::SetObjectRects(LPCRECT position, LPCRECT) {
    if (position == nullptr) return E_POINTER;
    if (window_ != nullptr)
        ::MoveWindow(window_, position->left, position->top, position->right - position->left,
                     position->bottom - position->top, TRUE);
    return S_OK;
}

// ---- IPersistStreamInit

HRESULT CMeridanViewerControl::GetClassID(CLSID* clsid) {
    if (clsid == nullptr) return E_POINTER;
    *clsid = CLSID_MeridanViewer;
    return S_OK;
}

HRESULT CMeridanViewerControl::InitNew() {
    documentPath_.clear();
    quietOpen_ = false;
    dirty_ = false;
    return S_OK;
}

// Reads the fields in the order in which Save writes them. Everything goes into locals first and
// the members are set only after the last read, so a malformed stream leaves the control as it
// was. Loading restores the path but does not open the document.
HRESULT CMeridanViewerControl::Load(LPSTREAM stream) {
    if (stream == nullptr) return E_POINTER;
    std::uint32_t tag = 0, length = 0;
    std::uint8_t quiet = 0;
    if (!ReadExactly(stream, &tag, sizeof(tag)) || tag != kStreamTag ||
        !ReadExactly(stream, &quiet, sizeof(quiet)) || quiet > 1 ||
        !ReadExactly(stream, &length, sizeof(length)) || length > kMaxStreamPath)
        return E_FAIL;
    std::wstring path(length, L'\0');
    if (length > 0 && !ReadExactly(stream, path.data(), length * sizeof(wchar_t))) return E_FAIL;
    documentPath_ = std::move(path);
    quietOpen_ = quiet == 1;
    dirty_ = false;
    return S_OK;
}

// Writes the tag, one byte for the quiet option, the length in characters and then the characters
// without a terminator. Any change to this layout must be made in Load and GetSizeMax as well.
HRESULT CMeridanViewerControl::Save(LPSTREAM stream, BOOL clearDirty) {
    if (stream == nullptr) return E_POINTER;
    if (documentPath_.size() > kMaxStreamPath) return E_FAIL;
    const std::uint32_t length = static_cast<std::uint32_t>(documentPath_.size());
    const std::uint8_t quiet = quietOpen_ ? 1 : 0;
    if (!WriteExactly(stream, &kStreamTag, sizeof(kStreamTag)) ||
        !WriteExactly(stream, &quiet, sizeof(quiet)) ||
        !WriteExactly(stream, &length, sizeof(length)) ||
        (length > 0 && !WriteExactly(stream, documentPath_.data(), length * sizeof(wchar_t))))
        return STG_E_CANTSAVE;
    // Reached only after a complete write. A container that saves a mere copy passes FALSE, and
    // the control stays dirty.
    if (clearDirty) dirty_ = false;
    return S_OK;
}

HRESULT CMeridanViewerControl::GetSizeMax(ULARGE_INTEGER* size) {
    if (size == nullptr) return E_POINTER;
    // This is the exact size that Save writes: a path of 10 characters takes 4 + 1 + 4 + 20 = 29
    // bytes.
    size->QuadPart =
        sizeof(kStreamTag) + 1 + sizeof(std::uint32_t) + documentPath_.size() * sizeof(wchar_t);
    return S_OK;
}

// ---- The window

HWND CMeridanViewerControl::OwnerWindow() const {
    HWND container = window_ != nullptr ? ::GetParent(window_) : nullptr;
    if (container == nullptr && inPlaceSite_) inPlaceSite_->GetWindow(&container);
    return container != nullptr ? ::GetAncestor(container, GA_ROOT) : ::GetActiveWindow();
}

LRESULT CALLBACK CMeridanViewerControl::WindowProc(HWND window, UINT message, WPARAM wParam,
                                                   LPARAM lParam) {
    // Stores the control for all later messages. The message still goes on to DefWindowProcW,
    // whose result lets the creation continue.
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        ::SetWindowLongPtrW(window, GWLP_USERDATA,
                            reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    // Null for messages that arrive before WM_NCCREATE and after the user data was cleared, so
    // each use has to test it.
    auto* control =
        reinterpret_cast<CMeridanViewerControl*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
        case WM_ERASEBKGND:
            return 1;  // the paint covers everything
        case WM_NCDESTROY:
            // Destroyed with its parent: the control must not use it again.
            if (control != nullptr && control->window_ == window) control->window_ = nullptr;
            ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            break;
        case WM_PAINT:
            // Without a control the default handling validates the window; otherwise WM_PAINT
            // would keep coming.
            if (control != nullptr) {
                control->Paint(window);
                return 0;
            }
            break;
        default:
            break;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

void CMeridanViewerControl::Paint(HWND window) {
    CPaintScope paint(window);
    if (paint.dc() == nullptr) return;
    RECT client{};
    ::GetClientRect(window, &client);
    // Stays null when no document is open, and then only the background is painted.
    const SheafSheet* sheet = nullptr;
    if (state_->document && currentSheet_ < state_->document->sheets.size())
        sheet = &state_->document->sheets[currentSheet_];
    // No exception may leave a window procedure: a sheet that cannot be
    // drawn leaves what was drawn of it.
    try {
        PaintSheetView(paint.dc(), client, sheet);
    } catch (...) {
    }
}

IMeridanViewer* NewViewerControl() {
    // A nothrow new would not be enough, because the constructor allocates the shared state with
    // make_shared, which throws when memory runs out.
    try {
        return new CMeridanViewerControl();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
