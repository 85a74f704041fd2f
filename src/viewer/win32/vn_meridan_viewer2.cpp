/*
 * Hosts the viewer control in a page and turns its COM answers into plain results. CreateViewer
 * has to succeed first: it fills viewer_, which every later operation tests before it calls the
 * control. Opening a document and showing the print settings go through Invoke by dispatch id, the
 * rest through the control's typed interfaces. Failure codes end here, as false, 0, kFailed or a
 * result not marked as read.
 */
#include "viewer/win32/vn_meridan_viewer2.h"

namespace {

// The wait cursor for the length of one call.
class CWaitCursor {
  public:
    CWaitCursor() : previous_(::SetCursor(::LoadCursorW(nullptr, IDC_WAIT))) {}
    ~CWaitCursor() { ::SetCursor(previous_); }
    // A copy would put the previous cursor back twice, the first time too early.
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;

  private:
    HCURSOR previous_;
};

// Calls a method that takes no arguments and drops whatever it returns; only the HRESULT and the
// exception record tell how it went.
HRESULT InvokeMethod(IDispatch* dispatch, DISPID id, EXCEPINFO* exception) {
    DISPPARAMS none{};
    UINT argumentError = 0;
    return dispatch->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &none, nullptr,
                            exception, &argumentError);
}

// Frees what a failed call may have put into the exception record.
class CExceptionInfo {
  public:
    CExceptionInfo() = default;
    ~CExceptionInfo() {
        ::SysFreeString(info_.bstrSource);
        ::SysFreeString(info_.bstrDescription);
        ::SysFreeString(info_.bstrHelpFile);
    }
    // A copy would free the same strings a second time.
    CExceptionInfo(const CExceptionInfo&) = delete;
    CExceptionInfo& operator=(const CExceptionInfo&) = delete;
    EXCEPINFO* get() { return &info_; }

  private:
    // Zeroed, so after a call without an exception the destructor frees null strings, which
    // SysFreeString ignores.
    EXCEPINFO info_{};
};

}  // namespace

bool CVnMeridanViewer2::CreateViewer(WindowHandle page) {
    // A repeated call replaces the earlier control instead of adding a second one.
    DestroyViewer();
    page_ = reinterpret_cast<HWND>(page);
    RECT bounds{};
    if (page_ == nullptr || !::GetWindowRect(page_, &bounds)) return false;
    // A child is placed in its page's coordinates, so only the size is taken: a page from (100,
    // 50) to (500, 350) gives an area of 0, 0, 400, 300.
    const RECT area{0, 0, bounds.right - bounds.left, bounds.bottom - bounds.top};
    if (!container_.Create(clsid_, page_, kViewerControlId, kViewerWindowName, WS_CHILD, area))
        return false;
    IDispatch* dispatch = container_.Dispatch();
    if (dispatch == nullptr ||
        FAILED(dispatch->QueryInterface(IID_IMeridanViewer, viewer_.put_void())) || !viewer_) {
        // A control without the main interface is of no use, so its window goes as well and
        // HasViewer stays false.
        DestroyViewer();
        return false;
    }
    viewer_->put_QuietOpen(VARIANT_TRUE);
    ::ShowWindow(container_.Window(), SW_HIDE);
    return true;
}

void CVnMeridanViewer2::DestroyViewer() {
    // Our interface reference is released before the container takes the control down.
    viewer_.reset();
    container_.Destroy();
}

bool CVnMeridanViewer2::LoadDocument(const std::wstring& path) {
    if (!viewer_) return false;
    bool opened = false;
    {
        // The inner block ends the wait cursor before the focus moves below.
        CWaitCursor wait;
        Variant value;
        VARIANT* v = value.get();
        v->vt = VT_BSTR;
        // Null when memory runs out; nothing is then sent and the document counts as not opened.
        v->bstrVal = ::SysAllocStringLen(path.data(), static_cast<UINT>(path.size()));
        if (v->bstrVal != nullptr) {
            // Automation requires the new value of a property put to be named DISPID_PROPERTYPUT.
            DISPID named = DISPID_PROPERTYPUT;
            DISPPARAMS put{v, &named, 1, 1};
            UINT argumentError = 0;
            CExceptionInfo putException, openException;
            // The path has to be set before the open call, which is skipped if setting it fails.
            // True says only that both calls succeeded; CheckDocument tells whether the document
            // can be used.
            opened =
                SUCCEEDED(viewer_->Invoke(kDispIdDocumentPath, IID_NULL, LOCALE_USER_DEFAULT,
                                          DISPATCH_PROPERTYPUT, &put, nullptr, putException.get(),
                                          &argumentError)) &&
                SUCCEEDED(InvokeMethod(viewer_.get(), kDispIdOpenDocument, openException.get()));
        }
    }
    // Done after a failed opening too, so the focus ends on the page, provided its window still
    // exists.
    if (page_ != nullptr && ::IsWindow(page_)) ::SetFocus(page_);
    return opened;
}

