list(APPEND KAVRIN_RULES_SOURCES
    src/update/SignatureRules.cpp
    src/update/SignedDataRules.cpp
    src/update/UpdateCheckRules.cpp
    src/update/UpdateSwapRules.cpp
    src/update/VersionResourceRules.cpp
)
list(APPEND KAVRIN_WIN_SOURCES
    src/update/Digest.cpp
    src/update/DiscardFile.cpp
    src/update/PrgsDlg.cpp
    src/update/Signature.cpp
    src/update/SignedData.cpp
    src/update/StartUpdateCheck.cpp
    src/update/UpdateCheck.cpp
    src/update/UpdateSwap.cpp
    src/update/VersionResource.cpp
)
