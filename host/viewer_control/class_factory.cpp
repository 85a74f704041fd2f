/*
 * Implements the COM class factory that makes viewer controls. A living factory counts in
 * ServerLock from constructor to destructor, next to the explicit locks a client takes through
 * LockServer.
 */
#include "viewer_control/class_factory.h"

#include <atomic>
#include <new>

#include "viewer_control/server_lock.h"
#include "viewer_control/viewer_control.h"

namespace {

class CViewerClassFactory : public IClassFactory {
  public:
    CViewerClassFactory() { ServerLock::Add(); }
    virtual ~CViewerClassFactory() { ServerLock::Remove(); }
    CViewerClassFactory(const CViewerClassFactory&) = delete;
    CViewerClassFactory& operator=(const CViewerClassFactory&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
        if (object == nullptr) return E_POINTER;
        *object = nullptr;
        if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IClassFactory))
            return E_NOINTERFACE;
        *object = static_cast<IClassFactory*>(this);
        // The pointer handed out carries its own reference, which the client gives back with
        // Release.
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** object) override {
        if (object == nullptr) return E_POINTER;
        *object = nullptr;
        if (outer != nullptr) return CLASS_E_NOAGGREGATION;
        IMeridanViewer* control = NewViewerControl();
        if (control == nullptr) return E_OUTOFMEMORY;
        // A new control starts with one reference, held here. After a successful query the
        // client's reference remains when ours is released; after a failed one, the release
        // destroys the control.
        const HRESULT hr = control->QueryInterface(riid, object);
        control->Release();
        return hr;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
        if (lock) {
            ServerLock::Lock();
            return S_OK;
        }
        // An unlock that ServerLock turns down is reported to the client as E_UNEXPECTED.
        return ServerLock::Unlock() ? S_OK : E_UNEXPECTED;
    }

  private:
    // Starts at 1 for the caller of NewViewerClassFactory, who therefore must not call AddRef
    // first.
    std::atomic<ULONG> references_{1};
};

}  // namespace

IClassFactory* NewViewerClassFactory() { return new (std::nothrow) CViewerClassFactory(); }
