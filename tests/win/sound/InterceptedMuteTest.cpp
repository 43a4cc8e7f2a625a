#include "sound/AudioInterceptions.h"
#include "sound/Mute.h"

#include <mmsystem.h>
#include <dsound.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

DWORD MajorVersion()
{
    OSVERSIONINFOW osvi{};
    osvi.dwOSVersionInfoSize = sizeof(osvi);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    ::GetVersionExW(&osvi);
#pragma GCC diagnostic pop
    return osvi.dwMajorVersion;
}

std::string Samples(const char* p, size_t n)
{
    return std::string(p, n);
}

using DirectSoundCreateFn = HRESULT(WINAPI*)(LPCGUID, LPDIRECTSOUND*, LPUNKNOWN);

DirectSoundCreateFn DirectSoundCreateExport()
{
    HMODULE h = ::LoadLibraryW(L"dsound.dll");
    return reinterpret_cast<DirectSoundCreateFn>(reinterpret_cast<void*>(::GetProcAddress(h, MAKEINTRESOURCEA(1))));
}

// A sound buffer of our own: Unlock keeps copies of the regions it is handed.
class CFakeBuffer : public IDirectSoundBuffer {
public:
    std::string m_first, m_second;
    int m_nUnlocks = 0;

    STDMETHOD(QueryInterface)(REFIID, void** ppv) override
    {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHOD_(ULONG, AddRef)() override { return 2; }
    STDMETHOD_(ULONG, Release)() override { return 1; }
    STDMETHOD(GetCaps)(LPDSBCAPS) override { return E_NOTIMPL; }
    STDMETHOD(GetCurrentPosition)(LPDWORD, LPDWORD) override { return E_NOTIMPL; }
    STDMETHOD(GetFormat)(LPWAVEFORMATEX, DWORD, LPDWORD) override { return E_NOTIMPL; }
    STDMETHOD(GetVolume)(LPLONG) override { return E_NOTIMPL; }
    STDMETHOD(GetPan)(LPLONG) override { return E_NOTIMPL; }
    STDMETHOD(GetFrequency)(LPDWORD) override { return E_NOTIMPL; }
    STDMETHOD(GetStatus)(LPDWORD) override { return E_NOTIMPL; }
    STDMETHOD(Initialize)(LPDIRECTSOUND, LPCDSBUFFERDESC) override { return E_NOTIMPL; }
    STDMETHOD(Lock)(DWORD, DWORD, LPVOID*, LPDWORD, LPVOID*, LPDWORD, DWORD) override { return E_NOTIMPL; }
    STDMETHOD(Play)(DWORD, DWORD, DWORD) override { return E_NOTIMPL; }
    STDMETHOD(SetCurrentPosition)(DWORD) override { return E_NOTIMPL; }
    STDMETHOD(SetFormat)(LPCWAVEFORMATEX) override { return E_NOTIMPL; }
    STDMETHOD(SetVolume)(LONG) override { return E_NOTIMPL; }
    STDMETHOD(SetPan)(LONG) override { return E_NOTIMPL; }
    STDMETHOD(SetFrequency)(DWORD) override { return E_NOTIMPL; }
    STDMETHOD(Stop)() override { return E_NOTIMPL; }
    STDMETHOD(Unlock)(LPVOID p1, DWORD n1, LPVOID p2, DWORD n2) override
    {
        ++m_nUnlocks;
        m_first = p1 ? std::string(static_cast<char*>(p1), n1) : "";
        m_second = p2 ? std::string(static_cast<char*>(p2), n2) : "";
        return DS_OK;
    }
    STDMETHOD(Restore)() override { return E_NOTIMPL; }
};

class CFakeDirectSound : public IDirectSound {
public:
    CFakeBuffer* m_pNext = nullptr;
    HRESULT m_hrCreate = DS_OK;

