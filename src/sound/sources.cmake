list(APPEND KAVRIN_RULES_SOURCES
    src/sound/InterceptRules.cpp
)
list(APPEND KAVRIN_WIN_SOURCES
    src/sound/AudioInterceptions.cpp
    src/sound/Intercept.cpp
    src/sound/Mute.cpp
)
