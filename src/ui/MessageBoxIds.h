// Dialog template of the skinned message box and the command ids of its two buttons.
#pragma once

#define IDD_MESSAGEBOX 130
#define IDC_MSGBOX_FIRST 5000
#define IDC_MSGBOX_SECOND 5001
