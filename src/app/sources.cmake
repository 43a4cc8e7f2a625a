list(APPEND KAVRIN_RULES_SOURCES
    src/app/CrashDumpRules.cpp
    src/app/DisableDaysRules.cpp
    src/app/FixedText.cpp
    src/app/LaunchMode.cpp
    src/app/NumberText.cpp
    src/app/ProfileValues.cpp
    src/app/ServerSettings.cpp
    src/app/StoreLayout.cpp
    src/app/UninstallScript.cpp
)
list(APPEND KAVRIN_WIN_SOURCES
    src/app/DllHardening.cpp
    src/app/InstallFolderAcl.cpp
    src/app/LauncherKey.cpp
    src/app/Profile.cpp
    src/app/QuillonApp.cpp
    src/app/ResolveLaunchMode.cpp
    src/app/ServerSettingsStore.cpp
    src/app/Shortcut.cpp
    src/app/StartProgram.cpp
    src/app/StorePaths.cpp
    src/app/UninstallFiles.cpp
    src/app/UninstallSelfDelete.cpp
)
