list(APPEND KAVRIN_WIN_SOURCES
    src/webhost/BrowserClient.cpp
    src/webhost/BrowserHost.cpp
    src/webhost/BrowserSinks.cpp
    src/webhost/BrowserSite.cpp
    src/webhost/HtmlDialog.cpp
    src/webhost/HtmlElement.cpp
    src/webhost/HtmlView.cpp
)
