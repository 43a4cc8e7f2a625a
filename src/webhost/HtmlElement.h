// A counted reference to an element of the page, with the few element calls the windows use.
// Every call may fail (the element gone, no style object): it then reports false and does nothing.
#pragma once

#include "framework/ComOwners.h"

#include <string>

struct IHTMLElement;

class CHtmlElement {
public:
    CHtmlElement() noexcept;
    // Adds a reference of its own.
    explicit CHtmlElement(IHTMLElement* pElement) noexcept;
    CHtmlElement(const CHtmlElement& other) noexcept;
    CHtmlElement& operator=(const CHtmlElement& other) noexcept;
    CHtmlElement(CHtmlElement&& other) noexcept;
    CHtmlElement& operator=(CHtmlElement&& other) noexcept;
    ~CHtmlElement();

    explicit operator bool() const noexcept { return static_cast<bool>(m_element); }
    void Reset() noexcept;
    IHTMLElement* Get() const noexcept { return m_element.Get(); }

    // Empty when unreadable.
    std::wstring ClassName() const;
    std::wstring TagName() const;

    bool GetOffsetRect(long& nLeft, long& nTop, long& nWidth, long& nHeight) const noexcept;
    bool GetOffsetWidth(long& nWidth) const noexcept;
    // style.backgroundPositionX as an integer (VT_I4) pixel offset.
    bool SetBackgroundPositionX(long nOffset) const noexcept;
    bool Click() const noexcept;
    // True only when getAttribute(name) answers a boolean true.
    bool IsAttributeTrue(const wchar_t* pszName) const noexcept;

private:
    CComPtr<IHTMLElement> m_element;
};
