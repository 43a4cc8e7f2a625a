# Helpers shared by every target of the project.

function(kavrin_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow)
endfunction()

# Adds every tests/<kind>/<sub>/CMakeLists.txt that exists, so each subsystem owns its test targets.
function(kavrin_add_test_dirs kind)
    foreach(sub IN LISTS KAVRIN_SUBSYSTEMS ITEMS e2e)
        if(EXISTS ${CMAKE_SOURCE_DIR}/tests/${kind}/${sub}/CMakeLists.txt)
            add_subdirectory(${CMAKE_SOURCE_DIR}/tests/${kind}/${sub} ${CMAKE_BINARY_DIR}/tests/${kind}/${sub})
        endif()
    endforeach()
endfunction()