    STDMETHOD(QueryInterface)(REFIID, void** ppv) override
    {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHOD_(ULONG, AddRef)() override { return 2; }
    STDMETHOD_(ULONG, Release)() override { return 1; }
    STDMETHOD(CreateSoundBuffer)(LPCDSBUFFERDESC, LPDIRECTSOUNDBUFFER* ppBuffer, LPUNKNOWN) override
    {
        if (FAILED(m_hrCreate)) {
            *ppBuffer = nullptr;
            return m_hrCreate;
        }
        *ppBuffer = m_pNext;
        return DS_OK;
    }
    STDMETHOD(GetCaps)(LPDSCAPS) override { return E_NOTIMPL; }
    STDMETHOD(DuplicateSoundBuffer)(LPDIRECTSOUNDBUFFER, LPDIRECTSOUNDBUFFER*) override { return E_NOTIMPL; }
    STDMETHOD(SetCooperativeLevel)(HWND, DWORD) override { return E_NOTIMPL; }
    STDMETHOD(Compact)() override { return E_NOTIMPL; }
    STDMETHOD(GetSpeakerConfig)(LPDWORD) override { return E_NOTIMPL; }
    STDMETHOD(SetSpeakerConfig)(DWORD) override { return E_NOTIMPL; }
    STDMETHOD(Initialize)(LPCGUID) override { return E_NOTIMPL; }
};

// Through the method table, as a caller that does not know the object's class calls it (a call
// on the object itself may be bound at compile time).
template <typename T>
T* Opaque(T* p)
{
    T* volatile laundered = p;
    return laundered;
}

// One test for the whole life of the interceptions in a process: installed once, never undone
// except by the removal at exit, which the test runs last.
TEST(InterceptedMute, BeforeSixTheProcessOutputIsSilenced)
{
    ASSERT_EQ(MajorVersion(), 5u) << "this test needs a prefix reporting Windows 5.x";

    // What the real DirectSoundCreate answers on this machine (no audio device).
    DirectSoundCreateFn directSoundCreate = DirectSoundCreateExport();
    ASSERT_TRUE(directSoundCreate);
    IDirectSound* pReal = nullptr;
    const HRESULT hrReal = directSoundCreate(nullptr, &pReal, nullptr);
    if (pReal)
        pReal->Release();

    WAVEHDR wave{};
    char waveData[8] = "samples";
    wave.lpData = waveData;
    wave.dwBufferLength = sizeof(waveData);
    const MMRESULT waveResult = ::waveOutWrite(nullptr, &wave, sizeof(wave));
    MIDIHDR midi{};
    char midiData[6] = "notes";
    midi.lpData = midiData;
    midi.dwBufferLength = sizeof(midiData);
    const MMRESULT midiResult = ::midiStreamOut(nullptr, &midi, sizeof(midi));

    EXPECT_FALSE(AudioInterceptionsInstalled());
    EXPECT_TRUE(ApplyMute(1));
    EXPECT_TRUE(AudioInterceptionsInstalled());
    EXPECT_EQ(g_bAudioMuted, 1);

    // Muted: zeros are handed on, and the real functions still answer.
    EXPECT_EQ(::waveOutWrite(nullptr, &wave, sizeof(wave)), waveResult);
    EXPECT_EQ(Samples(waveData, sizeof(waveData)), std::string(sizeof(waveData), '\0'));
    EXPECT_EQ(::midiStreamOut(nullptr, &midi, sizeof(midi)), midiResult);
    EXPECT_EQ(Samples(midiData, sizeof(midiData)), std::string(sizeof(midiData), '\0'));

    // A failing DirectSoundCreate is passed back as it is, and no table is patched.
    pReal = reinterpret_cast<IDirectSound*>(1);
    EXPECT_EQ(directSoundCreate(nullptr, &pReal, nullptr), hrReal);
    if (SUCCEEDED(hrReal) && pReal)
        pReal->Release();

    // Sound on: the samples pass unchanged.
    EXPECT_TRUE(ApplyMute(0));
    std::strcpy(waveData, "samples");
    ::waveOutWrite(nullptr, &wave, sizeof(wave));
    EXPECT_STREQ(waveData, "samples");

    // DirectSound: the method tables are patched through the first objects made.
    CFakeDirectSound ds;
    CFakeBuffer buffer;
    ds.m_pNext = &buffer;
    ds.m_hrCreate = DSERR_OUTOFMEMORY;
    PatchDirectSoundMethods(&ds);
    IDirectSoundBuffer* pBuffer = nullptr;
    DSBUFFERDESC desc{};
    IDirectSound* pDs = Opaque<IDirectSound>(&ds);
    EXPECT_EQ(pDs->CreateSoundBuffer(&desc, &pBuffer, nullptr), DSERR_OUTOFMEMORY) << "failure passed back";
    ds.m_hrCreate = DS_OK;
    ASSERT_EQ(pDs->CreateSoundBuffer(&desc, &pBuffer, nullptr), DS_OK);
    pBuffer = Opaque(pBuffer);
    ASSERT_EQ(pBuffer, &buffer);
    char first[5] = "abcd", second[3] = "ef";
    EXPECT_TRUE(ApplyMute(1));
    EXPECT_EQ(pBuffer->Unlock(first, 4, second, 2), DS_OK);
    EXPECT_EQ(buffer.m_nUnlocks, 1) << "the real Unlock runs";
    EXPECT_EQ(buffer.m_first, std::string(4, '\0'));
    EXPECT_EQ(buffer.m_second, std::string(2, '\0'));
    std::strcpy(first, "abcd");
    EXPECT_EQ(pBuffer->Unlock(first, 4, nullptr, 0), DS_OK) << "an empty second region is left alone";
    EXPECT_EQ(buffer.m_first, std::string(4, '\0'));
    // Every later buffer of the same implementation is covered by the same table.
    CFakeBuffer later;
    std::strcpy(first, "abcd");
    Opaque<IDirectSoundBuffer>(&later)->Unlock(first, 4, nullptr, 0);
    EXPECT_EQ(later.m_first, std::string(4, '\0'));
    EXPECT_TRUE(ApplyMute(0));
    std::strcpy(first, "abcd");
    pBuffer->Unlock(first, 4, nullptr, 0);
    EXPECT_EQ(buffer.m_first, "abcd");

    // The removal at exit: the original functions again, even while the flag says muted.
    EXPECT_TRUE(ApplyMute(1));
    RemoveAudioInterceptions();
    std::strcpy(waveData, "samples");
    EXPECT_EQ(::waveOutWrite(nullptr, &wave, sizeof(wave)), waveResult);
    EXPECT_STREQ(waveData, "samples");
    std::strcpy(midiData, "notes");
    EXPECT_EQ(::midiStreamOut(nullptr, &midi, sizeof(midi)), midiResult);
    EXPECT_STREQ(midiData, "notes");
}

// The removal registered at installation runs when the process ends normally.
TEST(InterceptedMute, RemovedAtProcessExit)
{
    wchar_t path[MAX_PATH];
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring probe(path);
    probe = L"\"" + probe.substr(0, probe.find_last_of(L'\\') + 1) + L"sound_exit_probe.exe\"";
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(::CreateProcessW(nullptr, probe.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    ASSERT_EQ(::WaitForSingleObject(pi.hProcess, 30000), WAIT_OBJECT_0);
    DWORD code = 99;
    ::GetExitCodeProcess(pi.hProcess, &code);
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    EXPECT_EQ(code, 0u) << "2: muting failed, 3: the interception outlived the exit";
}

}  // namespace
