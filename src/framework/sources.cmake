list(APPEND KAVRIN_WIN_SOURCES
    src/framework/App.cpp
    src/framework/Dialog.cpp
    src/framework/FileEntry.cpp
    src/framework/FolderTree.cpp
    src/framework/Foreground.cpp
    src/framework/Wnd.cpp
)
