list(APPEND KAVRIN_RULES_SOURCES
    src/pages/DHtmDlgExRules.cpp
)
list(APPEND KAVRIN_WIN_SOURCES
    src/pages/DHtmDlgEx.cpp
    src/pages/MyBrowserControlSite.cpp
)
