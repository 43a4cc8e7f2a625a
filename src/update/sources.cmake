list(APPEND KAVRIN_RULES_SOURCES
    src/update/DerRules.cpp
    src/update/Md5Rules.cpp
    src/update/SignatureRules.cpp
    src/update/SignedDataRules.cpp
    src/update/TimestampRules.cpp
    src/update/UpdateCheckRules.cpp
    src/update/UpdateSwapRules.cpp
    src/update/VersionResourceRules.cpp
)
list(APPEND KAVRIN_WIN_SOURCES
    src/update/CryptMsg.cpp
    src/update/Digest.cpp
    src/update/DiscardFile.cpp
    src/update/PrgsDlg.cpp
    src/update/Signature.cpp
    src/update/SignedData.cpp
    src/update/StartUpdateCheck.cpp
    src/update/Timestamp.cpp
    src/update/UpdateCheck.cpp
    src/update/UpdateSwap.cpp
    src/update/VersionResource.cpp
)
