# What Kavrin.exe gets after linking, for the executable a player is given:
#   KAVRIN_SPLIT_DEBUG  the debug information moves into Kavrin.debug beside it, linked by a
#                       gnu-debuglink section, and Kavrin.exe is stripped of it;
#   KAVRIN_SIGN_CERT, KAVRIN_SIGN_KEY
#                       PEM certificate and private key: Kavrin.exe is signed with osslsigncode
#                       (last, so the signature covers everything else).

option(KAVRIN_SPLIT_DEBUG "Strip Kavrin.exe and keep its debug information in Kavrin.debug" OFF)
set(KAVRIN_SIGN_CERT "" CACHE FILEPATH "PEM certificate to sign Kavrin.exe with (with KAVRIN_SIGN_KEY)")
set(KAVRIN_SIGN_KEY "" CACHE FILEPATH "PEM private key to sign Kavrin.exe with")

set(kavrin_exe $<TARGET_FILE:Kavrin>)
set(kavrin_post)
if(KAVRIN_SPLIT_DEBUG)
    set(kavrin_debug ${CMAKE_BINARY_DIR}/Kavrin.debug)
    list(APPEND kavrin_post
        COMMAND ${CMAKE_OBJCOPY} --only-keep-debug ${kavrin_exe} ${kavrin_debug}
        COMMAND ${CMAKE_STRIP} --strip-all ${kavrin_exe}
        COMMAND ${CMAKE_OBJCOPY} --add-gnu-debuglink=${kavrin_debug} ${kavrin_exe}
        COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/tools/check-release.py ${CMAKE_OBJDUMP} ${CMAKE_OBJCOPY}
                ${kavrin_exe} ${kavrin_debug})
endif()
if(KAVRIN_SIGN_CERT OR KAVRIN_SIGN_KEY)
    if(NOT (KAVRIN_SIGN_CERT AND KAVRIN_SIGN_KEY))
        message(FATAL_ERROR "KAVRIN_SIGN_CERT and KAVRIN_SIGN_KEY go together")
    endif()
    find_program(KAVRIN_OSSLSIGNCODE osslsigncode REQUIRED)
    list(APPEND kavrin_post
        COMMAND ${KAVRIN_OSSLSIGNCODE} sign -certs ${KAVRIN_SIGN_CERT} -key ${KAVRIN_SIGN_KEY} -h sha256
                -n Kavrin -in ${kavrin_exe} -out ${kavrin_exe}.signed
        COMMAND ${CMAKE_COMMAND} -E rename ${kavrin_exe}.signed ${kavrin_exe})
endif()
if(kavrin_post)
    add_custom_command(TARGET Kavrin POST_BUILD ${kavrin_post} VERBATIM)
endif()
