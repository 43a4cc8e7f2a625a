# Kavrin.exe loads the system libraries that are not protected as known DLLs only on first use,
# after start-up has restricted the library search to the system folder; imported the usual way
# they would be found beside the executable, in a folder a normal user may write to.
# Each delay-load import library is made at build time from the toolchain's import library.

set(KAVRIN_DELAY_LOADED gdiplus msimg32 winmm wininet bcrypt uxtheme version wintrust crypt32 userenv)

set(kavrin_delay_libs)
foreach(dll IN LISTS KAVRIN_DELAY_LOADED)
    find_library(KAVRIN_IMPLIB_${dll} NAMES ${dll} REQUIRED)
    set(out ${CMAKE_BINARY_DIR}/delayload/lib${dll}_delay.a)
    add_custom_command(OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DDLLTOOL=${CMAKE_DLLTOOL} -DIMPLIB=${KAVRIN_IMPLIB_${dll}}
                -DDLL=${dll}.dll -DOUT=${out} -P ${CMAKE_CURRENT_LIST_DIR}/MakeDelayLib.cmake
        DEPENDS ${KAVRIN_IMPLIB_${dll}} ${CMAKE_CURRENT_LIST_DIR}/MakeDelayLib.cmake
        COMMENT "Delay-load import library for ${dll}.dll"
        VERBATIM)
    list(APPEND kavrin_delay_libs ${out})
endforeach()
add_custom_target(kavrin_delay_libs DEPENDS ${kavrin_delay_libs})
add_dependencies(Kavrin kavrin_delay_libs)
# After the launcher's own libraries and before the ordinary import libraries, so these resolve
# the imports first.
target_link_libraries(Kavrin PRIVATE kavrin_win ${kavrin_delay_libs})
