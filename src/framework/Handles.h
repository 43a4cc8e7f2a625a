// Owners of Win32 handles. The naming rule of the whole tree: a type named COwned<Thing> owns its
// handle, is move-only and releases it exactly once; a raw handle value (HWND, HBITMAP, HANDLE)
// is always borrowed. Scope classes (CPaintDC, CWindowDC, CSelectObject, and CComScope and
// COleScope in ComOwners.h) undo on destruction what their constructor did. COM owners live in
// ComOwners.h.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <wininet.h>
#include <bcrypt.h>

#include <utility>

template <typename Traits>
class CUniqueHandle {
public:
    using Handle = typename Traits::Handle;

    CUniqueHandle() noexcept = default;
    explicit CUniqueHandle(Handle h) noexcept : m_h(h) {}
    CUniqueHandle(CUniqueHandle&& other) noexcept : m_h(other.Release()) {}
    CUniqueHandle& operator=(CUniqueHandle&& other) noexcept
    {
        if (this != &other)
            Reset(other.Release());
        return *this;
    }
    CUniqueHandle(const CUniqueHandle&) = delete;
    CUniqueHandle& operator=(const CUniqueHandle&) = delete;
    ~CUniqueHandle() { Reset(); }

    Handle Get() const noexcept { return m_h; }
    explicit operator bool() const noexcept { return m_h != Traits::Invalid(); }

    Handle Release() noexcept { return std::exchange(m_h, Traits::Invalid()); }
    void Reset(Handle h = Traits::Invalid()) noexcept
    {
        // Handing an owner the handle it already holds keeps it open.
        Handle old = std::exchange(m_h, h);
        if (old != Traits::Invalid() && old != h)
            Traits::Close(old);
    }

    // For out-parameters: releases what is held and exposes the slot.
    Handle* Put() noexcept
    {
        Reset();
        return &m_h;
    }

private:
    Handle m_h = Traits::Invalid();
};

struct KernelHandleTraits {
    using Handle = HANDLE;
    static Handle Invalid() noexcept { return nullptr; }
    static void Close(Handle h) noexcept { ::CloseHandle(h); }
};

// CreateFileW reports failure with INVALID_HANDLE_VALUE, not null.
struct FileHandleTraits {
    using Handle = HANDLE;
    static Handle Invalid() noexcept { return INVALID_HANDLE_VALUE; }
    static void Close(Handle h) noexcept { ::CloseHandle(h); }
};

template <typename T>
struct GdiObjectTraits {
    using Handle = T;
    static Handle Invalid() noexcept { return nullptr; }
    static void Close(Handle h) noexcept { ::DeleteObject(h); }
};

struct MemoryDcTraits {
    using Handle = HDC;
    static Handle Invalid() noexcept { return nullptr; }
    static void Close(Handle h) noexcept { ::DeleteDC(h); }
};

struct RegKeyTraits {
    using Handle = HKEY;
    static Handle Invalid() noexcept { return nullptr; }
    static void Close(Handle h) noexcept { ::RegCloseKey(h); }
};

struct InternetHandleTraits {
    using Handle = HINTERNET;
    static Handle Invalid() noexcept { return nullptr; }
    static void Close(Handle h) noexcept { ::InternetCloseHandle(h); }
};

struct IconTraits {
    using Handle = HICON;
    static Handle Invalid() noexcept { return nullptr; }
    static void Close(Handle h) noexcept { ::DestroyIcon(h); }
};

struct ModuleTraits {
    using Handle = HMODULE;
    static Handle Invalid() noexcept { return nullptr; }
    static void Close(Handle h) noexcept { ::FreeLibrary(h); }
};

struct MenuTraits {
    using Handle = HMENU;
    static Handle Invalid() noexcept { return nullptr; }
    static void Close(Handle h) noexcept { ::DestroyMenu(h); }
};

struct WindowTraits {
    using Handle = HWND;
    static Handle Invalid() noexcept { return nullptr; }
    static void Close(Handle h) noexcept { ::DestroyWindow(h); }
};

struct HookTraits {
    using Handle = HHOOK;
    static Handle Invalid() noexcept { return nullptr; }
    static void Close(Handle h) noexcept { ::UnhookWindowsHookEx(h); }
};

struct LocalMemoryTraits {
    using Handle = HLOCAL;
    static Handle Invalid() noexcept { return nullptr; }
    static void Close(Handle h) noexcept { ::LocalFree(h); }
};

struct ImageListTraits {
    using Handle = HIMAGELIST;
    static Handle Invalid() noexcept { return nullptr; }
    static void Close(Handle h) noexcept { ::ImageList_Destroy(h); }
};

