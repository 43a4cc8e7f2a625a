list(APPEND KAVRIN_RULES_SOURCES
    src/protocol/CommandLines.cpp
    src/protocol/CopyDataRules.cpp
    src/protocol/HotkeyBroadcastRules.cpp
    src/protocol/LaunchMode.cpp
)
list(APPEND KAVRIN_WIN_SOURCES
    src/protocol/CopyData.cpp
    src/protocol/GameProcess.cpp
    src/protocol/HotkeyBroadcast.cpp
    src/protocol/StartProgram.cpp
)
