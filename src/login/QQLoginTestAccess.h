// The tests' view of the QQ sign-in window's page. Only the tests include this header
// (tools/check-layers.py holds to it).
#pragma once

#include "login/QQLogin.h"

class CQQLoginTestAccess {
public:
    static CQQHtml& Page(CQQLogin& qq) noexcept { return qq.m_page; }
};
