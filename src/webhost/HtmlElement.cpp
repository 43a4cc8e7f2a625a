/*
 * Wraps calls on a page element so that a missing element or a failing HRESULT comes out as false
 * or an empty string. Copies hold a reference of their own, while moves hand the existing one
 * over.
 */
#include "webhost/HtmlElement.h"

#include <mshtml.h>

// Every member that may release the element is out of line: only this file knows its interface.
CHtmlElement::CHtmlElement() noexcept = default;

CHtmlElement::CHtmlElement(IHTMLElement* pElement) noexcept
{
    // Reset() takes the pointer over as it is, so the reference it will later release has to be
    // added first.
    if (pElement)
        pElement->AddRef();
    m_element.Reset(pElement);
}

CHtmlElement::CHtmlElement(const CHtmlElement& other) noexcept : m_element(other.m_element.Copy()) {}

CHtmlElement& CHtmlElement::operator=(const CHtmlElement& other) noexcept
{
    if (this != &other)
        m_element = other.m_element.Copy();
    return *this;
}

CHtmlElement::CHtmlElement(CHtmlElement&& other) noexcept = default;

CHtmlElement& CHtmlElement::operator=(CHtmlElement&& other) noexcept = default;

CHtmlElement::~CHtmlElement() = default;

void CHtmlElement::Reset() noexcept
{
    m_element.Reset();
}

std::wstring CHtmlElement::ClassName() const
{
    COwnedBstr text;
    if (!m_element || FAILED(m_element->get_className(text.Put())))
        return {};
    // Built from pointer and length, not up to the first null character.
    return std::wstring(text.Text(), text.Length());
}

std::wstring CHtmlElement::TagName() const
{
    COwnedBstr text;
    if (!m_element || FAILED(m_element->get_tagName(text.Put())))
        return {};
    return std::wstring(text.Text(), text.Length());
}

bool CHtmlElement::GetOffsetRect(long& nLeft, long& nTop, long& nWidth, long& nHeight) const noexcept
{
    // The chain stops at the first failure, so the outputs count only on true: if get_offsetWidth
    // fails, nLeft and nTop are already overwritten.
    return m_element && SUCCEEDED(m_element->get_offsetLeft(&nLeft)) && SUCCEEDED(m_element->get_offsetTop(&nTop)) &&
           SUCCEEDED(m_element->get_offsetWidth(&nWidth)) && SUCCEEDED(m_element->get_offsetHeight(&nHeight));
}

bool CHtmlElement::GetOffsetWidth(long& nWidth) const noexcept
{
    return m_element && SUCCEEDED(m_element->get_offsetWidth(&nWidth));
}

bool CHtmlElement::SetBackgroundPositionX(long nOffset) const noexcept
{
    if (!m_element)
        return false;
    CComPtr<IHTMLStyle> style;
    if (FAILED(m_element->get_style(style.Put())) || !style)
        return false;
    // A VT_I4 variant owns nothing, so no VariantClear is needed afterwards.
    VARIANT v;
    ::VariantInit(&v);
    V_VT(&v) = VT_I4;
    V_I4(&v) = nOffset;
    return SUCCEEDED(style->put_backgroundPositionX(v));
}

bool CHtmlElement::Click() const noexcept
{
    return m_element && SUCCEEDED(m_element->click());
}

bool CHtmlElement::IsAttributeTrue(const wchar_t* pszName) const noexcept
{
    if (!m_element)
        return false;
    COwnedBstr name(pszName);
    if (!name.Get())
        return false;
    COwnedVariant value;
    // Flag 0 makes the attribute lookup ignore case.
    if (FAILED(m_element->getAttribute(name.Get(), 0, value.Put())))
        return false;
    // The type is tested before the value is read: a string "true" or an integer 1 gives false.
    // VARIANT_TRUE is -1, hence the comparison with VARIANT_FALSE.
    return V_VT(&value.Get()) == VT_BOOL && V_BOOL(&value.Get()) != VARIANT_FALSE;
}
