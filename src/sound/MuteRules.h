// When a game window applies a mute state, and which way it silences its sound.
#pragma once

// The game window's side of UM_SETMUTE: the first state is always applied, later ones only when
// they change.
class CMuteState {
public:
    // True when the state must be applied now (it is then the last one applied).
    bool Take(int nMuted) noexcept
    {
        const int value = nMuted ? 1 : 0;
        if (!m_bAny) {
            m_bAny = true;
            m_nLast = 1 - value;
        }
        if (value == m_nLast)
            return false;
        m_nLast = value;
        return true;
    }

private:
    bool m_bAny = false;
    int m_nLast = 0;
};

// From Windows 6.0 on the mixer's mute controls; before it, the process's own audio output.
constexpr bool UsesMixerMute(unsigned long dwMajorVersion) noexcept
{
    return dwMajorVersion > 5;
}
