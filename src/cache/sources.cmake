list(APPEND KAVRIN_RULES_SOURCES
    src/cache/CacheRules.cpp
)
list(APPEND KAVRIN_WIN_SOURCES
    src/cache/BrowserCache.cpp
    src/cache/UserFolders.cpp
)
