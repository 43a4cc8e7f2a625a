/*
 * Checks that the owning wrappers release what they hold once and at the right moment. The release
 * tests keep the raw handle or object beside its owner, let the owner go at the end of an inner
 * block, and then ask Windows or a reference counter whether the resource is gone.
 */
#include "framework/Handles.h"
#include "framework/ComOwners.h"

#include <gtest/gtest.h>

namespace {

// Fails for a closed handle. Windows may give the same value to a handle opened later, so ask
// straight after the close.
bool IsOpenHandle(HANDLE h)
{
    DWORD flags = 0;
    return ::GetHandleInformation(h, &flags) != 0;
}

// Lives on the stack: Release only counts down and deletes nothing, so the count can still be read
// at 0.
class CCountedUnknown : public IUnknown {
public:
    ULONG m_nRefs = 1;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        // COM wants the output pointer cleared on failure; the comma expression does that and then
        // yields the error.
        if (riid != IID_IUnknown)
            return *ppv = nullptr, E_NOINTERFACE;
        AddRef();
        *ppv = this;
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_nRefs; }
    ULONG STDMETHODCALLTYPE Release() override { return --m_nRefs; }
};

}  // namespace

TEST(Handles, KernelHandleClosedOnceByItsLastOwner)
{
    HANDLE raw = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ASSERT_TRUE(raw);
    {
        COwnedHandle first(raw);
        COwnedHandle second(std::move(first));
        EXPECT_FALSE(first);
        EXPECT_EQ(second.Get(), raw);
        COwnedHandle third;
        third = std::move(second);
        // The handle has gone from first to second to third. Neither emptied owner may have closed
        // it.
        EXPECT_TRUE(IsOpenHandle(raw));
    }
    EXPECT_FALSE(IsOpenHandle(raw));
}

TEST(Handles, ResetWithTheHeldHandleKeepsItOpen)
{
    HANDLE raw = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    COwnedHandle owner(raw);
    // Closing the old handle before taking the new one would leave the owner with a dead handle,
    // since both are the same.
    owner.Reset(raw);
    EXPECT_TRUE(IsOpenHandle(raw));
    EXPECT_EQ(owner.Get(), raw);
}

TEST(Handles, FileHandleTreatsInvalidValueAsEmpty)
{
    // CreateFileW reports failure with INVALID_HANDLE_VALUE and not with null, so the file owner
    // has to treat that value as empty.
    COwnedFile none(INVALID_HANDLE_VALUE);
    EXPECT_FALSE(none);
    COwnedFile file(::CreateFileW(L"NUL", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    EXPECT_TRUE(file);
}

TEST(Handles, GdiAndRegistryOwnersRelease)
{
    HBITMAP raw = ::CreateBitmap(4, 4, 1, 32, nullptr);
    {
        COwnedBitmap bmp(raw);
        EXPECT_EQ(::GetObjectType(raw), static_cast<DWORD>(OBJ_BITMAP));
    }
    // GetObjectType gives 0 for a handle that is no longer a GDI object.
    EXPECT_EQ(::GetObjectType(raw), 0u);

    COwnedRegKey key;
    ASSERT_EQ(::RegOpenKeyExW(HKEY_CURRENT_USER, L"Software", 0, KEY_READ, key.Put()), ERROR_SUCCESS);
    EXPECT_TRUE(key);
    key.Reset();
    EXPECT_FALSE(key);
}

TEST(Handles, ComPointerBalancesReferences)
{
    CCountedUnknown obj;
    {
        // Takes over the initial reference without adding one. Copy makes it 2, the query 3, and
        // the move leaves it at 3; the three remaining owners bring it to 0.
        CComPtr<IUnknown> p(&obj);
        CComPtr<IUnknown> copy = p.Copy();
        EXPECT_EQ(obj.m_nRefs, 2u);
        CComPtr<IUnknown> viaQuery;
        EXPECT_EQ(p.QueryInterface(viaQuery), S_OK);
        EXPECT_EQ(obj.m_nRefs, 3u);
        CComPtr<IUnknown> moved(std::move(copy));
        EXPECT_EQ(obj.m_nRefs, 3u);
    }
    EXPECT_EQ(obj.m_nRefs, 0u);
}
