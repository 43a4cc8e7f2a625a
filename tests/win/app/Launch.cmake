# The launch tests run on a machine of their own: they write the install folder and the launcher's
# keys under HKEY_LOCAL_MACHINE, which other tests of the run read.
set(launch_prefix ${CMAKE_BINARY_DIR}/wineprefix-launch)
add_test(NAME win_launch_prefix
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/fresh-prefix.sh ${launch_prefix} ${KAVRIN_WINEPREFIX_CLEAN})
set_tests_properties(win_launch_prefix PROPERTIES FIXTURES_SETUP launch_prefix)

kavrin_win_program(launch_probe LaunchProbe.cpp)

kavrin_win_test(win_launch_store StoreTest.cpp)
kavrin_win_test(win_launch_mode LaunchModeTest.cpp)
add_dependencies(win_launch_mode launch_probe)
foreach(test win_launch_store win_launch_mode)
    set_tests_properties(${test} PROPERTIES ENVIRONMENT "KAVRIN_WINEPREFIX=${launch_prefix}"
                                            FIXTURES_REQUIRED launch_prefix RESOURCE_LOCK launch_prefix)
endforeach()
