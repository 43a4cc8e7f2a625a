// Mutes through the interceptions and ends normally; a handler registered before them runs after
// their removal at exit and reports what waveOutWrite then does: exit code 0 when the samples pass
// unchanged while the flag still says muted, 3 when they are still zeroed, 2 when muting failed.
#include "sound/AudioInterceptions.h"
#include "sound/Mute.h"

#include <mmsystem.h>

#include <cstdlib>
#include <cstring>

namespace {

void CheckAfterRemoval()
{
    WAVEHDR header{};
    char data[8] = "samples";
    header.lpData = data;
    header.dwBufferLength = sizeof(data);
    ::waveOutWrite(nullptr, &header, sizeof(header));
    std::_Exit(g_bAudioMuted == 1 && std::strcmp(data, "samples") == 0 ? 0 : 3);
}

}  // namespace

int wmain()
{
    std::atexit(CheckAfterRemoval);
    if (!ApplyMute(1))
        return 2;
    WAVEHDR header{};
    char data[8] = "samples";
    header.lpData = data;
    header.dwBufferLength = sizeof(data);
    ::waveOutWrite(nullptr, &header, sizeof(header));
    return data[0] == 0 ? 1 : 2;  // 1 never shows: the handler above decides the exit code
}