std::int32_t CVnMeridanViewer2::CheckDocument() {
    if (!viewer_) return 0;
    Variant document;
    if (FAILED(viewer_->get_Document(document.put()))) return 0;
    void* object = nullptr;
    if (document.value().vt == VT_BYREF) {
        object = document.value().byref;
        // A by-reference value owns nothing: nothing is released with it.
        document.get()->vt = VT_EMPTY;
    }
    // Without a document object the document counts as usable.
    if (object == nullptr) return 1;
    // The object stays the control's: it is asked for the document interface
    // (a reference of our own, released here) and never released itself.
    ComPtr<IMeridanDocument> checked;
    if (FAILED(static_cast<IUnknown*>(object)->QueryInterface(IID_IMeridanDocument,
                                                              checked.put_void())) ||
        !checked)
        return 1;
    LONG usable = 0;
    // Unlike a missing interface, which counts as usable, a check that fails counts as unusable.
    if (FAILED(checked->Check(&usable))) return 0;
    return usable;
}

ViewerSections CVnMeridanViewer2::ReadSections() {
    ViewerSections result;
    if (!viewer_) return result;
    ComPtr<IDispatch> sectionsDispatch;
    if (FAILED(viewer_->get_Sections(sectionsDispatch.put())) || !sectionsDispatch) return result;
    auto sections = sectionsDispatch.As<IMeridanSections>(IID_IMeridanSections);
    LONG count = 0, extra = 0;
    if (!sections || FAILED(sections->get_Count(&count)) || FAILED(viewer_->get_ExtraCount(&extra)))
        return result;
    const std::optional<std::int32_t> calls = SectionsToRead(count, extra);
    // Too many sections claimed: the result goes back unread, with both counts still 0.
    if (!calls) return result;
    result.count = count;
    result.extraCount = extra;
    // Items are numbered from 1 and the extra ones follow on: a count of 3 and an extra count of 2
    // ask for items 1 to 5. An item that fails is skipped, so fewer sections than SheetCount may
    // be listed.
    for (std::int32_t i = 1; i <= *calls; ++i) {
        Variant index;
        index.get()->vt = VT_I4;
        index.get()->lVal = i;
        ComPtr<IDispatch> item;
        if (FAILED(sections->Item(index.value(), item.put())) || !item) continue;
        auto section = item.As<IMeridanSection>(IID_IMeridanSection);
        if (!section) continue;
        ViewerSection read;
        read.index = i;
        ComPtr<IDispatch> paperDispatch;
        if (SUCCEEDED(section->get_Paper(paperDispatch.put())) && paperDispatch) {
            if (auto paper = paperDispatch.As<IMeridanPaper>(IID_IMeridanPaper)) {
                double second = 0, first = 0;
                LONG units = -1;
                // In the interface's order: second extent, units, first extent.
                if (SUCCEEDED(paper->get_SecondExtent(&second)) &&
                    SUCCEEDED(paper->get_UnitsCode(&units)) &&
                    SUCCEEDED(paper->get_FirstExtent(&first)))
                    read.paper = CheckedPaper(first, second, units);
            }
        }
        // A section whose paper is absent or unreadable is still listed, just without a paper.
        result.sections.push_back(read);
    }
    // Set last, so every early return above leaves the result unread; a single failed section does
    // not.
    result.read = true;
    return result;
}

PrintSettingsCall CVnMeridanViewer2::ShowPrintSettings() {
    if (!viewer_) return PrintSettingsCall::kFailed;
    CExceptionInfo exception;
    const HRESULT hr = InvokeMethod(viewer_.get(), kDispIdShowPrintSettings, exception.get());
    return SUCCEEDED(hr) ? PrintSettingsCall::kReturned : PrintSettingsCall::kFailed;
}
