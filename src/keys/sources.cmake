list(APPEND KAVRIN_RULES_SOURCES
    src/keys/HotkeyRules.cpp
    src/keys/ModifierRules.cpp
)
list(APPEND KAVRIN_WIN_SOURCES
    src/keys/Hotkeys.cpp
    src/keys/KeyboardHook.cpp
)