struct BCryptAlgorithmTraits {
    using Handle = BCRYPT_ALG_HANDLE;
    static Handle Invalid() noexcept { return nullptr; }
    static void Close(Handle h) noexcept { ::BCryptCloseAlgorithmProvider(h, 0); }
};

struct BCryptHashTraits {
    using Handle = BCRYPT_HASH_HANDLE;
    static Handle Invalid() noexcept { return nullptr; }
    static void Close(Handle h) noexcept { ::BCryptDestroyHash(h); }
};

using COwnedHandle = CUniqueHandle<KernelHandleTraits>;
using COwnedFile = CUniqueHandle<FileHandleTraits>;
using COwnedBitmap = CUniqueHandle<GdiObjectTraits<HBITMAP>>;
using COwnedBrush = CUniqueHandle<GdiObjectTraits<HBRUSH>>;
using COwnedFont = CUniqueHandle<GdiObjectTraits<HFONT>>;
using COwnedPen = CUniqueHandle<GdiObjectTraits<HPEN>>;
using COwnedRegion = CUniqueHandle<GdiObjectTraits<HRGN>>;
using COwnedMemoryDC = CUniqueHandle<MemoryDcTraits>;
using COwnedRegKey = CUniqueHandle<RegKeyTraits>;
using COwnedInternet = CUniqueHandle<InternetHandleTraits>;
using COwnedIcon = CUniqueHandle<IconTraits>;
using COwnedModule = CUniqueHandle<ModuleTraits>;
using COwnedMenu = CUniqueHandle<MenuTraits>;
using COwnedImageList = CUniqueHandle<ImageListTraits>;
// A windows hook set with SetWindowsHookExW.
using COwnedHook = CUniqueHandle<HookTraits>;
// CNG algorithm providers and hash objects (digests come from the platform).
using COwnedBCryptAlgorithm = CUniqueHandle<BCryptAlgorithmTraits>;
using COwnedBCryptHash = CUniqueHandle<BCryptHashTraits>;
// A window made by its owner object (a tooltip, a child it creates), destroyed with the object.
using COwnedWindow = CUniqueHandle<WindowTraits>;
// Memory the system allocated for the caller with LocalAlloc (security descriptors, FormatMessage).
using COwnedLocalMemory = CUniqueHandle<LocalMemoryTraits>;

// Both handles CreateProcess returns; most callers only need the process and drop the thread.
struct COwnedProcessInfo {
    COwnedProcessInfo() noexcept = default;
    explicit COwnedProcessInfo(const PROCESS_INFORMATION& pi) noexcept : process(pi.hProcess), thread(pi.hThread) {}
    COwnedHandle process;
    COwnedHandle thread;
};

// A DC borrowed from a window with GetDC / GetWindowDC, given back on destruction.
class CWindowDC {
public:
    explicit CWindowDC(HWND hWnd, bool bWholeWindow = false) noexcept
            : m_hWnd(hWnd), m_hDC(bWholeWindow ? ::GetWindowDC(hWnd) : ::GetDC(hWnd))
    {
    }
    CWindowDC(const CWindowDC&) = delete;
    CWindowDC& operator=(const CWindowDC&) = delete;
    ~CWindowDC()
    {
        if (m_hDC)
            ::ReleaseDC(m_hWnd, m_hDC);
    }
    HDC Get() const noexcept { return m_hDC; }

private:
    HWND m_hWnd;
    HDC m_hDC;
};

// BeginPaint / EndPaint.
class CPaintDC {
public:
    explicit CPaintDC(HWND hWnd) noexcept : m_hWnd(hWnd) { m_hDC = ::BeginPaint(hWnd, &m_ps); }
    CPaintDC(const CPaintDC&) = delete;
    CPaintDC& operator=(const CPaintDC&) = delete;
    ~CPaintDC() { ::EndPaint(m_hWnd, &m_ps); }
    HDC Get() const noexcept { return m_hDC; }
    const RECT& PaintRect() const noexcept { return m_ps.rcPaint; }

private:
    HWND m_hWnd;
    PAINTSTRUCT m_ps{};
    HDC m_hDC = nullptr;
};

// Selects an object into a DC and puts the previous one back on destruction.
class CSelectObject {
public:
    CSelectObject(HDC hDC, HGDIOBJ hObj) noexcept : m_hDC(hDC), m_hOld(::SelectObject(hDC, hObj)) {}
    CSelectObject(const CSelectObject&) = delete;
    CSelectObject& operator=(const CSelectObject&) = delete;
    ~CSelectObject()
    {
        if (m_hOld && m_hOld != HGDI_ERROR)
            ::SelectObject(m_hDC, m_hOld);
    }

private:
    HDC m_hDC;
    HGDIOBJ m_hOld;
};
