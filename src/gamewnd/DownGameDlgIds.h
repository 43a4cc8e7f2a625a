// Dialog template of the game-hall download and its controls.
#pragma once

#define IDD_DOWNGAMEDLG 163
#define IDC_DOWNGAME_LABEL 1024
#define IDC_DOWNGAME_BAR 1025
