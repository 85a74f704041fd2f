/*
 * Hosts an ActiveX control inside a dialog window. CControlContainer::Create makes the control,
 * hands it a CControlSite and activates it in place; during activation the control calls back into
 * the site for its parent window, frame and rectangle. The site is reference counted because both
 * the container and the control hold it, so it can outlive the container's own reference. A
 * failing step in Create goes through Destroy, which therefore has to cope with a half-built
 * state.
 */
#include "ui/control_container.h"

#include <ocidl.h>

#include <atomic>
#include <new>

// The site of one control: its client site and in-place site, with the
// container window as its frame. It answers for a control that lives in a
// plain dialog: no menus, no borders, no status line.
class CControlSite : public IOleClientSite, public IOleInPlaceSite, public IOleInPlaceFrame {
  public:
    CControlSite(HWND parent, const RECT& area) : parent_(parent), area_(area) {}
    virtual ~CControlSite() = default;
    CControlSite(const CControlSite&) = delete;
    CControlSite& operator=(const CControlSite&) = delete;

    bool InPlaceActive() const { return inPlaceActive_; }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
        if (object == nullptr) return E_POINTER;
        *object = nullptr;
        // The three bases each carry their own IUnknown, so the casts choose which one is handed
        // out. IUnknown is answered with the same base every time, since COM compares that pointer
        // to tell whether two interfaces belong to one object.
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IOleClientSite)) {
            *object = static_cast<IOleClientSite*>(this);
        } else if (IsEqualIID(riid, IID_IOleInPlaceSite) || IsEqualIID(riid, IID_IOleWindow)) {
            *object = static_cast<IOleInPlaceSite*>(this);
        } else if (IsEqualIID(riid, IID_IOleInPlaceFrame) ||
                   IsEqualIID(riid, IID_IOleInPlaceUIWindow)) {
            *object = static_cast<IOleInPlaceFrame*>(this);
        } else {
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        // Kept in a local because the member is gone once the object has deleted itself.
        const ULONG left = --references_;
        // COM objects end their own lifetime on the last release.
        if (left == 0) delete this;
        return left;
    }

    // IOleClientSite
    HRESULT STDMETHODCALLTYPE SaveObject() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker** moniker) override {
        if (moniker != nullptr) *moniker = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetContainer(IOleContainer** container) override {
        if (container != nullptr) *container = nullptr;
        return E_NOINTERFACE;
    }
    HRESULT STDMETHODCALLTYPE ShowObject() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnShowWindow(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() override { return E_NOTIMPL; }

    // IOleWindow (shared by the in-place site and the frame)
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override {
        if (window == nullptr) return E_POINTER;
        *window = parent_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // IOleInPlaceSite
    HRESULT STDMETHODCALLTYPE CanInPlaceActivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnInPlaceActivate() override {
        inPlaceActive_ = true;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnUIActivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetWindowContext(IOleInPlaceFrame** frame,
                                               IOleInPlaceUIWindow** document, LPRECT position,
                                               LPRECT clip, LPOLEINPLACEFRAMEINFO info) override {
        if (frame == nullptr || document == nullptr || position == nullptr || clip == nullptr ||
            info == nullptr)
            return E_POINTER;
        *frame = static_cast<IOleInPlaceFrame*>(this);
        // The caller receives the frame as a counted reference and releases it, so it must be
        // counted here.
        AddRef();
        *document = nullptr;
        *position = area_;
        *clip = area_;
        info->fMDIApp = FALSE;
        // The frame window is the top-level window around the parent, while GetWindow answers with
        // the parent itself.
        info->hwndFrame = ::GetAncestor(parent_, GA_ROOT);
        info->haccel = nullptr;
        info->cAccelEntries = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Scroll(SIZE) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnUIDeactivate(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnInPlaceDeactivate() override {
        inPlaceActive_ = false;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DiscardUndoState() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE DeactivateAndUndo() override { return S_OK; }
    // The kept rectangle is what a later GetWindowContext reports as position and clip.
    HRESULT STDMETHODCALLTYPE OnPosRectChange(LPCRECT position) override {
        if (position != nullptr) area_ = *position;
        return S_OK;
    }

    // IOleInPlaceUIWindow, IOleInPlaceFrame: no borders, menus or status.
    HRESULT STDMETHODCALLTYPE GetBorder(LPRECT) override { return INPLACE_E_NOTOOLSPACE; }
    HRESULT STDMETHODCALLTYPE RequestBorderSpace(LPCBORDERWIDTHS) override {
        return INPLACE_E_NOTOOLSPACE;
    }
    HRESULT STDMETHODCALLTYPE SetBorderSpace(LPCBORDERWIDTHS) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE RemoveMenus(HMENU) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetStatusText(LPCOLESTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE EnableModeless(BOOL) override { return S_OK; }
    // S_FALSE tells the control that the keystroke was not used here.
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }

  private:
    // Starts at one for the creator, whose reference Create passes to site_ with Adopt; a further
    // AddRef there would keep the site alive forever.
    std::atomic<ULONG> references_{1};
    HWND parent_;
    RECT area_;
    bool inPlaceActive_ = false;
};

// Constructor and destructor are defined here, after CControlSite, because the header only
// declares that class and the ComPtr member needs its full definition to release it.
CControlContainer::CControlContainer() = default;

CControlContainer::~CControlContainer() { Destroy(); }

bool CControlContainer::Create(const CLSID& clsid, HWND parent, int id, const std::wstring& name,
                               DWORD style, const RECT& area) {
    Destroy();
    // Destroy leaves lastError_ alone, so the reason survives the cleanup. A success code that
    // still counts as failure, such as a creation that returned S_OK but no object, is recorded as
    // E_FAIL.
    auto fail = [this](HRESULT reason) {
        lastError_ = FAILED(reason) ? reason : E_FAIL;
        Destroy();
        return false;
    };
    if (parent == nullptr || !::IsWindow(parent)) return fail(E_INVALIDARG);

    ComPtr<IOleObject> control;
    HRESULT hr = ::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                    control.put_void());
    if (FAILED(hr) || !control) return fail(hr);
    control_ = std::move(control);

    // The non-throwing form turns lack of memory into an error code and the common cleanup path
    // instead of an exception.
    CControlSite* site = new (std::nothrow) CControlSite(parent, area);
    if (site == nullptr) return fail(E_OUTOFMEMORY);
    site_ = ComPtr<CControlSite>::Adopt(site);

    // The result of GetMiscStatus is not tested: if the call leaves status at zero, the control
    // simply gets its site after its state.
    DWORD status = 0;
    control_->GetMiscStatus(DVASPECT_CONTENT, &status);
    // Controls that ask for their site first get it before their state.
    if ((status & OLEMISC_SETCLIENTSITEFIRST) != 0) {
        hr = control_->SetClientSite(site);
        if (FAILED(hr)) return fail(hr);
    }
    if (auto persist = control_.As<IPersistStreamInit>(IID_IPersistStreamInit)) {
        hr = persist->InitNew();
        // E_NOTIMPL is accepted, as a control may have no initial state to set up; one without
        // IPersistStreamInit skips this step altogether.
        if (FAILED(hr) && hr != E_NOTIMPL) return fail(hr);
    }
    if ((status & OLEMISC_SETCLIENTSITEFIRST) == 0) {
        hr = control_->SetClientSite(site);
        if (FAILED(hr)) return fail(hr);
    }

    RECT position = area;
    // The site must be set before this call, because activation asks it for the parent window and
    // the rectangles. The position is passed as a copy, leaving the caller's area untouched.
    hr = control_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site, 0, parent, &position);
    if (FAILED(hr)) return fail(hr);

    auto inPlace = control_.As<IOleInPlaceObject>(IID_IOleInPlaceObject);
    HWND window = nullptr;
    // A control that activates without a window of its own is refused, since the id, name and
    // visibility below are applied to that window.
    if (!inPlace || FAILED(inPlace->GetWindow(&window)) || window == nullptr)
        return fail(E_NOINTERFACE);
    window_ = window;
    ::SetWindowLongPtrW(window_, GWLP_ID, id);
    ::SetWindowTextW(window_, name.c_str());
    // Hiding has to wait until here, because the window exists only after activation.
    if ((style & WS_VISIBLE) == 0) ::ShowWindow(window_, SW_HIDE);

    // A control without IDispatch is still a success; Dispatch then returns null.
    dispatch_ = control_.As<IDispatch>(IID_IDispatch);
    lastError_ = S_OK;
    return true;
}

// The order matters: the extra interface goes first, then the control is deactivated and closed
// while its site still exists to receive the callbacks. Clearing the client site makes the control
// let go of it before the container drops its own reference. Calling this with nothing held does
// no harm, which Create and the destructor rely on.
void CControlContainer::Destroy() {
    dispatch_.reset();
    if (control_) {
        if (auto inPlace = control_.As<IOleInPlaceObject>(IID_IOleInPlaceObject))
            inPlace->InPlaceDeactivate();
        control_->Close(OLECLOSE_NOSAVE);
        control_->SetClientSite(nullptr);
        control_.reset();
    }
    site_.reset();
    window_ = nullptr;
}
