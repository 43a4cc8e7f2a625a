list(APPEND KAVRIN_WIN_SOURCES
    src/framework/App.cpp
    src/framework/BrowserClient.cpp
    src/framework/BrowserHost.cpp
    src/framework/BrowserSinks.cpp
    src/framework/BrowserSite.cpp
    src/framework/Dialog.cpp
    src/framework/HtmlDialog.cpp
    src/framework/HtmlElement.cpp
    src/framework/HtmlView.cpp
    src/framework/Wnd.cpp
)
