# Helpers shared by every target of the project.

function(kavrin_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow)
endfunction()

# Adds every tests/<kind>/<area>/CMakeLists.txt, so each area owns its test targets.
function(kavrin_add_test_dirs kind)
    file(GLOB areas LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/tests/${kind}/*)
    foreach(dir IN LISTS areas)
        if(EXISTS ${dir}/CMakeLists.txt)
            get_filename_component(area ${dir} NAME)
            add_subdirectory(${dir} ${CMAKE_BINARY_DIR}/tests/${kind}/${area})
        endif()
    endforeach()
endfunction()
