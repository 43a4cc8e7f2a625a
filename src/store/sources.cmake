list(APPEND KAVRIN_RULES_SOURCES
    src/store/DisableDaysRules.cpp
    src/store/ProfileValues.cpp
    src/store/ServerSettings.cpp
    src/store/StoreLayout.cpp
)
list(APPEND KAVRIN_WIN_SOURCES
    src/store/DisableDays.cpp
    src/store/LauncherKey.cpp
    src/store/Profile.cpp
    src/store/ServerSettingsStore.cpp
    src/store/StorePaths.cpp
)
