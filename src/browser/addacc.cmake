# Included once, whether from the top list or from its folder's own sources.cmake.
include_guard(GLOBAL)
list(APPEND KAVRIN_WIN_SOURCES
    src/browser/AddAccDlg.cpp
)
