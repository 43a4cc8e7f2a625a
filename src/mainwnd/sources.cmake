list(APPEND KAVRIN_RULES_SOURCES
    src/mainwnd/CloseRequestRules.cpp
    src/mainwnd/GiveBackRules.cpp
    src/mainwnd/MainKeyRules.cpp
    src/mainwnd/MenuRules.cpp
    src/mainwnd/NoticeRules.cpp
    src/mainwnd/TabListRules.cpp
    src/mainwnd/TabStripRules.cpp
)
list(APPEND KAVRIN_WIN_SOURCES
    src/mainwnd/AddAccDlg.cpp
    src/mainwnd/ChildBoxes.cpp
    src/mainwnd/ChildWatch.cpp
    src/mainwnd/MainMenus.cpp
    src/mainwnd/NoticeFetch.cpp
    src/mainwnd/PopInfoDlg.cpp
    src/mainwnd/QuillonDlg.cpp
    src/mainwnd/QuillonDlgPaint.cpp
    src/mainwnd/QuillonDlgTabs.cpp
    src/mainwnd/SettingDlg.cpp
    src/mainwnd/TabStrip.cpp
    src/mainwnd/TrayIcon.cpp
)
