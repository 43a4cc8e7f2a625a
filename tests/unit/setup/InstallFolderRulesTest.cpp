/*
 * Tests the rules for keeping an existing install folder and for naming one that is moved aside.
 * OthersMayWrite judges an access list from plain facts, and IsTrustworthyFolder combines such a
 * result with other facts about the folder. AsideName only forms text, so these tests touch no
 * real folder.
 */
#include "setup/InstallFolderRules.h"

#include <gtest/gtest.h>

namespace {

// This mask contains the single file and access rights tried below, such as 0x2 and 0x40000;
// kReadRun contains none of them.
constexpr uint32_t kFullControl = 0x001F01FF;
constexpr uint32_t kReadRun = 0x001200A9;

}  // namespace

TEST(InstallFolderRules, OthersMayWriteWhenAnUntrustedEntryGrantsAnyWriteRight)
{
    struct Case {
        const char* pszWhat;
        bool bDaclPresent;
        std::vector<CAceFacts> aces;
        bool bOthersMayWrite;
    };
    // Each entry gives whether it denies, whether its holder is exempt, and its mask. On Windows a
    // missing list lets everyone in, while an empty one lets nobody in. Denials are skipped, not
    // subtracted, so a grant after a denial still counts.
    const Case cases[] = {
        {"the launcher's list",
         true,
         {{false, true, kFullControl}, {false, true, kFullControl}, {false, false, kReadRun}},
         false},
        {"no list at all", false, {}, true},
        {"an empty list", true, {}, false},
        {"users may add files", true, {{false, true, kFullControl}, {false, false, 0x2}}, true},
        {"users may add folders", true, {{false, false, 0x4}}, true},
        {"users may change the access", true, {{false, false, 0x40000}}, true},
        {"users may take ownership", true, {{false, false, 0x80000}}, true},
        {"users may delete it", true, {{false, false, 0x10000}}, true},
        {"generic write", true, {{false, false, 0x40000000}}, true},
        {"generic all", true, {{false, false, 0x10000000}}, true},
        {"denied writing", true, {{true, false, kFullControl}}, false},
        {"denied, then granted", true, {{true, false, 0x2}, {false, false, 0x2}}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OthersMayWrite(c.bDaclPresent, c.aces), c.bOthersMayWrite) << c.pszWhat;
}

TEST(InstallFolderRules, KeptOnlyWhenEveryFactHolds)
{
    const CFolderFacts sound = {true, false, true, true, false};
    EXPECT_TRUE(IsTrustworthyFolder(sound));
    // Starting again from sound before each change leaves one wrong fact at a time, so each fact
    // must be enough to refuse.
    CFolderFacts facts = sound;
    facts.bDirectory = false;  // a file under the folder's name
    EXPECT_FALSE(IsTrustworthyFolder(facts));
    facts = sound;
    facts.bReparsePoint = true;  // a junction to elsewhere
    EXPECT_FALSE(IsTrustworthyFolder(facts));
    facts = sound;
    facts.bOwnerTrusted = false;  // made by a user, who could open it up again
    EXPECT_FALSE(IsTrustworthyFolder(facts));
    facts = sound;
    facts.bAccessApplied = false;  // its access could not be changed
    EXPECT_FALSE(IsTrustworthyFolder(facts));
    facts = sound;
    facts.bOthersMayWrite = true;  // the change did not hold
    EXPECT_FALSE(IsTrustworthyFolder(facts));
}

// The suffix is eight lower-case hex digits, padded with zeros, and the parent path stays
// unchanged.
TEST(InstallFolderRules, AsideNameKeepsTheFolderBesideItself)
{
    EXPECT_EQ(AsideName(L"C:\\ProgramData\\Morvane\\GameLogin", 0x1a2b3c4d),
              L"C:\\ProgramData\\Morvane\\GameLogin.1a2b3c4d");
    EXPECT_EQ(AsideName(L"C:\\ProgramData\\Morvane", 0), L"C:\\ProgramData\\Morvane.00000000");
    EXPECT_EQ(AsideName(L"C:\\x", 0xFFFFFFFF), L"C:\\x.ffffffff");
}
