/*
 * Checks the locality lookups against rows written into a fresh test database. It covers province
 * names, the next free locality code, the postal-code search that prefers an exact match over a
 * contains match, the postal code of a given locality, whether a postal code is stored, and which
 * table still uses a locality. Each test builds its own TestDatabase, so no rows carry over
 * between tests.
 */
#include "registries/LocalityLookups.h"
#include "registries/Provinces.h"

#include "RegistryRows.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <ostream>

namespace tarvi::registries {
namespace {

using test::AddLocality;

// Codes 1 to 23 all have a name, 0 and 24 give an empty one instead of failing, and the list ends
// at 23.
TEST(Provinces, TwentyThreeNamesHomeFirst) {
    EXPECT_EQ(ProvinceName(1), "Quenlar");
    for (int code = 1; code <= 23; ++code)
        EXPECT_FALSE(ProvinceName(code).empty()) << code;
    EXPECT_EQ(ProvinceName(0), "");
    EXPECT_EQ(ProvinceName(24), "");
    EXPECT_EQ(Provinces().back().code, 23);
}

TEST(NextLocalityCode, HighestPlusOneOrPassedPlusOne) {
    test::TestDatabase t;
    int code = 0;
    // On an empty table the passed code comes back plus one: 0 gives 1 here, and 41 gives 42
    // below.
    ASSERT_TRUE(PLOCALTRAE(t.ctx(), code));
    EXPECT_EQ(code, 1);
    code = 41;
    ASSERT_TRUE(PLOCALTRAE(t.ctx(), code));
    EXPECT_EQ(code, 42);
    for (int c : {1, 2, 9})
        AddLocality(t.db(), c, 1, "L", std::to_string(1000 + c));
    // With rows 1, 2 and 9 stored, the highest code wins: 0 becomes 9 + 1 = 10, and the gap from 3
    // to 8 is not reused.
    code = 0;
    ASSERT_TRUE(PLOCALTRAE(t.ctx(), code));
    EXPECT_EQ(code, 10);
}

struct PostalCase {
    const char* looked;
    bool found;
    int code;  // expected code, or the untouched 77 when not found
};

// gtest finds this PrintTo by argument lookup and uses it to name each case by its searched text
// in failure output.
void PrintTo(const PostalCase& c, std::ostream* os) { *os << '"' << c.looked << '"'; }

class PostalLookup : public ::testing::TestWithParam<PostalCase> {};

TEST_P(PostalLookup, ExactFirstThenContainsHighestCode) {
    test::TestDatabase t;
    AddLocality(t.db(), 1, 1, "CIUDAD", "4600");
    AddLocality(t.db(), 2, 2, "VILLA", "14600");
    AddLocality(t.db(), 3, 3, "PUEBLO", "460");
    AddLocality(t.db(), 4, 4, "PARAJE", "5000");

    // Seeded with values that no row holds, so a failed search can be shown to leave all three
    // fields untouched.
    LocalityMatch m{77, "ANTES", 9};
    const PostalCase& c = GetParam();
    EXPECT_EQ(PPOSTALTRAE(t.ctx(), c.looked, m), c.found) << c.looked;
    EXPECT_EQ(m.locCod, c.code) << c.looked;
    if (!c.found) {
        EXPECT_EQ(m.locDes, "ANTES");
        EXPECT_EQ(m.locProv, 9);
    }
}

// "60" is contained in rows 1, 2 and 3 and equals none of them, so code 3, the highest, is
// returned; "50_0" finds 5000 because the underscore matches any one character.
INSTANTIATE_TEST_SUITE_P(
    Cases, PostalLookup,
    ::testing::Values(PostalCase{"460", true, 3},        // exact beats the contained 4600 and 14600
                      PostalCase{" 460  ", true, 3},     // blanks around do not count
                      PostalCase{"4600", true, 1},       // exact beats 14600 (higher code)
                      PostalCase{"60", true, 3},         // contained in 4600, 14600, 460: highest code
                      PostalCase{"146", true, 2},        // contained only in 14600
                      PostalCase{"50_0", true, 4},       // "_" one character
                      PostalCase{"", true, 4},           // empty: every row, highest code
                      PostalCase{"9999", false, 77}));   // nothing contains it

// Codes 5 and 8 both contain 460 and neither equals it, so the fallback picks 8 and fills its name
// as well.
TEST(PostalLookup, ContainsRuleReturnsTheHighestOfSeveral) {
    test::TestDatabase t;
    AddLocality(t.db(), 5, 1, "A", "4600");
    AddLocality(t.db(), 8, 1, "B", "14600");
    LocalityMatch m;
    ASSERT_TRUE(PPOSTALTRAE(t.ctx(), "460", m));
    EXPECT_EQ(m.locCod, 8);
    EXPECT_EQ(m.locDes, "B");
}

TEST(PostalLookup, EmptyTableFindsNothing) {
    test::TestDatabase t;
    LocalityMatch m{3, "X", 2};
    // An empty search matches every row only when rows exist; on an empty table it fails and
    // leaves m as given.
    EXPECT_FALSE(PPOSTALTRAE(t.ctx(), "", m));
    EXPECT_EQ(m.locCod, 3);
}

TEST(PostalOfCode, StoredOrLeftAsPassed) {
    test::TestDatabase t;
    AddLocality(t.db(), 5, 1, "A", "4600");
    std::string postal = "previo";
    EXPECT_TRUE(PTRAEPOSTAL(t.ctx(), 5, postal));
    EXPECT_EQ(postal, "4600");
    postal = "previo";
    EXPECT_FALSE(PTRAEPOSTAL(t.ctx(), 6, postal));
    EXPECT_EQ(postal, "previo");
}

struct StoredPostalCase {
    const char* tested;
    bool exists;
};

void PrintTo(const StoredPostalCase& c, std::ostream* os) { *os << '"' << c.tested << '"'; }

class PostalStored : public ::testing::TestWithParam<StoredPostalCase> {};

TEST_P(PostalStored, ComparesWithoutBlanksAroundAndNeverByContains) {
    test::TestDatabase t;
    // Row A pads its postal code with blanks and row B stores an empty one, so blank searches find
    // B, and "460" is not accepted as part of " 4600 ".
    AddLocality(t.db(), 1, 1, "A", " 4600 ");
    AddLocality(t.db(), 2, 1, "B", "");
    EXPECT_EQ(PCHEQUEACODPOS(t.ctx(), GetParam().tested), GetParam().exists) << GetParam().tested;
}

INSTANTIATE_TEST_SUITE_P(Cases, PostalStored,
                         ::testing::Values(StoredPostalCase{"4600", true}, StoredPostalCase{"  4600", true},
                                           StoredPostalCase{"460", false}, StoredPostalCase{"", true},
                                           StoredPostalCase{"   ", true}, StoredPostalCase{"5000", false}));

}  // namespace
}  // namespace tarvi::registries

namespace tarvi::registries {
namespace {

TEST(LocalityUse, TaxpayerFirstThenAgent) {
    test::TestDatabase t;
    AddLocality(t.db(), 1, 1, "A", "1");
    AddLocality(t.db(), 2, 1, "B", "2");
    AddLocality(t.db(), 3, 1, "C", "3");
    // Locality 1 is used by both a taxpayer and agent S-1, and the taxpayer's use is the one
    // reported. Locality 2 is used only by agent S-2, and locality 3 by nobody.
    test::AddTaxpayer(t.db(), 1, "T", "S-1", 1);
    test::AddAgentRow(t.db(), "S-1", "AG", 1);
    test::AddAgentRow(t.db(), "S-2", "AG", 2);
    EXPECT_EQ(LocalityInUse(t.ctx(), 1), LocalityUse::Padron);
    EXPECT_EQ(LocalityInUse(t.ctx(), 2), LocalityUse::Maestro);
    EXPECT_EQ(LocalityInUse(t.ctx(), 3), LocalityUse::None);
}

}  // namespace
}  // namespace tarvi::registries
