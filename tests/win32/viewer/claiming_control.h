// A viewer control that claims what the tests tell it to: a sections count
// and an extra count of any size, items that fail, papers whose extents are
// no numbers, a document object that fails. It counts the Item calls it
// gets. Registered for the test process only (CoRegisterClassObject), so the
// bridge creates it by class id as it creates the real one.
#pragma once

#include <windows.h>
// After windows.h, which they need.
#include <ocidl.h>
#include <oleidl.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <limits>

#include "SheafViewerControl.h"

namespace viewertest {

// {3F9C5E21-7A44-4B0B-A1D3-55E1A0C7B0F1}
inline constexpr CLSID kClaimingControlClass = {
    0x3F9C5E21, 0x7A44, 0x4B0B, {0xA1, 0xD3, 0x55, 0xE1, 0xA0, 0xC7, 0xB0, 0xF1}};

// What the control pretends to hold. The factory, the control and its sections collection keep
// references to one Claims, so a change shows at the next call, and the object must outlive the
// registration and all of them. Sections and papers carry copies of their extents instead.
struct Claims {
    // Reported as it is and never compared with the indexes given to Item, so a huge or negative
    // count costs nothing here.
    LONG count = 0;
    LONG extraCount = 0;
    // Item(i) fails when this says so.
    std::function<bool(LONG)> itemFails = [](LONG) { return false; };
    // Paper extents of item i (first, second).
    std::function<std::pair<double, double>(LONG)> extents = [](LONG) {
        // By default each item is 100 by 50.
        return std::pair<double, double>(100, 50);
    };
    // Counts refused calls too. Atomic, so it can be read while another thread calls Item.
    std::atomic<long> itemCalls{0};
};

// Reference counting shared by the small objects below; they end their own
// lives on their last Release, as COM objects do.
template <typename Interface>
class CCounted : public Interface {
  public:
    // Release deletes through this base class, so the destructor has to be virtual for the derived
    // one to run.
    virtual ~CCounted() = default;
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is lowered and read in one atomic step, so of two releases at once only one
        // sees 0. The result is kept in a local because the member is gone after the delete.
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

  protected:
    // The QueryInterface shared by the derived classes: it answers for IUnknown, IDispatch and the
    // object's own interface with the same pointer. Anything else gets a null pointer and
    // E_NOINTERFACE; success adds the reference the caller must release.
    HRESULT Answer(REFIID riid, const IID& own, void** object) {
        if (object == nullptr) return E_POINTER;
        *object = nullptr;
        if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IDispatch) &&
            !IsEqualIID(riid, own))
            return E_NOINTERFACE;
        *object = static_cast<Interface*>(this);
        AddRef();
        return S_OK;
    }

  private:
    // A new object starts with one reference, which belongs to whoever created it. That is why the
    // getters below can hand out a fresh object without calling AddRef.
    std::atomic<ULONG> references_{1};
};

// The four IDispatch methods for each class below. They offer no type information and no names, so
// a caller gets nowhere by late binding and has to use the interface's own methods.
#define SBP_NO_DISPATCH                                                                           \
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override {                                \
        *n = 0;                                                                                   \
        return S_OK;                                                                              \
    }                                                                                             \
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; } \
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {    \
        return E_NOTIMPL;                                                                         \
    }                                                                                             \
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*,           \
                                     EXCEPINFO*, UINT*) override {                                \
        return DISP_E_MEMBERNOTFOUND;                                                             \
    }

// Hands out the two extents exactly as given, without a check, so NaN, infinity or negative
// numbers reach the caller. The units code is 1 for every paper.
class CClaimedPaper : public CCounted<IMeridanPaper> {
  public:
    CClaimedPaper(double first, double second) : first_(first), second_(second) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
        return Answer(riid, IID_IMeridanPaper, object);
    }
    SBP_NO_DISPATCH
    HRESULT STDMETHODCALLTYPE get_SecondExtent(double* e) override {
        *e = second_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_UnitsCode(LONG* c) override {
        *c = 1;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_FirstExtent(double* e) override {
        *e = first_;
        return S_OK;
    }

  private:
    double first_, second_;
};

// Keeps the extents only to pass them on. Each get_Paper call makes a new paper that the caller
// has to release.
class CClaimedSection : public CCounted<IMeridanSection> {
  public:
    CClaimedSection(double first, double second) : first_(first), second_(second) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
        return Answer(riid, IID_IMeridanSection, object);
    }
    SBP_NO_DISPATCH
    HRESULT STDMETHODCALLTYPE get_Paper(IDispatch** paper) override {
        *paper = new CClaimedPaper(first_, second_);
        return S_OK;
    }

  private:
    double first_, second_;
};

