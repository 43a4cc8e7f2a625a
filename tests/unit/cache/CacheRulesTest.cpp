/*
 * Checks by a table which addresses count as the loader's: the file name, the question mark and
 * "username=" must stand together as one run of text, with ASCII letters in either case.
 */
#include "cache/CacheRules.h"

#include <gtest/gtest.h>

namespace {

TEST(LoaderAddress, PatternInAnyLetterCase)
{
    // Text before the run is free and the user name may be empty. With "?x=1&username=abc" the run
    // is broken by another parameter, so the address does not count.
    const struct {
        const wchar_t* address;
        bool bLoader;
    } cases[] = {
        {L"http://game.example.com/WMainLoader.swf?username=abc", true},
        {L"http://game.example.com/res/WMAINLOADER.SWF?UserName=x&t=1", true},
        {L"http://game.example.com/wmainloader.swf?username=", true},
        {L"WMainLoader.swf?username=", true},
        {L"http://game.example.com/WMainLoader.swf", false},
        {L"http://game.example.com/WMainLoader.swf?user=abc", false},
        {L"http://game.example.com/WMainLoader.swf?x=1&username=abc", false},
        {L"http://game.example.com/MainLoader.swf?username=abc", false},
        {L"", false},
        {L"WMainLoader.swf?username", false},
        // Only ASCII letters fold: a dotted capital I is no "i".
        {L"http://x/WMa\u0130nLoader.swf?username=a", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsLoaderCacheAddress(c.address), c.bLoader) << testing::PrintToString(std::wstring(c.address));
}

}  // namespace
