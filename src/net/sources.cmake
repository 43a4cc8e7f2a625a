list(APPEND KAVRIN_RULES_SOURCES
    src/net/DownloadBufferRules.cpp
    src/net/HttpAddress.cpp
    src/net/HttpLimitsRules.cpp
    src/net/HttpResponse.cpp
    src/net/ResumeRules.cpp
    src/net/WebLinkRules.cpp
)
list(APPEND KAVRIN_WIN_SOURCES
    src/net/HttpGet.cpp
    src/net/HttpLimits.cpp
    src/net/HttpSlots.cpp
    src/net/KeptPart.cpp
    src/net/OpenLink.cpp
)
