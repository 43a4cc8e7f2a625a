list(APPEND KAVRIN_WIN_SOURCES
    src/mainwnd/SettingDlg.cpp
)
