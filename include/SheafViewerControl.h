// The Sheaf Meridan viewer control, for containers written in C++: its class,
// its interfaces and the dispatch identifiers it answers.
//
// Every interface is dual: the methods below follow IDispatch's own in the
// dispatch table, and IDispatch::Invoke answers the identifiers listed with
// them. The control has no type library; GetTypeInfoCount reports 0.
#pragma once

#include <oaidl.h>
#include <objbase.h>

// {10D39CA6-1C52-447B-BEB2-887AA6C0C5BE}
inline constexpr CLSID CLSID_MeridanViewer = {
    0x10D39CA6, 0x1C52, 0x447B, {0xBE, 0xB2, 0x88, 0x7A, 0xA6, 0xC0, 0xC5, 0xBE}};
inline constexpr wchar_t kMeridanViewerProgId[] = L"Vantrel.MeridanViewer.1";

inline constexpr IID IID_IMeridanViewer = {
    0x4C149BC1, 0x2B59, 0x4751, {0xBE, 0xF9, 0xF5, 0x6B, 0xA3, 0x3B, 0xBE, 0xD1}};
inline constexpr IID IID_IMeridanDocument = {
    0x8AAD5408, 0xE04F, 0x42A7, {0x9C, 0x21, 0x80, 0x44, 0xED, 0xC6, 0xC9, 0xEA}};
inline constexpr IID IID_IMeridanSections = {
    0xD52466A6, 0x958C, 0x4E9F, {0x9B, 0x75, 0x67, 0x61, 0x56, 0x40, 0xD2, 0x72}};
inline constexpr IID IID_IMeridanSection = {
    0xE2377432, 0x93F0, 0x4A59, {0x94, 0x55, 0x00, 0x5D, 0xF3, 0x65, 0x7D, 0xCF}};
inline constexpr IID IID_IMeridanPaper = {
    0x50035272, 0x1D4E, 0x4335, {0x89, 0xB9, 0xAF, 0x97, 0xE8, 0x9B, 0x41, 0xF3}};

// Dispatch identifiers.
enum MeridanDispatchId : DISPID {
    kDispIdDocumentPath = 1,         // property, string: the document to open
    kDispIdShowPrintSettings = 101,  // method: the host's print settings dialog
    kDispIdOpenDocument = 1031,      // method: opens the document path
    kDispIdDocument = 1101,          // property, read-only
    kDispIdExtraCount = 1102,        // property, read-only
    kDispIdQuietOpen = 1103,         // property
    kDispIdSections = 1104,          // property, read-only
    kDispIdCurrentSheet = 1105,      // property: the sheet shown, from 1
    kDispIdCheck = 1201,             // document: method
    kDispIdCount = 1301,             // sections: property
    kDispIdItem = 0,                 // sections: method, the default member
    kDispIdPaper = 1401,             // section: property
    kDispIdSecondExtent = 1501,      // paper: property
    kDispIdUnitsCode = 1502,         // paper: property
    kDispIdFirstExtent = 1503,       // paper: property
};

// The control's main interface. The first four entries keep this order.
struct IMeridanViewer : public IDispatch {
    // VT_BYREF (without a base type) with a pointer to the control's document
    // object (an IMeridanDocument); it stays the control's: never release it.
    virtual HRESULT STDMETHODCALLTYPE get_Document(VARIANT* document) = 0;
    // Sheets of the open document that the sections collection does not list.
    virtual HRESULT STDMETHODCALLTYPE get_ExtraCount(LONG* count) = 0;
    // True: failures to open a document are reported only through the object
    // model (no sections, Check 0), never in a message box of the control's.
    virtual HRESULT STDMETHODCALLTYPE get_QuietOpen(VARIANT_BOOL* quiet) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_QuietOpen(VARIANT_BOOL quiet) = 0;
    // An IDispatch that answers IMeridanSections.
    virtual HRESULT STDMETHODCALLTYPE get_Sections(IDispatch** sections) = 0;

    virtual HRESULT STDMETHODCALLTYPE get_DocumentPath(BSTR* path) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_DocumentPath(BSTR path) = 0;
    virtual HRESULT STDMETHODCALLTYPE OpenDocument() = 0;
    virtual HRESULT STDMETHODCALLTYPE ShowPrintSettings() = 0;
    virtual HRESULT STDMETHODCALLTYPE get_CurrentSheet(LONG* sheet) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_CurrentSheet(LONG sheet) = 0;
};

struct IMeridanDocument : public IDispatch {
    // 0: no document is open that can be used; 1 otherwise.
    virtual HRESULT STDMETHODCALLTYPE Check(LONG* usable) = 0;
};

struct IMeridanSections : public IDispatch {
    virtual HRESULT STDMETHODCALLTYPE get_Count(LONG* count) = 0;
    // index: a number from 1 (VT_I4, or anything that converts to it). Gives
    // an IDispatch that answers IMeridanSection; E_INVALIDARG outside.
    virtual HRESULT STDMETHODCALLTYPE Item(VARIANT index, IDispatch** section) = 0;
};

struct IMeridanSection : public IDispatch {
    // An IDispatch that answers IMeridanPaper; S_FALSE and null for a sheet
    // without paper.
    virtual HRESULT STDMETHODCALLTYPE get_Paper(IDispatch** paper) = 0;
};

// A sheet's paper; the entries keep this order.
struct IMeridanPaper : public IDispatch {
    virtual HRESULT STDMETHODCALLTYPE get_SecondExtent(double* extent) = 0;
    // 0 inches, 1 millimetres, 2 centimetres, -1 no units.
    virtual HRESULT STDMETHODCALLTYPE get_UnitsCode(LONG* code) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_FirstExtent(double* extent) = 0;
};
