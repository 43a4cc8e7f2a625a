/*
 * Applies a mute state either through the Windows mixer or through interceptions inside the
 * process. ApplyMute picks the route from the major Windows version. On the mixer route
 * SetLineMute opens the mixer for a single call and goes from component type to line, from line to
 * mute control, and from control to its value; each step needs the identifier found by the one
 * before, and the first failure ends the call with false.
 */
#include "sound/Mute.h"

#include "sound/AudioInterceptions.h"
#include "sound/MuteRules.h"

#include <mmsystem.h>

namespace {

// Closes the mixer on every way out.
class CMixer {
public:
    // m_bOpen records whether there is a handle to close, so a failed open leaves the destructor
    // with nothing to do.
    CMixer() noexcept { m_bOpen = ::mixerOpen(&m_hMixer, 0, 0, 0, 0) == MMSYSERR_NOERROR; }
    CMixer(const CMixer&) = delete;
    CMixer& operator=(const CMixer&) = delete;
    ~CMixer()
    {
        if (m_bOpen)
            ::mixerClose(m_hMixer);
    }
    bool IsOpen() const noexcept { return m_bOpen; }
    HMIXEROBJ Object() const noexcept { return reinterpret_cast<HMIXEROBJ>(m_hMixer); }

private:
    HMIXER m_hMixer = nullptr;
    bool m_bOpen = false;
};

// GetVersionExW is deprecated for its manifest games, not for telling 5.x from 6.x.
DWORD MajorVersion() noexcept
{
    OSVERSIONINFOW osvi{};
    // The call fails unless the size is filled in. The structure starts zeroed, so a failure
    // returns 0, which UsesMixerMute treats like any version before 6.
    osvi.dwOSVersionInfoSize = sizeof(osvi);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    ::GetVersionExW(&osvi);
#pragma GCC diagnostic pop
    return osvi.dwMajorVersion;
}

}  // namespace

bool SetLineMute(DWORD dwComponentType, int nValue)
{
    CMixer mixer;
    if (!mixer.IsOpen())
        return false;
    MIXERLINEW line{};
    line.cbStruct = sizeof(line);
    line.dwComponentType = dwComponentType;
    if (::mixerGetLineInfoW(mixer.Object(), &line, MIXER_OBJECTF_HMIXER | MIXER_GETLINEINFOF_COMPONENTTYPE) !=
        MMSYSERR_NOERROR)
        return false;

    MIXERCONTROLW control{};
    MIXERLINECONTROLSW controls{};
    controls.cbStruct = sizeof(controls);
    controls.dwLineID = line.dwLineID;
    controls.dwControlType = MIXERCONTROL_CONTROLTYPE_MUTE;
    // One control is asked for by type, so the array behind pamxctrl is the single structure
    // above.
    controls.cControls = 1;
    controls.cbmxctrl = sizeof(control);
    controls.pamxctrl = &control;
    if (::mixerGetLineControlsW(mixer.Object(), &controls, MIXER_OBJECTF_HMIXER | MIXER_GETLINECONTROLSF_ONEBYTYPE) !=
        MMSYSERR_NOERROR)
        return false;

    MIXERCONTROLDETAILS_BOOLEAN value{};
    MIXERCONTROLDETAILS details{};
    details.cbStruct = sizeof(details);
    details.dwControlID = control.dwControlID;
    // One channel means a single value for the whole line, however many channels it has.
    details.cChannels = 1;
    details.cMultipleItems = control.cMultipleItems;
    details.cbDetails = sizeof(value);
    details.paDetails = &value;
    // A control with several items would want one value per item; one is all there is room for.
    if (details.cMultipleItems > 1)
        details.cMultipleItems = 0;
    // The value read is replaced at once; what counts here is that a control whose details cannot
    // be read ends the call before anything is set.
    if (::mixerGetControlDetailsW(mixer.Object(), &details, MIXER_OBJECTF_HMIXER | MIXER_GETCONTROLDETAILSF_VALUE) !=
        MMSYSERR_NOERROR)
        return false;
    value.fValue = nValue;
    return ::mixerSetControlDetails(mixer.Object(), &details, MIXER_OBJECTF_HMIXER | MIXER_SETCONTROLDETAILSF_VALUE) ==
           MMSYSERR_NOERROR;
}

bool ApplyMute(int nMuted)
{
    if (UsesMixerMute(MajorVersion())) {
        // The result is dropped so that a missing wave-output control does not keep the speakers
        // from being set.
        SetLineMute(MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT, nMuted);
        return SetLineMute(MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, nMuted);
    }
    InstallAudioInterceptions();
    SetAudioMuted(nMuted);
    return true;
}