// Item hands out sections without looking at the claimed count. With default claims and a count of
// 0, Item(3) still gives a section of 100 by 50 and raises itemCalls by one.
class CClaimedSections : public CCounted<IMeridanSections> {
  public:
    explicit CClaimedSections(Claims& claims) : claims_(claims) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
        return Answer(riid, IID_IMeridanSections, object);
    }
    SBP_NO_DISPATCH
    HRESULT STDMETHODCALLTYPE get_Count(LONG* count) override {
        *count = claims_.count;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Item(VARIANT index, IDispatch** section) override {
        // Counted before anything is checked, so a refused index is a call as well.
        ++claims_.itemCalls;
        *section = nullptr;
        // The type is tested first, as lVal means something only for VT_I4. Other integer types
        // are refused, not converted, and the section pointer is already null by then.
        if (index.vt != VT_I4 || claims_.itemFails(index.lVal)) return E_INVALIDARG;
        const auto [first, second] = claims_.extents(index.lVal);
        *section = new CClaimedSection(first, second);
        return S_OK;
    }

  private:
    Claims& claims_;
};

// The control itself: just enough of an ActiveX control to be sited and
// activated in place, with a plain child window.
class CClaimingControl : public CCounted<IMeridanViewer>,
                         public IOleObject,
                         public IOleInPlaceObject {
  public:
    explicit CClaimingControl(Claims& claims) : claims_(claims) {}
    ~CClaimingControl() override {
        // The window exists only after a successful DoVerb. Windows lets only the thread that
        // created a window destroy it, so the last Release belongs on that thread.
        if (window_ != nullptr) ::DestroyWindow(window_);
    }
    // Each base class has its own vtable, so the cast decides which pointer the caller gets.
    // IOleWindow is served by IOleInPlaceObject, which derives from it. IUnknown falls through to
    // Answer and always gives the IMeridanViewer pointer, as COM requires one identity for each
    // object.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
        if (object == nullptr) return E_POINTER;
        *object = nullptr;
        if (IsEqualIID(riid, IID_IOleObject))
            *object = static_cast<IOleObject*>(this);
        else if (IsEqualIID(riid, IID_IOleInPlaceObject) || IsEqualIID(riid, IID_IOleWindow))
            *object = static_cast<IOleInPlaceObject*>(this);
        else
            return Answer(riid, IID_IMeridanViewer, object);
        // Only for the two casts above; Answer has already taken its own reference.
        AddRef();
        return S_OK;
    }
    // All three bases declare AddRef and Release. These overrides lead them to the single count in
    // CCounted, so a reference taken through one interface can be released through another.
    ULONG STDMETHODCALLTYPE AddRef() override { return CCounted::AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return CCounted::Release(); }
    SBP_NO_DISPATCH

    // IMeridanViewer
    HRESULT STDMETHODCALLTYPE get_Document(VARIANT* d) override {
        ::VariantInit(d);
        // The call succeeds with a variant of type VT_EMPTY, so a caller has to look at the type
        // and not just at the result.
        return S_OK;  // no document object
    }
    HRESULT STDMETHODCALLTYPE get_ExtraCount(LONG* c) override {
        *c = claims_.extraCount;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_QuietOpen(VARIANT_BOOL* q) override {
        *q = VARIANT_TRUE;
        return S_OK;
    }
    // Accepted and dropped: get_QuietOpen goes on answering VARIANT_TRUE.
    HRESULT STDMETHODCALLTYPE put_QuietOpen(VARIANT_BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE get_Sections(IDispatch** s) override {
        *s = new CClaimedSections(claims_);
        // Each call makes a new collection that the caller must release. They share the same
        // Claims, so itemCalls adds up over all of them.
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_DocumentPath(BSTR* p) override {
        *p = nullptr;
        // A null BSTR counts as an empty string, so this is success with no path, whatever
        // put_DocumentPath was given.
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE put_DocumentPath(BSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OpenDocument() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ShowPrintSettings() override { return E_FAIL; }
    HRESULT STDMETHODCALLTYPE get_CurrentSheet(LONG* s) override {
        *s = 0;
        return S_OK;
    }
    // No sheet can be chosen; the current one stays 0.
    HRESULT STDMETHODCALLTYPE put_CurrentSheet(LONG) override { return E_INVALIDARG; }

    // IOleObject
    HRESULT STDMETHODCALLTYPE SetClientSite(IOleClientSite*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetClientSite(IOleClientSite** s) override {
        *s = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Close(DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetClipboardData(DWORD, IDataObject**) override { return E_NOTIMPL; }
    // The verb is ignored: the first call creates the window and later ones keep it. The site is
    // not called back. WS_CHILD needs a parent, so a null one makes the creation fail and gives
    // E_FAIL.
    HRESULT STDMETHODCALLTYPE DoVerb(LONG, LPMSG, IOleClientSite*, LONG, HWND parent,
                                     LPCRECT) override {
        if (window_ == nullptr)
            window_ = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 10, 10, parent, nullptr,
                                        nullptr, nullptr);
        return window_ != nullptr ? S_OK : E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE EnumVerbs(IEnumOLEVERB**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Update() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE IsUpToDate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetUserClassID(CLSID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetUserType(DWORD, LPOLESTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetExtent(DWORD, SIZEL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetExtent(DWORD, SIZEL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Advise(IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMiscStatus(DWORD, DWORD* s) override {
        *s = 0;
        // No status bits are set, so the container is told of no special needs, such as having its
        // site set first.
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

    // IOleInPlaceObject
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* w) override {
        *w = window_;
        // Fails with a null handle until DoVerb has created the window.
        return window_ != nullptr ? S_OK : E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    // Leaves the window in place; it goes when the control is destroyed.
    HRESULT STDMETHODCALLTYPE InPlaceDeactivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE UIDeactivate() override { return S_OK; }
    // The rectangles are ignored, so the window keeps its 10 by 10 size.
    HRESULT STDMETHODCALLTYPE SetObjectRects(LPCRECT, LPCRECT) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ReactivateAndUndo() override { return E_NOTIMPL; }

  private:
    Claims& claims_;
    HWND window_ = nullptr;
};

#undef SBP_NO_DISPATCH

// Makes a new control for each request, all of them sharing one Claims. It keeps no reference
// count, so its lifetime is that of the object holding it and not of the references COM takes.
class CClaimingFactory : public IClassFactory {
  public:
    explicit CClaimingFactory(Claims& claims) : claims_(claims) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
        if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IClassFactory)) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = this;
        return S_OK;
    }
    // Lives on the test's stack for the length of the registration.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    // Never 0 and never a delete, as the factory was not allocated on its own.
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown*, REFIID riid, void** object) override {
        auto* control = new CClaimingControl(claims_);
        const HRESULT hr = control->QueryInterface(riid, object);
        // Gives up the creator's reference. If the query succeeded, the count goes 1, 2, 1 and the
        // caller holds the last one; if it failed, it goes from 1 to 0 and the control deletes
        // itself.
        control->Release();
        return hr;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

  private:
    Claims& claims_;
};

// The claiming control's class, registered for this process while it lives.
class CClaimingClass {
  public:
    explicit CClaimingClass(Claims& claims) : factory_(claims) {
        // REGCLS_MULTIPLEUSE lets one registration serve any number of creations. COM must be
        // initialised on this thread first; otherwise the call fails and registered() stays false.
        registered_ = SUCCEEDED(::CoRegisterClassObject(
            kClaimingControlClass, &factory_, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie_));
    }
    ~CClaimingClass() {
        // Only a successful registration has a cookie to revoke. The factory is a member and is
        // destroyed after this body, so COM has let go of it by then.
        if (registered_) ::CoRevokeClassObject(cookie_);
    }
    // A copy would revoke the same cookie a second time, while COM would still point at the
    // factory inside the original.
    CClaimingClass(const CClaimingClass&) = delete;
    CClaimingClass& operator=(const CClaimingClass&) = delete;
    bool registered() const { return registered_; }

  private:
    CClaimingFactory factory_;
    DWORD cookie_ = 0;
    bool registered_ = false;
};

}  // namespace viewertest
