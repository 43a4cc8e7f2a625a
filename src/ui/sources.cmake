list(APPEND KAVRIN_RULES_SOURCES
    src/ui/MessageBoxLayout.cpp
    src/ui/ProgressFill.cpp
    src/ui/TextWrap.cpp
)
list(APPEND KAVRIN_WIN_SOURCES
    src/ui/BtnEx.cpp
    src/ui/ChildBackground.cpp
    src/ui/ImgProgress.cpp
    src/ui/StaticEx.cpp
)
