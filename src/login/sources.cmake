list(APPEND KAVRIN_RULES_SOURCES
    src/login/LoginRules.cpp
)
list(APPEND KAVRIN_WIN_SOURCES
    src/login/GameAddress.cpp
    src/login/LoginBkDlg.cpp
    src/login/LoginDlg.cpp
    src/login/LoginText.cpp
    src/login/QQHtml.cpp
    src/login/QQLogin.cpp
)
