// The shared part of the control's dual objects: reference counting,
// QueryInterface for IUnknown, IDispatch and the object's own interface, and
// an IDispatch without a type library that maps names to identifiers by a
// table and hands Invoke to the object.
#pragma once

#include <windows.h>
// After windows.h, which they need.
#include <oaidl.h>
#include <oleauto.h>

#include <atomic>
#include <span>

#include "viewer_control/server_lock.h"

struct DispatchName {
    const wchar_t* name;
    DISPID id;
};

template <typename Interface>
class CDispatchObject : public Interface {
  public:
    CDispatchObject(const IID& iid, std::span<const DispatchName> names)
        : iid_(iid), names_(names) {
        ServerLock::Add();
    }
    virtual ~CDispatchObject() { ServerLock::Remove(); }
    CDispatchObject(const CDispatchObject&) = delete;
    CDispatchObject& operator=(const CDispatchObject&) = delete;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
        if (object == nullptr) return E_POINTER;
        *object = nullptr;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) ||
            IsEqualIID(riid, iid_)) {
            *object = static_cast<Interface*>(this);
        } else {
            return E_NOINTERFACE;
        }
        this->AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        // COM objects end their own lifetime on the last release.
        if (left == 0) delete this;
        return left;
    }

    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (count == nullptr) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
        if (info != nullptr) *info = nullptr;
        return DISP_E_BADINDEX;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID,
                                            DISPID* ids) override {
        if (names == nullptr || ids == nullptr || count == 0) return E_INVALIDARG;
        HRESULT result = S_OK;
        for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
        // Only the member name is looked up; names of arguments are unknown.
        bool found = false;
        for (const DispatchName& entry : names_) {
            if (names[0] != nullptr && ::lstrcmpiW(names[0], entry.name) == 0) {
                ids[0] = entry.id;
                found = true;
                break;
            }
        }
        if (!found || count > 1) result = DISP_E_UNKNOWNNAME;
        return result;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params,
                                     VARIANT* result, EXCEPINFO* exception,
                                     UINT* argumentError) override {
        if (!IsEqualIID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
        DISPPARAMS none{};
        if (params == nullptr) params = &none;
        if (params->cArgs > 0 && params->rgvarg == nullptr) return E_INVALIDARG;
        if (params->cNamedArgs > 0 && params->rgdispidNamedArgs == nullptr) return E_INVALIDARG;
        if (argumentError != nullptr) *argumentError = 0;
        return InvokeMember(id, flags, *params, result, exception);
    }

  protected:
    // The member's work. result may be null when the caller wants none.
    virtual HRESULT InvokeMember(DISPID id, WORD flags, DISPPARAMS& params, VARIANT* result,
                                 EXCEPINFO* exception) = 0;

  private:
    const IID& iid_;
    std::span<const DispatchName> names_;
    std::atomic<ULONG> references_{1};
};

// Helpers for InvokeMember.
namespace dispatch {

inline bool IsGet(WORD flags) { return (flags & DISPATCH_PROPERTYGET) != 0; }
inline bool IsPut(WORD flags) { return (flags & DISPATCH_PROPERTYPUT) != 0; }
inline bool IsCall(WORD flags) { return (flags & DISPATCH_METHOD) != 0; }

// A property put carries one argument, named DISPID_PROPERTYPUT.
inline const VARIANT* PutValue(const DISPPARAMS& params) {
    if (params.cArgs != 1 || params.cNamedArgs != 1 ||
        params.rgdispidNamedArgs[0] != DISPID_PROPERTYPUT)
        return nullptr;
    return &params.rgvarg[0];
}

inline HRESULT ReturnLong(VARIANT* result, LONG value) {
    if (result != nullptr) {
        ::VariantInit(result);
        result->vt = VT_I4;
        result->lVal = value;
    }
    return S_OK;
}

inline HRESULT ReturnDouble(VARIANT* result, double value) {
    if (result != nullptr) {
        ::VariantInit(result);
        result->vt = VT_R8;
        result->dblVal = value;
    }
    return S_OK;
}

inline HRESULT ReturnBool(VARIANT* result, bool value) {
    if (result != nullptr) {
        ::VariantInit(result);
        result->vt = VT_BOOL;
        result->boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    }
    return S_OK;
}

// Hands over one reference of object (null gives VT_EMPTY).
inline HRESULT ReturnDispatch(VARIANT* result, IDispatch* object) {
    if (result == nullptr) {
        if (object != nullptr) object->Release();
        return S_OK;
    }
    ::VariantInit(result);
    if (object != nullptr) {
        result->vt = VT_DISPATCH;
        result->pdispVal = object;
    }
    return S_OK;
}

}  // namespace dispatch
