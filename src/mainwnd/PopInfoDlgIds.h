// Dialog template of the notice pop-up and its four labels.
#pragma once

#define IDD_POPINFODLG 160
#define IDC_POP_PICTURE 1019
#define IDC_POP_TITLE 1020
#define IDC_POP_TEXT 1021
#define IDC_POP_MORE 1022
