list(APPEND KAVRIN_RULES_SOURCES
    src/gamewnd/FavDlgRules.cpp
    src/gamewnd/FrameCloseRules.cpp
    src/gamewnd/GameWindowEnterGameRules.cpp
    src/gamewnd/GameWindowKeyRules.cpp
    src/gamewnd/HallDownloadRules.cpp
)
list(APPEND KAVRIN_WIN_SOURCES
    src/gamewnd/DownGameDlg.cpp
    src/gamewnd/FavDlg.cpp
    src/gamewnd/GmWndView.cpp
    src/gamewnd/MainFrame.cpp
    src/gamewnd/MainFrameServices.cpp
    src/gamewnd/MainFrameWatchdog.cpp
)
