list(APPEND KAVRIN_RULES_SOURCES
    src/ui/ImgProgressRules.cpp
    src/ui/SkinFrame.cpp
    src/ui/SkinMessageBoxRules.cpp
    src/ui/SkinPixels.cpp
    src/ui/SkinSlices.cpp
    src/ui/TextWrap.cpp
)
list(APPEND KAVRIN_WIN_SOURCES
    src/ui/BtnEx.cpp
    src/ui/ChildBackground.cpp
    src/ui/DlgEx.cpp
    src/ui/DlgExPaint.cpp
    src/ui/GdiplusSession.cpp
    src/ui/ImgProgress.cpp
    src/ui/SkinImage.cpp
    src/ui/SkinMessageBox.cpp
    src/ui/StaticEx.cpp
)
