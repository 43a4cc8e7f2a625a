// Before Windows 6.0: silencing this process's sound by zeroing what it hands to waveOutWrite,
// midiStreamOut and the DirectSound buffers' Unlock while muted. The interceptions read one flag
// on whatever threads play sound.
#pragma once

#include <windows.h>

struct IDirectSound;

// 1 while muted; written by the user-interface thread only.
extern volatile LONG g_bAudioMuted;

void SetAudioMuted(int nMuted) noexcept;

// Once per process: intercepts waveOutWrite, midiStreamOut (winmm) and DirectSoundCreate (dsound,
// ordinal 1), and registers their removal for process exit. True once installed (a function that
// could not be intercepted stays as it is).
bool InstallAudioInterceptions();
bool AudioInterceptionsInstalled() noexcept;
// The removal run at exit: the functions are the originals again; method tables stay patched.
void RemoveAudioInterceptions();

// Replaces IDirectSound::CreateSoundBuffer in the method table of pDirectSound (shared by every
// object of its implementation), once per process; the created buffers' table then gets its
// Unlock replaced the same way. The DirectSoundCreate interception calls it for each new object.
void PatchDirectSoundMethods(IDirectSound* pDirectSound);
