list(APPEND KAVRIN_RULES_SOURCES
    src/update/HallDownloadRules.cpp
    src/update/NoticeRules.cpp
    src/update/SignatureRules.cpp
    src/update/UpdateCheckRules.cpp
    src/update/UpdateSwapRules.cpp
)
list(APPEND KAVRIN_WIN_SOURCES
)
