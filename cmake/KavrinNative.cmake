# Native (Linux) build: the portable rules with their unit tests, the Python tests of the tools.

find_package(GTest REQUIRED)

if(KAVRIN_SANITIZE)
    set(KAVRIN_SAN_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_compile_options(kavrin_rules PRIVATE ${KAVRIN_SAN_FLAGS})
endif()

# kavrin_unit_test(name sources...): one GoogleTest program over the rules.
function(kavrin_unit_test name)
    add_executable(${name} ${ARGN})
    target_link_libraries(${name} PRIVATE kavrin_rules GTest::gtest GTest::gtest_main)
    kavrin_warnings(${name})
    if(KAVRIN_SANITIZE)
        target_compile_options(${name} PRIVATE ${KAVRIN_SAN_FLAGS})
        target_link_options(${name} PRIVATE ${KAVRIN_SAN_FLAGS})
    endif()
    add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
endfunction()

kavrin_add_test_dirs(unit)

# The tools' own tests (stand-in servers, artwork) run once, in the plain native build.
if(NOT KAVRIN_SANITIZE)
    foreach(dir standin artwork layers)
        if(EXISTS ${CMAKE_SOURCE_DIR}/tests/${dir})
            add_test(NAME py_${dir}
                     COMMAND /usr/bin/python3 -m unittest discover -s tests/${dir} -v
                     WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
        endif()
    endforeach()
endif()
