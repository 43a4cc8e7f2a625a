# The game window: frame, view and their rules. Included from the top-level list and from this
# folder's sources.cmake; the guard keeps its files listed once.
include_guard(GLOBAL)
list(APPEND KAVRIN_RULES_SOURCES
    src/browser/GameWindowEnterGameRules.cpp
    src/browser/GameWindowKeyRules.cpp
)
list(APPEND KAVRIN_WIN_SOURCES
    src/browser/GmWndView.cpp
    src/browser/MainFrame.cpp
    src/browser/MainFrameServices.cpp
    src/browser/MainFrameWatchdog.cpp
)
