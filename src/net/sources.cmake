list(APPEND KAVRIN_RULES_SOURCES
    src/net/DownloadBufferRules.cpp
    src/net/HttpAddress.cpp
    src/net/HttpLimitsRules.cpp
    src/net/HttpResponse.cpp
)
list(APPEND KAVRIN_WIN_SOURCES
    src/net/HttpGet.cpp
    src/net/HttpLimits.cpp
    src/net/HttpSlots.cpp
)
