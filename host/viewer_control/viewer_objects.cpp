/*
 * Implements the automation objects through which a caller walks from the sections of the open
 * document to one section and on to its paper, and asks whether a document is usable at all. Each
 * object gives its answers through vtable methods and, for late-bound callers, through
 * InvokeMember. The document and sections objects share the live ViewerState, so their answers
 * change when another document is opened. A section holds on to the document it was taken from,
 * and a paper has its own copy of the measures.
 */
#include "viewer_control/viewer_objects.h"

#include <array>
#include <limits>
#include <new>

#include "viewer_control/dispatch_object.h"

namespace {

// Works on a copy of the paper, so it remains usable after its section and the document are gone.
class CPaperObject : public CDispatchObject<IMeridanPaper> {
  public:
    explicit CPaperObject(const SheafPaper& paper)
        : CDispatchObject(IID_IMeridanPaper, kNames), paper_(paper) {}

    HRESULT STDMETHODCALLTYPE get_SecondExtent(double* extent) override {
        if (extent == nullptr) return E_POINTER;
        *extent = paper_.secondExtent;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_UnitsCode(LONG* code) override {
        if (code == nullptr) return E_POINTER;
        *code = paper_.unitsCode;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_FirstExtent(double* extent) override {
        if (extent == nullptr) return E_POINTER;
        *extent = paper_.firstExtent;
        return S_OK;
    }

  protected:
    HRESULT InvokeMember(DISPID id, WORD flags, DISPPARAMS&, VARIANT* result, EXCEPINFO*) override {
        // All members of a paper are read-only, so this one test serves every case below.
        if (!dispatch::IsGet(flags)) return DISP_E_MEMBERNOTFOUND;
        switch (id) {
            case kDispIdSecondExtent:
                return dispatch::ReturnDouble(result, paper_.secondExtent);
            case kDispIdUnitsCode:
                return dispatch::ReturnLong(result, paper_.unitsCode);
            case kDispIdFirstExtent:
                return dispatch::ReturnDouble(result, paper_.firstExtent);
            default:
                return DISP_E_MEMBERNOTFOUND;
        }
    }

  private:
    static constexpr std::array<DispatchName, 3> kNames = {{{L"SecondExtent", kDispIdSecondExtent},
                                                            {L"UnitsCode", kDispIdUnitsCode},
                                                            {L"FirstExtent", kDispIdFirstExtent}}};
    SheafPaper paper_;
};

// Names its sheet by document and index. The shared pointer keeps that document alive even after
// the control has opened another one. The index is not checked here: whoever creates a section
// must pass one that lies within the document's sheets, as Item does.
class CSectionObject : public CDispatchObject<IMeridanSection> {
  public:
    CSectionObject(std::shared_ptr<const SheafDocument> document, std::size_t sheetIndex)
        : CDispatchObject(IID_IMeridanSection, kNames),
          document_(std::move(document)),
          sheetIndex_(sheetIndex) {}

    HRESULT STDMETHODCALLTYPE get_Paper(IDispatch** paper) override {
        if (paper == nullptr) return E_POINTER;
        *paper = nullptr;
        const SheafSheet& sheet = document_->sheets[sheetIndex_];
        // A sheet without a paper is not an error. S_FALSE passes the FAILED test in InvokeMember,
        // so a late-bound caller gets a null object instead of a failure.
        if (!sheet.paper) return S_FALSE;
        *paper = NewPaperObject(*sheet.paper);
        return *paper != nullptr ? S_OK : E_OUTOFMEMORY;
    }

  protected:
    HRESULT InvokeMember(DISPID id, WORD flags, DISPPARAMS&, VARIANT* result, EXCEPINFO*) override {
        if (id != kDispIdPaper || !dispatch::IsGet(flags)) return DISP_E_MEMBERNOTFOUND;
        IDispatch* paper = nullptr;
        const HRESULT hr = get_Paper(&paper);
        if (FAILED(hr)) return hr;
        return dispatch::ReturnDispatch(result, paper);
    }

  private:
    static constexpr std::array<DispatchName, 1> kNames = {{{L"Paper", kDispIdPaper}}};
    std::shared_ptr<const SheafDocument> document_;
    std::size_t sheetIndex_;
};

// The index of an Item call as a number from 1; 0 when it is none.
LONG IndexOf(const VARIANT& index) {
    VARIANT number;
    ::VariantInit(&number);
    // Accepts whatever automation can convert, so the text "2" counts as 2. The converted number
    // owns no memory and needs no VariantClear.
    if (FAILED(::VariantChangeType(&number, const_cast<VARIANT*>(&index), 0, VT_I4))) return 0;
    return number.lVal;
}

// A live view of the state and not a snapshot: after another document is opened, the same object
// counts and returns the sheets of the new one.
class CSectionsObject : public CDispatchObject<IMeridanSections> {
  public:
    explicit CSectionsObject(std::shared_ptr<const ViewerState> state)
        : CDispatchObject(IID_IMeridanSections, kNames), state_(std::move(state)) {}

    HRESULT STDMETHODCALLTYPE get_Count(LONG* count) override {
        if (count == nullptr) return E_POINTER;
        *count = static_cast<LONG>(Sheets());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Item(VARIANT index, IDispatch** section) override {
        if (section == nullptr) return E_POINTER;
        *section = nullptr;
        const LONG number = IndexOf(index);
        // With three sheets, 3 becomes index 2 and 4 is refused. Numbers below 1 are caught before
        // the cast, where a negative one would become huge. Without a document Sheets() is 0, so
        // every number is refused and the next line never meets a null document.
        if (number < 1 || static_cast<std::size_t>(number) > Sheets()) return E_INVALIDARG;
        *section = NewSectionObject(state_->document, static_cast<std::size_t>(number) - 1);
        return *section != nullptr ? S_OK : E_OUTOFMEMORY;
    }

  protected:
    HRESULT InvokeMember(DISPID id, WORD flags, DISPPARAMS& params, VARIANT* result,
                         EXCEPINFO*) override {
        if (id == kDispIdCount && dispatch::IsGet(flags))
            return dispatch::ReturnLong(result, static_cast<LONG>(Sheets()));
        // Automation clients may ask for an indexed member as a property or as a method, so both
        // ways are accepted.
        if (id == kDispIdItem && (dispatch::IsGet(flags) || dispatch::IsCall(flags))) {
            // Exactly one positional index is taken; a named argument is refused.
            if (params.cArgs != 1 || params.cNamedArgs != 0) return DISP_E_BADPARAMCOUNT;
            IDispatch* section = nullptr;
            const HRESULT hr = Item(params.rgvarg[0], &section);
            if (FAILED(hr)) return DISP_E_BADINDEX;
            return dispatch::ReturnDispatch(result, section);
        }
        return DISP_E_MEMBERNOTFOUND;
    }

  private:
    // A closed document counts as one with no sheets, which spares the callers a test of their
    // own.
    std::size_t Sheets() const { return state_->document ? state_->document->sheets.size() : 0; }

    static constexpr std::array<DispatchName, 2> kNames = {
        {{L"Count", kDispIdCount}, {L"Item", kDispIdItem}}};
    std::shared_ptr<const ViewerState> state_;
};

// Looks at the state on each call, so a single object serves the control through all the documents
// it opens.
class CDocumentObject : public CDispatchObject<IMeridanDocument> {
  public:
    explicit CDocumentObject(std::shared_ptr<const ViewerState> state)
        : CDispatchObject(IID_IMeridanDocument, kNames), state_(std::move(state)) {}

    HRESULT STDMETHODCALLTYPE Check(LONG* usable) override {
        if (usable == nullptr) return E_POINTER;
        *usable = state_->document ? 1 : 0;
        return S_OK;
    }

  protected:
    HRESULT InvokeMember(DISPID id, WORD flags, DISPPARAMS&, VARIANT* result, EXCEPINFO*) override {
        if (id != kDispIdCheck || !dispatch::IsCall(flags)) return DISP_E_MEMBERNOTFOUND;
        return dispatch::ReturnLong(result, state_->document ? 1 : 0);
    }

  private:
    static constexpr std::array<DispatchName, 1> kNames = {{{L"Check", kDispIdCheck}}};
    std::shared_ptr<const ViewerState> state_;
};

}  // namespace

// COM objects are created on the heap and end their own lives on their last
// Release; without memory the caller gets null, never an exception.
IMeridanDocument* NewDocumentObject(std::shared_ptr<const ViewerState> state) {
    return new (std::nothrow) CDocumentObject(std::move(state));
}
IMeridanSections* NewSectionsObject(std::shared_ptr<const ViewerState> state) {
    return new (std::nothrow) CSectionsObject(std::move(state));
}
IMeridanSection* NewSectionObject(std::shared_ptr<const SheafDocument> document,
                                  std::size_t sheetIndex) {
    return new (std::nothrow) CSectionObject(std::move(document), sheetIndex);
}
IMeridanPaper* NewPaperObject(const SheafPaper& paper) {
    return new (std::nothrow) CPaperObject(paper);
}
