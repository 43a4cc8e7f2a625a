list(APPEND KAVRIN_RULES_SOURCES
    src/update/HallDownloadRules.cpp
    src/update/NoticeRules.cpp
    src/update/SignatureRules.cpp
    src/update/UpdateCheckRules.cpp
    src/update/UpdateSwapRules.cpp
)
list(APPEND KAVRIN_WIN_SOURCES
    src/update/Digest.cpp
    src/update/DownGameDlg.cpp
    src/update/PopInfoDlg.cpp
    src/update/PrgsDlg.cpp
    src/update/Signature.cpp
    src/update/UpdateCheck.cpp
    src/update/UpdateSwap.cpp
)
