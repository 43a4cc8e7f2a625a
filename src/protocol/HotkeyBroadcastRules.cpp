#include "protocol/HotkeyBroadcastRules.h"

#include "base/AppConstants.h"

namespace {

// Dialog windows carry the system's dialog class; the launcher's main window is one, with the
// launcher's caption as its text.
constexpr std::wstring_view kDialogClass = L"#32770";

}  // namespace

bool IsLauncherMainWindow(std::wstring_view className, std::wstring_view windowText) noexcept
{
    return className == kDialogClass && windowText == AppCaption;
}

bool CBroadcastTargets::Offer(std::uintptr_t window, std::wstring_view className, std::wstring_view windowText)
{
    if (!IsFull() && IsLauncherMainWindow(className, windowText))
        m_arrWindows.push_back(window);
    return !IsFull();
}
