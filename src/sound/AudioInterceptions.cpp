/*
 * Stands in front of this process's sound output calls and lets one flag decide whether the data
 * is zeroed on its way through. The winmm functions and DirectSoundCreate are intercepted at their
 * code, while DirectSound buffers are reached by a chain: the creation call leads to the
 * CreateSoundBuffer table entry, and a buffer made through that leads to the Unlock entry. Each
 * replacement calls the real function through a stored pointer, which therefore has to be set
 * before the replacement can be entered. Muting only changes the flag; the replacements stay in
 * place either way.
 */
#include "sound/AudioInterceptions.h"

#include "sound/Intercept.h"

#include <mmsystem.h>
#include <dsound.h>

#include <cstdlib>
#include <cstring>

volatile LONG g_bAudioMuted = 0;

namespace {

using WaveOutWriteFn = MMRESULT(WINAPI*)(HWAVEOUT, LPWAVEHDR, UINT);
using MidiStreamOutFn = MMRESULT(WINAPI*)(HMIDISTRM, LPMIDIHDR, UINT);
using DirectSoundCreateFn = HRESULT(WINAPI*)(LPCGUID, LPDIRECTSOUND*, LPUNKNOWN);
using CreateSoundBufferFn = HRESULT(STDMETHODCALLTYPE*)(IDirectSound*, LPCDSBUFFERDESC, LPDIRECTSOUNDBUFFER*,
                                                        LPUNKNOWN);
using UnlockFn = HRESULT(STDMETHODCALLTYPE*)(IDirectSoundBuffer*, LPVOID, DWORD, LPVOID, DWORD);

// Positions in the method tables: IUnknown's three, then the interface's methods in order.
constexpr size_t kCreateSoundBufferSlot = 3;
// IDirectSoundBuffer has 16 methods of its own before Unlock, GetCaps to Stop, hence 3 + 16.
constexpr size_t kUnlockSlot = 19;

// The real functions (trampolines once intercepted), and the replaced table entries with what
// they held. Set on the user-interface thread; the method pointers are published last.
void* g_pRealWaveOutWrite = nullptr;
void* g_pRealMidiStreamOut = nullptr;
void* g_pRealDirectSoundCreate = nullptr;
void* volatile g_pRealCreateSoundBuffer = nullptr;
void** volatile g_ppCreateSoundBufferEntry = nullptr;
void* volatile g_pRealUnlock = nullptr;
void** volatile g_ppUnlockEntry = nullptr;
bool g_bInstalled = false;

bool Muted() noexcept
{
    return g_bAudioMuted != 0;
}

void ZeroRegion(void* p, DWORD cb) noexcept
{
    if (p && cb)
        std::memset(p, 0, cb);
}

MMRESULT WINAPI MutedWaveOutWrite(HWAVEOUT hWaveOut, LPWAVEHDR pHeader, UINT cbHeader)
{
    // The data is zeroed in the caller's own buffer, before the real call queues it. A null or
    // undersized header is passed on untouched for the real function to judge.
    if (Muted() && pHeader && cbHeader >= sizeof(WAVEHDR))
        ZeroRegion(pHeader->lpData, pHeader->dwBufferLength);
    return reinterpret_cast<WaveOutWriteFn>(g_pRealWaveOutWrite)(hWaveOut, pHeader, cbHeader);
}

MMRESULT WINAPI MutedMidiStreamOut(HMIDISTRM hStream, LPMIDIHDR pHeader, UINT cbHeader)
{
    // A header that ends at dwOffset is the older, shorter layout. lpData and dwBufferLength lie
    // before that member, so this size is enough to use them.
    if (Muted() && pHeader && cbHeader >= offsetof(MIDIHDR, dwOffset))
        ZeroRegion(pHeader->lpData, pHeader->dwBufferLength);
    return reinterpret_cast<MidiStreamOutFn>(g_pRealMidiStreamOut)(hStream, pHeader, cbHeader);
}

// Writes pReplacement into a method-table entry and returns what it held, or null when the
// entry cannot be made writable. Entries are pointer-sized and aligned, so the write is atomic.
void* ReplaceEntry(void** ppEntry, void* pReplacement) noexcept
{
    DWORD oldProtect = 0;
    // Method tables usually lie in read-only memory. The execute right is included so that any
    // code on the same page can still run during the exchange.
    if (!::VirtualProtectEx(::GetCurrentProcess(), ppEntry, sizeof(void*), PAGE_EXECUTE_READWRITE, &oldProtect))
        return nullptr;
    void* pOld = ::InterlockedExchangePointer(ppEntry, pReplacement);
    DWORD unused = 0;
    ::VirtualProtectEx(::GetCurrentProcess(), ppEntry, sizeof(void*), oldProtect, &unused);
    return pOld;
}

void** EntryOf(void* pObject, size_t nSlot) noexcept
{
    void** pTable = *static_cast<void***>(pObject);
    return pTable + nSlot;
}

HRESULT STDMETHODCALLTYPE MutedUnlock(IDirectSoundBuffer* pBuffer, LPVOID p1, DWORD cb1, LPVOID p2, DWORD cb2)
{
    // A locked range that wraps round the end of the buffer comes in two pieces, so both are
    // zeroed; without a wrap the second is null, which ZeroRegion skips. This has to precede the
    // real Unlock, after which the memory must no longer be written.
    if (Muted()) {
        ZeroRegion(p1, cb1);
        ZeroRegion(p2, cb2);
    }
    return reinterpret_cast<UnlockFn>(g_pRealUnlock)(pBuffer, p1, cb1, p2, cb2);
}

HRESULT STDMETHODCALLTYPE InterceptedCreateSoundBuffer(IDirectSound* pDirectSound, LPCDSBUFFERDESC pDesc,
                                                       LPDIRECTSOUNDBUFFER* ppBuffer, LPUNKNOWN pOuter)
{
    const HRESULT hr =
        reinterpret_cast<CreateSoundBufferFn>(g_pRealCreateSoundBuffer)(pDirectSound, pDesc, ppBuffer, pOuter);
    // Once an entry has been claimed, later calls only pass the result on. The claim also stays
    // when the entry could not be written, so there is no second attempt.
    if (SUCCEEDED(hr) && ppBuffer && *ppBuffer && !g_ppUnlockEntry) {
        void** ppEntry = EntryOf(*ppBuffer, kUnlockSlot);
        // Claimed first, so two threads never both patch; the real method is kept before the
        // entry leads to the interception.
        if (::InterlockedCompareExchangePointer(reinterpret_cast<void* volatile*>(&g_ppUnlockEntry), ppEntry,
                                                nullptr) == nullptr) {
            g_pRealUnlock = *ppEntry;
            if (!ReplaceEntry(ppEntry, reinterpret_cast<void*>(&MutedUnlock)))
                g_pRealUnlock = nullptr;
        }
    }
    return hr;
}

HRESULT WINAPI InterceptedDirectSoundCreate(LPCGUID pGuid, LPDIRECTSOUND* ppDirectSound, LPUNKNOWN pOuter)
{
    const HRESULT hr = reinterpret_cast<DirectSoundCreateFn>(g_pRealDirectSoundCreate)(pGuid, ppDirectSound, pOuter);
    // Done before the caller receives the object, so its first CreateSoundBuffer call can already
    // go through the interception.
    if (SUCCEEDED(hr) && ppDirectSound && *ppDirectSound)
        PatchDirectSoundMethods(*ppDirectSound);
    return hr;
}

void* Export(const wchar_t* pszDll, const char* pszName)
{
    HMODULE hModule = ::GetModuleHandleW(pszDll);
    // Searching System32 alone keeps a DLL of the same name beside the program from being loaded.
    // The module is not freed, so the address returned stays valid.
    if (!hModule)
        hModule = ::LoadLibraryExW(pszDll, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    return hModule ? reinterpret_cast<void*>(::GetProcAddress(hModule, pszName)) : nullptr;
}

void RemoveAtExit()
{
    RemoveAudioInterceptions();
}

}  // namespace

void SetAudioMuted(int nMuted) noexcept
{
    ::InterlockedExchange(&g_bAudioMuted, nMuted ? 1 : 0);
}

bool InstallAudioInterceptions()
{
    if (g_bInstalled)
        return true;
    g_bInstalled = true;
    g_pRealWaveOutWrite = Export(L"winmm.dll", "waveOutWrite");
    g_pRealMidiStreamOut = Export(L"winmm.dll", "midiStreamOut");
    g_pRealDirectSoundCreate = Export(L"dsound.dll", MAKEINTRESOURCEA(1));

    // Each function in a transaction of its own: one that cannot be intercepted leaves the others.
    struct {
        void** ppReal;
        void* pDetour;
    } const targets[] = {
        {&g_pRealWaveOutWrite, reinterpret_cast<void*>(&MutedWaveOutWrite)},
        {&g_pRealMidiStreamOut, reinterpret_cast<void*>(&MutedMidiStreamOut)},
        {&g_pRealDirectSoundCreate, reinterpret_cast<void*>(&InterceptedDirectSoundCreate)},
    };
    for (const auto& target : targets) {
        if (!*target.ppReal)
            continue;
        // Kept so that a failed attach or commit leaves the pointer on the function itself.
        void* pFunction = *target.ppReal;
        CInterceptTransaction transaction;
        if (transaction.Attach(target.ppReal, target.pDetour) != InterceptError::None || !transaction.Commit())
            *target.ppReal = pFunction;
    }
    // Registered after the commits: the trampoline records are a function-local static first built
    // in a successful commit, and exit work runs in reverse order, so the removal still finds
    // them.
    std::atexit(RemoveAtExit);
    return true;
}

bool AudioInterceptionsInstalled() noexcept
{
    return g_bInstalled;
}

void RemoveAudioInterceptions()
{
    // One transaction for all three stops the other threads only once. A pointer that holds no
    // trampoline is refused by Detach, and the others still go through.
    CInterceptTransaction transaction;
    for (void** ppReal : {&g_pRealWaveOutWrite, &g_pRealMidiStreamOut, &g_pRealDirectSoundCreate}) {
        if (*ppReal)
            transaction.Detach(ppReal, nullptr);
    }
    transaction.Commit();
}

void PatchDirectSoundMethods(IDirectSound* pDirectSound)
{
    // Only a shortcut; the exchange below decides which thread may patch.
    if (!pDirectSound || g_ppCreateSoundBufferEntry)
        return;
    void** ppEntry = EntryOf(pDirectSound, kCreateSoundBufferSlot);
    if (::InterlockedCompareExchangePointer(reinterpret_cast<void* volatile*>(&g_ppCreateSoundBufferEntry), ppEntry,
                                            nullptr) != nullptr)
        return;
    // Stored before the table changes, because another thread may enter the interception at once
    // and call through this pointer.
    g_pRealCreateSoundBuffer = *ppEntry;
    if (!ReplaceEntry(ppEntry, reinterpret_cast<void*>(&InterceptedCreateSoundBuffer)))
        g_pRealCreateSoundBuffer = nullptr;
}
