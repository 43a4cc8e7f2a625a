#include "sound/AudioInterceptions.h"
#include "sound/Mute.h"

#include <mmsystem.h>

#include <gtest/gtest.h>

namespace {

// From 6.0 on only the mixer is touched. This machine has no audio device: mixerOpen fails, so
// nothing is set, and the process's own output stays as it was.
TEST(ApplyMute, FromSixOnTheMixerOnly)
{
    OSVERSIONINFOW osvi{};
    osvi.dwOSVersionInfoSize = sizeof(osvi);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    ::GetVersionExW(&osvi);
#pragma GCC diagnostic pop
    ASSERT_GE(osvi.dwMajorVersion, 6u);
    HMIXER hMixer = nullptr;
    ASSERT_EQ(::mixerOpen(&hMixer, 0, 0, 0, 0), static_cast<MMRESULT>(MMSYSERR_BADDEVICEID));

    EXPECT_FALSE(ApplyMute(1));
    EXPECT_FALSE(SetLineMute(MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, 1));
    EXPECT_FALSE(AudioInterceptionsInstalled());
    WAVEHDR header{};
    char data[8] = "samples";
    header.lpData = data;
    header.dwBufferLength = sizeof(data);
    ::waveOutWrite(nullptr, &header, sizeof(header));
    EXPECT_STREQ(data, "samples");
    EXPECT_FALSE(ApplyMute(0));
}

}  // namespace
