// When a game window applies a mute state, and which way it silences its sound.
#pragma once

// The game window's side of UM_SETMUTE: the first message is applied whatever its value, later
// ones only when they change the state.
class CMuteFollower {
public:
    // True when state must be applied now.
    constexpr bool Take(unsigned long long state) noexcept
    {
        if (!m_bSeen) {
            m_bSeen = true;
            m_nApplied = state == 0 ? 1 : 0;
        }
        if (state == m_nApplied)
            return false;
        m_nApplied = state;
        return true;
    }

private:
    bool m_bSeen = false;
    unsigned long long m_nApplied = 0;
};

// From Windows 6.0 on the mixer's mute controls; before it, the process's own audio output.
constexpr bool UsesMixerMute(unsigned long dwMajorVersion) noexcept
{
    return dwMajorVersion > 5;
}
