list(APPEND KAVRIN_WIN_SOURCES
    src/browser/AddAccDlg.cpp
)
