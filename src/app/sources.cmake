list(APPEND KAVRIN_RULES_SOURCES
    src/app/CrashDumpRules.cpp
)
list(APPEND KAVRIN_WIN_SOURCES
    src/app/CrashDump.cpp
    src/app/DllHardening.cpp
    src/app/QuillonApp.cpp
    src/app/ResolveLaunchMode.cpp
    src/app/StartUpdate.cpp
)
