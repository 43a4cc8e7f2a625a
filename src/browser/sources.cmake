list(APPEND KAVRIN_RULES_SOURCES
    src/browser/DHtmDlgExRules.cpp
    src/browser/FavDlgRules.cpp
    src/browser/LoginRules.cpp
)
list(APPEND KAVRIN_WIN_SOURCES
    src/browser/DHtmDlgEx.cpp
    src/browser/FavDlg.cpp
    src/browser/GameAddress.cpp
    src/browser/LoginBkDlg.cpp
    src/browser/LoginDlg.cpp
    src/browser/LoginText.cpp
    src/browser/MyBrowserControlSite.cpp
    src/browser/QQHtml.cpp
    src/browser/QQLogin.cpp
)
# The other windows of this folder (add-account chooser, game window) list their files in their
# own .cmake beside this one.
file(GLOB kavrin_browser_parts ${CMAKE_CURRENT_LIST_DIR}/*.cmake)
list(REMOVE_ITEM kavrin_browser_parts ${CMAKE_CURRENT_LIST_FILE})
foreach(part IN LISTS kavrin_browser_parts)
    include(${part})
endforeach()
