list(APPEND KAVRIN_RULES_SOURCES
    src/base/FixedText.cpp
    src/base/NumberText.cpp
    src/base/PathForms.cpp
)
