# What Kavrin.exe gets after linking, for the executable a player is given:
#   KAVRIN_SPLIT_DEBUG  the debug information moves into Kavrin.debug beside it, linked by a
#                       gnu-debuglink section, and Kavrin.exe is stripped of it;
#   KAVRIN_SIGN_CERT, KAVRIN_SIGN_KEY
#                       PEM certificate and private key: Kavrin.exe is signed with osslsigncode
#                       (last, so the signature covers everything else);
#   KAVRIN_SIGN_NEXT_CERT, KAVRIN_SIGN_NEXT_KEY
#                       a second key whose signature is nested in the first: the release that
#                       rotates the publisher key, after which updates may be signed by either;
#   KAVRIN_SIGN_TIMESTAMP_URL
#                       an RFC 3161 timestamp server: each signature is timestamped, so that it
#                       stays valid after its certificate expires.

option(KAVRIN_SPLIT_DEBUG "Strip Kavrin.exe and keep its debug information in Kavrin.debug" OFF)
set(KAVRIN_SIGN_CERT "" CACHE FILEPATH "PEM certificate to sign Kavrin.exe with (with KAVRIN_SIGN_KEY)")
set(KAVRIN_SIGN_KEY "" CACHE FILEPATH "PEM private key to sign Kavrin.exe with")
set(KAVRIN_SIGN_NEXT_CERT "" CACHE FILEPATH "PEM certificate of a nested second signature (key rotation)")
set(KAVRIN_SIGN_NEXT_KEY "" CACHE FILEPATH "PEM private key of the nested second signature")
set(KAVRIN_SIGN_TIMESTAMP_URL "" CACHE STRING "RFC 3161 timestamp server for the signatures (none: untimestamped)")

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
if(KAVRIN_SIGN_CERT OR KAVRIN_SIGN_KEY OR KAVRIN_SIGN_NEXT_CERT OR KAVRIN_SIGN_NEXT_KEY)
    if(NOT (KAVRIN_SIGN_CERT AND KAVRIN_SIGN_KEY))
        message(FATAL_ERROR "KAVRIN_SIGN_CERT and KAVRIN_SIGN_KEY go together")
    endif()
    if((KAVRIN_SIGN_NEXT_CERT OR KAVRIN_SIGN_NEXT_KEY) AND NOT (KAVRIN_SIGN_NEXT_CERT AND KAVRIN_SIGN_NEXT_KEY))
        message(FATAL_ERROR "KAVRIN_SIGN_NEXT_CERT and KAVRIN_SIGN_NEXT_KEY go together")
    endif()
    find_program(KAVRIN_OSSLSIGNCODE osslsigncode REQUIRED)
    set(kavrin_timestamp)
    if(KAVRIN_SIGN_TIMESTAMP_URL)
        set(kavrin_timestamp -ts ${KAVRIN_SIGN_TIMESTAMP_URL})
    endif()
    list(APPEND kavrin_post
        COMMAND ${KAVRIN_OSSLSIGNCODE} sign -certs ${KAVRIN_SIGN_CERT} -key ${KAVRIN_SIGN_KEY} -h sha256
                -n Kavrin ${kavrin_timestamp} -in ${kavrin_exe} -out ${kavrin_exe}.signed
        COMMAND ${CMAKE_COMMAND} -E rename ${kavrin_exe}.signed ${kavrin_exe})
    if(KAVRIN_SIGN_NEXT_CERT)
        list(APPEND kavrin_post
            COMMAND ${KAVRIN_OSSLSIGNCODE} sign -nest -certs ${KAVRIN_SIGN_NEXT_CERT} -key ${KAVRIN_SIGN_NEXT_KEY}
                    -h sha256 -n Kavrin ${kavrin_timestamp} -in ${kavrin_exe} -out ${kavrin_exe}.signed
            COMMAND ${CMAKE_COMMAND} -E rename ${kavrin_exe}.signed ${kavrin_exe})
    endif()
endif()
if(kavrin_post)
    add_custom_command(TARGET Kavrin POST_BUILD ${kavrin_post} VERBATIM)
endif()
