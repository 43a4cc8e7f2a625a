# Windows build: Kavrin.exe, the Win32 layer as a library, and the test programs run under Wine.

set(KAVRIN_WIN_DEFINES UNICODE _UNICODE NOMINMAX _WIN32_WINNT=0x0601 WINVER=0x0601 _WIN32_IE=0x0800)
set(KAVRIN_WIN_LIBS
    user32 gdi32 comctl32 comdlg32 shell32 shlwapi ole32 oleaut32 uuid advapi32
    wininet gdiplus msimg32 winmm bcrypt version uxtheme wintrust crypt32 userenv)
# Every function and object in a section of its own, so that the linker drops what nothing calls
# (a table of GUIDs pulled in whole by a single one, unused runtime pieces). Sections aligned in the
# file as in memory: Wine then maps the image from the file instead of copying it into each
# process's private memory.
set(KAVRIN_SECTION_FLAGS -ffunction-sections -fdata-sections)
set(KAVRIN_STATIC_LINK -static -static-libgcc -static-libstdc++ -Wl,--gc-sections -Wl,--file-alignment=0x1000)

target_compile_definitions(kavrin_rules PUBLIC ${KAVRIN_WIN_DEFINES})
target_compile_options(kavrin_rules PUBLIC ${KAVRIN_SECTION_FLAGS})

add_library(kavrin_win STATIC ${KAVRIN_WIN_SOURCES})
target_include_directories(kavrin_win PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/res)
target_compile_definitions(kavrin_win PUBLIC ${KAVRIN_WIN_DEFINES})
target_link_libraries(kavrin_win PUBLIC kavrin_rules ${KAVRIN_WIN_LIBS})
kavrin_warnings(kavrin_win)

set(KAVRIN_RESOURCE_SCRIPT ${CMAKE_SOURCE_DIR}/res/Kavrin.rc)
set(CMAKE_RC_FLAGS "${CMAKE_RC_FLAGS} -I${CMAKE_SOURCE_DIR}/res -I${CMAKE_SOURCE_DIR}/src")
# windres reports no dependencies: a redrawn picture, a new dialog or a changed ids header would
# otherwise leave the old resources in every program.
file(GLOB_RECURSE KAVRIN_RESOURCE_INPUTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/res/*)
file(GLOB KAVRIN_RESOURCE_IDS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/ui/*Ids.h ${CMAKE_SOURCE_DIR}/src/*/*Ids.h)
# Source properties belong to a directory: every directory whose programs carry the script sets them.
function(kavrin_resource_depends)
    set_source_files_properties(${KAVRIN_RESOURCE_SCRIPT} PROPERTIES
        OBJECT_DEPENDS "${KAVRIN_RESOURCE_INPUTS};${KAVRIN_RESOURCE_IDS}")
endfunction()
kavrin_resource_depends()

add_executable(Kavrin WIN32 src/app/Main.cpp ${KAVRIN_RESOURCE_SCRIPT})
target_link_libraries(Kavrin PRIVATE kavrin_win)
# Windows 6.0 is the oldest the executable loads on (it imports functions that arrived there): its
# header says so, and an older loader refuses it plainly instead of failing on an import.
target_link_options(Kavrin PRIVATE -municode -mwindows ${KAVRIN_STATIC_LINK}
    -Wl,--major-os-version,6,--minor-os-version,0,--major-subsystem-version,6,--minor-subsystem-version,0)
kavrin_warnings(Kavrin)
include(src/app/DelayLoad.cmake)
include(cmake/KavrinRelease.cmake)

# GoogleTest from Debian's sources, built with this toolchain.
set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

set(KAVRIN_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
set(KAVRIN_WINEPREFIX_CLEAN ${CMAKE_BINARY_DIR}/wineprefix-clean)

# kavrin_win_test(name [RESOURCES] sources...): a console GoogleTest program run by ctest under Wine.
# With RESOURCES it also carries the launcher's resource script (images, dialogs, manifest).
function(kavrin_win_test name)
    cmake_parse_arguments(ARG "RESOURCES" "" "" ${ARGN})
    set(srcs ${ARG_UNPARSED_ARGUMENTS})
    if(ARG_RESOURCES)
        list(APPEND srcs ${KAVRIN_RESOURCE_SCRIPT})
        kavrin_resource_depends()
    endif()
    add_executable(${name} ${srcs})
    target_link_libraries(${name} PRIVATE kavrin_win gtest gtest_main)
    target_link_options(${name} PRIVATE ${KAVRIN_STATIC_LINK})
    kavrin_warnings(${name})
    add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "KAVRIN_WINEPREFIX=${KAVRIN_WINEPREFIX}")
endfunction()

# kavrin_win_program(name sources...): a helper program the Wine tests start; its entry is wmain
# (console) or wWinMain (with WIN32 among the sources' properties, as for any executable).
function(kavrin_win_program name)
    add_executable(${name} ${ARGN})
    if(KAVRIN_RESOURCE_SCRIPT IN_LIST ARGN)
        kavrin_resource_depends()
    endif()
    target_link_libraries(${name} PRIVATE kavrin_win)
    target_link_options(${name} PRIVATE -municode ${KAVRIN_STATIC_LINK})
    kavrin_warnings(${name})
endfunction()

kavrin_add_test_dirs(win)
# Benchmarks: programs built with the tests and run by hand, never by ctest.
kavrin_add_test_dirs(bench)

# End-to-end scenarios: Python unittest modules under tests/e2e/<area>/ that drive the real
# Kavrin.exe in fresh copies of the run's prefix, against the stand-in servers.
file(GLOB e2e_areas LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/tests/e2e/*)
foreach(dir IN LISTS e2e_areas)
    get_filename_component(area ${dir} NAME)
    file(GLOB e2e_tests ${dir}/test_*.py)
    if(IS_DIRECTORY ${dir} AND e2e_tests)
        add_test(NAME e2e_${area}
                 COMMAND /usr/bin/python3 -m unittest discover -s ${dir} -t ${CMAKE_SOURCE_DIR}/tests/e2e -v
                 WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
        set_tests_properties(e2e_${area} PROPERTIES
            ENVIRONMENT "KAVRIN_BUILD_DIR=${CMAKE_BINARY_DIR};KAVRIN_WINEPREFIX_CLEAN=${KAVRIN_WINEPREFIX_CLEAN}"
            TIMEOUT 600)
    endif()
endforeach()
