#include "webhost/HtmlElement.h"

#include "framework/ComOwners.h"

#include <mshtml.h>

#include <utility>

CHtmlElement::CHtmlElement(IHTMLElement* pElement) noexcept : m_p(pElement)
{
    if (m_p)
        m_p->AddRef();
}

CHtmlElement::CHtmlElement(const CHtmlElement& other) noexcept : CHtmlElement(other.m_p) {}

CHtmlElement& CHtmlElement::operator=(const CHtmlElement& other) noexcept
{
    if (this != &other) {
        if (other.m_p)
            other.m_p->AddRef();
        Reset();
        m_p = other.m_p;
    }
    return *this;
}

CHtmlElement::CHtmlElement(CHtmlElement&& other) noexcept : m_p(std::exchange(other.m_p, nullptr)) {}

CHtmlElement& CHtmlElement::operator=(CHtmlElement&& other) noexcept
{
    if (this != &other) {
        Reset();
        m_p = std::exchange(other.m_p, nullptr);
    }
    return *this;
}

CHtmlElement::~CHtmlElement()
{
    Reset();
}

void CHtmlElement::Reset() noexcept
{
    if (IHTMLElement* p = std::exchange(m_p, nullptr))
        p->Release();
}

std::wstring CHtmlElement::ClassName() const
{
    COwnedBstr text;
    if (!m_p || FAILED(m_p->get_className(text.Put())))
        return {};
    return std::wstring(text.Text(), text.Length());
}

std::wstring CHtmlElement::TagName() const
{
    COwnedBstr text;
    if (!m_p || FAILED(m_p->get_tagName(text.Put())))
        return {};
    return std::wstring(text.Text(), text.Length());
}

bool CHtmlElement::GetOffsetRect(long& nLeft, long& nTop, long& nWidth, long& nHeight) const noexcept
{
    return m_p && SUCCEEDED(m_p->get_offsetLeft(&nLeft)) && SUCCEEDED(m_p->get_offsetTop(&nTop)) &&
           SUCCEEDED(m_p->get_offsetWidth(&nWidth)) && SUCCEEDED(m_p->get_offsetHeight(&nHeight));
}

bool CHtmlElement::GetOffsetWidth(long& nWidth) const noexcept
{
    return m_p && SUCCEEDED(m_p->get_offsetWidth(&nWidth));
}

bool CHtmlElement::SetBackgroundPositionX(long nOffset) const noexcept
{
    if (!m_p)
        return false;
    CComPtr<IHTMLStyle> style;
    if (FAILED(m_p->get_style(style.Put())) || !style)
        return false;
    VARIANT v;
    ::VariantInit(&v);
    V_VT(&v) = VT_I4;
    V_I4(&v) = nOffset;
    return SUCCEEDED(style->put_backgroundPositionX(v));
}

bool CHtmlElement::Click() const noexcept
{
    return m_p && SUCCEEDED(m_p->click());
}

bool CHtmlElement::IsAttributeTrue(const wchar_t* pszName) const noexcept
{
    if (!m_p)
        return false;
    COwnedBstr name(pszName);
    if (!name.Get())
        return false;
    COwnedVariant value;
    if (FAILED(m_p->getAttribute(name.Get(), 0, value.Put())))
        return false;
    return V_VT(&value.Get()) == VT_BOOL && V_BOOL(&value.Get()) != VARIANT_FALSE;
}
