# The crash filter in a program of its own, which the test copies and makes crash.
kavrin_win_program(crash_probe CrashProbe.cpp)

kavrin_win_test(win_crash CrashDumpTest.cpp)
add_dependencies(win_crash crash_probe)
