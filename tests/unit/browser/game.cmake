kavrin_unit_test(unit_browser_game
    ${CMAKE_CURRENT_LIST_DIR}/GameWindowEnterGameRulesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GameWindowRulesTest.cpp
)
