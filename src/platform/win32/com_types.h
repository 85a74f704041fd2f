// RAII owners for COM interface pointers, BSTRs and VARIANTs, and for COM on
// the calling thread.
#pragma once

#include <objbase.h>
#include <oleauto.h>
#include <windows.h>

#include <string>
#include <utility>

// Owns one reference to a COM interface.
template <typename T>
class ComPtr {
  public:
    ComPtr() = default;
    // Takes over a reference the caller already holds.
    static ComPtr Adopt(T* p) {
        ComPtr owned;
        owned.p_ = p;
        return owned;
    }
    // Adds a reference of its own.
    static ComPtr Share(T* p) {
        if (p != nullptr) p->AddRef();
        return Adopt(p);
    }
    ~ComPtr() { reset(); }
    ComPtr(ComPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    ComPtr& operator=(ComPtr&& o) noexcept {
        if (this != &o) {
            reset();
            p_ = std::exchange(o.p_, nullptr);
        }
        return *this;
    }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    // For out parameters: releases what is held first.
    T** put() {
        reset();
        return &p_;
    }
    void** put_void() { return reinterpret_cast<void**>(put()); }
    void reset() {
        if (p_ != nullptr) std::exchange(p_, nullptr)->Release();
    }
    // Hands the reference to the caller.
    T* detach() { return std::exchange(p_, nullptr); }
    template <typename U>
    ComPtr<U> As(const IID& iid) const {
        ComPtr<U> other;
        if (p_ != nullptr) p_->QueryInterface(iid, other.put_void());
        return other;
    }

  private:
    T* p_ = nullptr;
};

class BString {
  public:
    BString() = default;
    explicit BString(const std::wstring& text)
        : b_(::SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
    ~BString() { ::SysFreeString(b_); }
    BString(BString&& o) noexcept : b_(std::exchange(o.b_, nullptr)) {}
    BString& operator=(BString&& o) noexcept {
        if (this != &o) {
            ::SysFreeString(b_);
            b_ = std::exchange(o.b_, nullptr);
        }
        return *this;
    }
    BString(const BString&) = delete;
    BString& operator=(const BString&) = delete;
    BSTR get() const { return b_; }
    BSTR* put() {
        ::SysFreeString(b_);
        b_ = nullptr;
        return &b_;
    }
    BSTR detach() { return std::exchange(b_, nullptr); }
    // Takes over a string the caller allocated.
    void Adopt(BSTR b) {
        ::SysFreeString(b_);
        b_ = b;
    }
    std::wstring Text() const {
        return b_ != nullptr ? std::wstring(b_, ::SysStringLen(b_)) : std::wstring();
    }

  private:
    BSTR b_ = nullptr;
};

class Variant {
  public:
    Variant() { ::VariantInit(&v_); }
    ~Variant() { ::VariantClear(&v_); }
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;
    VARIANT* put() {
        ::VariantClear(&v_);
        return &v_;
    }
    VARIANT* get() { return &v_; }
    const VARIANT& value() const { return v_; }

  private:
    VARIANT v_;
};

// COM on the calling thread (single-threaded apartment) for the owner's life.
// A thread that already runs COM in another model keeps it; the caller then
// works in that model.
class ComApartment {
  public:
    ComApartment() : hr_(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ~ComApartment() {
        if (SUCCEEDED(hr_)) ::CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

  private:
    HRESULT hr_;
};
