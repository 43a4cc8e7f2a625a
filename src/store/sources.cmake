list(APPEND KAVRIN_RULES_SOURCES
    src/store/DisableDaysRules.cpp
    src/store/ProfileRules.cpp
    src/store/ServerSettingsRules.cpp
    src/store/StorePathsRules.cpp
)
list(APPEND KAVRIN_WIN_SOURCES
    src/store/DisableDays.cpp
    src/store/LauncherKey.cpp
    src/store/Profile.cpp
    src/store/ServerSettings.cpp
    src/store/StorePaths.cpp
)
