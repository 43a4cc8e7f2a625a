# libFuzzer build: the portable rules instrumented for coverage under ASan/UBSan, and one fuzz
# target per parser of outside input. Needs clang (the fuzz preset selects it).

if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "the fuzz targets need clang (use the fuzz preset)")
endif()

set(KAVRIN_FUZZ_SAN_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
target_compile_options(kavrin_rules PRIVATE ${KAVRIN_FUZZ_SAN_FLAGS} -fsanitize=fuzzer-no-link)

# Seconds each target runs in the test command.
set(KAVRIN_FUZZ_TEST_SECONDS 3 CACHE STRING "seconds each fuzz target runs under ctest")

# kavrin_fuzz_target(name sources...): a libFuzzer program whose seeds lie in <this folder>/<name>/seeds.
# Its ctest entry replays the seeds and mutates them for a few seconds in a fresh corpus; inputs
# under <name>/crashes are known findings and stay out of that run.
function(kavrin_fuzz_target name)
    add_executable(${name} ${ARGN})
    target_link_libraries(${name} PRIVATE kavrin_rules)
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/fuzz)
    kavrin_warnings(${name})
    target_compile_options(${name} PRIVATE ${KAVRIN_FUZZ_SAN_FLAGS} -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE ${KAVRIN_FUZZ_SAN_FLAGS} -fsanitize=fuzzer)
    add_test(NAME ${name}
             COMMAND /bin/bash ${CMAKE_SOURCE_DIR}/tools/fuzz.sh --test ${name} ${KAVRIN_FUZZ_TEST_SECONDS}
             WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
endfunction()

kavrin_add_test_dirs(fuzz)
