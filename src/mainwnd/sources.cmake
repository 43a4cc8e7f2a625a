list(APPEND KAVRIN_RULES_SOURCES
    src/mainwnd/BroadcastTargets.cpp
    src/mainwnd/CommandLines.cpp
    src/mainwnd/CopyDataText.cpp
)
list(APPEND KAVRIN_WIN_SOURCES
    src/mainwnd/CopyData.cpp
    src/mainwnd/GameProcess.cpp
    src/mainwnd/HotkeyBroadcast.cpp
)
