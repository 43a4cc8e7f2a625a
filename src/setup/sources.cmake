list(APPEND KAVRIN_RULES_SOURCES
    src/setup/InstallFolderRules.cpp
    src/setup/StatisticsRules.cpp
    src/setup/UninstallSelfDeleteRules.cpp
)
list(APPEND KAVRIN_WIN_SOURCES
    src/setup/Install.cpp
    src/setup/InstallFolderAcl.cpp
    src/setup/InstallModes.cpp
    src/setup/Shortcut.cpp
    src/setup/Statistics.cpp
    src/setup/Uninstall.cpp
    src/setup/UninstallFiles.cpp
    src/setup/UninstallSelfDelete.cpp
)
