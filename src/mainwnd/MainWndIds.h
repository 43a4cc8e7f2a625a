// Dialog template of the main window, its controls and the pictures it uses.
#pragma once

#define IDD_MAINWND 102
#define IDC_MAIN_HIDE 1001
#define IDC_MAIN_SOUND 1002
#define IDC_MAIN_SYSTEM 1003
#define IDC_MAIN_SPARE 1004
#define IDC_MAIN_ADDACC 1005

#define IDB_MAIN_CLOSE 132
#define IDB_MAIN_BACK 134
#define IDB_MAIN_MAX 135
#define IDB_MAIN_MIN 136
#define IDB_MAIN_RESTORE 137
#define IDB_MAIN_HIDE 138
#define IDB_MAIN_SYSTEM 139
#define IDB_MAIN_TAB 140
#define IDB_MAIN_TABCLOSE 141
#define IDB_MAIN_ADDACC 142
#define IDB_MAIN_MUTED 148
#define IDB_MAIN_SOUNDON 149
