list(APPEND KAVRIN_RULES_SOURCES
    src/keys/HotkeyRules.cpp
)
list(APPEND KAVRIN_WIN_SOURCES
)
