// Owners for COM: interface pointers, the apartment and OLE scopes, BSTR and VARIANT values.
// Move-only, so every AddRef/Release and every free is visible; see Handles.h for the naming rule.
#pragma once

#include <windows.h>
#include <objbase.h>
#include <ole2.h>
#include <oleauto.h>

#include <utility>

// Owning COM interface pointer; move-only, so every AddRef/Release pair is visible.
template <typename T>
class CComPtr {
public:
    CComPtr() noexcept = default;
    explicit CComPtr(T* p) noexcept : m_p(p) {}  // takes ownership of one reference
    CComPtr(CComPtr&& other) noexcept : m_p(std::exchange(other.m_p, nullptr)) {}
    CComPtr& operator=(CComPtr&& other) noexcept
    {
        if (this != &other)
            Reset(std::exchange(other.m_p, nullptr));
        return *this;
    }
    CComPtr(const CComPtr&) = delete;
    CComPtr& operator=(const CComPtr&) = delete;
    ~CComPtr() { Reset(); }

    // A second owner of the same object.
    CComPtr Copy() const noexcept
    {
        if (m_p)
            m_p->AddRef();
        return CComPtr(m_p);
    }

    T* Get() const noexcept { return m_p; }
    T* operator->() const noexcept { return m_p; }
    explicit operator bool() const noexcept { return m_p != nullptr; }
    T** Put() noexcept
    {
        Reset();
        return &m_p;
    }
    void** PutVoid() noexcept { return reinterpret_cast<void**>(Put()); }
    void Reset(T* p = nullptr) noexcept
    {
        T* old = std::exchange(m_p, p);
        if (old)
            old->Release();
    }

    template <typename U>
    HRESULT QueryInterface(CComPtr<U>& out) const noexcept
    {
        if (!m_p)
            return E_POINTER;
        return m_p->QueryInterface(__uuidof(U), out.PutVoid());
    }

private:
    T* m_p = nullptr;
};

// Initialises COM for the thread for the object's life (apartment threaded).
class CComScope {
public:
    CComScope() noexcept : m_bInitialized(SUCCEEDED(::CoInitialize(nullptr))) {}
    CComScope(const CComScope&) = delete;
    CComScope& operator=(const CComScope&) = delete;
    ~CComScope()
    {
        if (m_bInitialized)
            ::CoUninitialize();
    }
    bool Initialized() const noexcept { return m_bInitialized; }

private:
    bool m_bInitialized;
};

// OLE (COM plus drag and drop, clipboard and in-place activation) for the thread, which the
// WebBrowser control needs on the window thread.
class COleScope {
public:
    COleScope() noexcept : m_bInitialized(SUCCEEDED(::OleInitialize(nullptr))) {}
    COleScope(const COleScope&) = delete;
    COleScope& operator=(const COleScope&) = delete;
    ~COleScope()
    {
        if (m_bInitialized)
            ::OleUninitialize();
    }
    bool Initialized() const noexcept { return m_bInitialized; }

private:
    bool m_bInitialized;
};

// A BSTR freed with SysFreeString. Null is the empty string, as COM treats it.
class COwnedBstr {
public:
    COwnedBstr() noexcept = default;
    explicit COwnedBstr(const wchar_t* psz) noexcept : m_b(psz ? ::SysAllocString(psz) : nullptr) {}
    COwnedBstr(COwnedBstr&& other) noexcept : m_b(std::exchange(other.m_b, nullptr)) {}
    COwnedBstr& operator=(COwnedBstr&& other) noexcept
    {
        if (this != &other)
            Reset(std::exchange(other.m_b, nullptr));
        return *this;
    }
    COwnedBstr(const COwnedBstr&) = delete;
    COwnedBstr& operator=(const COwnedBstr&) = delete;
    ~COwnedBstr() { Reset(); }

    BSTR Get() const noexcept { return m_b; }
    // Never null, for callers that want text.
    const wchar_t* Text() const noexcept { return m_b ? m_b : L""; }
    unsigned Length() const noexcept { return ::SysStringLen(m_b); }
    BSTR* Put() noexcept
    {
        Reset();
        return &m_b;
    }
    BSTR Release() noexcept { return std::exchange(m_b, nullptr); }
    void Reset(BSTR b = nullptr) noexcept
    {
        BSTR old = std::exchange(m_b, b);
        if (old && old != b)
            ::SysFreeString(old);
    }

private:
    BSTR m_b = nullptr;
};

// A VARIANT cleared with VariantClear (which frees a BSTR and releases an interface it holds).
class COwnedVariant {
public:
    COwnedVariant() noexcept { ::VariantInit(&m_v); }
    COwnedVariant(COwnedVariant&& other) noexcept : m_v(other.m_v) { ::VariantInit(&other.m_v); }
    COwnedVariant& operator=(COwnedVariant&& other) noexcept
    {
        if (this != &other) {
            ::VariantClear(&m_v);
            m_v = other.m_v;
            ::VariantInit(&other.m_v);
        }
        return *this;
    }
    COwnedVariant(const COwnedVariant&) = delete;
    COwnedVariant& operator=(const COwnedVariant&) = delete;
    ~COwnedVariant() { ::VariantClear(&m_v); }

    const VARIANT& Get() const noexcept { return m_v; }
    VARIANT* Put() noexcept
    {
        ::VariantClear(&m_v);
        return &m_v;
    }

private:
    VARIANT m_v;
};
