/*
 * Tests LikeContainsPattern, a filter that matches when its pattern occurs anywhere in a value.
 * Blanks around the filter are dropped, and an empty or blank filter matches everything, which
 * matchesAll() reports. Matching is case-sensitive, counts a UTF-8 letter as one character, and
 * must stay bounded on filters built to force backtracking.
 */
#include "common/LikePattern.h"

#include <gtest/gtest.h>

#include <string>

using tarvi::LikeContainsPattern;

namespace {

TEST(LikeContainsPattern, MatchesByContainsWithWildcards) {
    struct Case { const char* filter; const char* value; bool match; };
    // '%' and '*' match any run, '_' and '?' exactly one character, and '#' one digit. 'PE_A'
    // matching 'PEÑA' shows a two-byte letter counts once. Bytes that are not valid UTF-8 still
    // compare literally, and text that looks like SQL is matched as plain characters.
    const Case cases[] = {
        {"", "anything", true},         {"   ", "", true},              {"VENTA", "COMPRAVENTA DE", true},
        {"  VENTA  ", "COMPRAVENTA", true}, {"venta", "COMPRAVENTA", false}, {"VENTA", "VENT", false},
        {"C%A", "COMPRAVENTA", true},   {"C*A", "XCAX", true},          {"C%Z", "COMPRAVENTA", false},
        {"V_NTA", "VENTA", true},       {"V?NTA", "VANTA", true},       {"V_NTA", "VNTA", false},
        {"#", "ART 5", true},           {"#", "ARTE", false},           {"1#3", "A123B", true},
        {"1#3", "A1X3B", false},        {"%", "", true},                {"_", "", false},
        {"PEÑA", "LA PEÑA", true},      {"PE_A", "PEÑA", true},         {"PEÑA", "PENA", false},
        {"Á", "ÁREA", true},            {"á", "ÁREA", false},           {"%%%", "x", true},
        {"a%b%c", "aXbYc", true},       {"a%b%c", "aXcYb", false},      {"'; DROP TABLE x;--", "'; DROP TABLE x;--", true},
        {"\xff\xfe", "a\xff\xfe", true}, {"\xff", "a\xfe", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LikeContainsPattern(c.filter).matches(c.value), c.match) << c.filter << " ~ " << c.value;
}

TEST(LikeContainsPattern, EmptyFilterMatchesAll) {
    EXPECT_TRUE(LikeContainsPattern("").matchesAll());
    EXPECT_TRUE(LikeContainsPattern("  ").matchesAll());
    EXPECT_FALSE(LikeContainsPattern("a").matchesAll());
}

TEST(LikeContainsPattern, PathologicalFiltersStayQuick) {
    // Many runs against a long value that almost matches: bounded by pattern x value steps.
    std::string filter;
    // The filter has 200 '%a' groups before a final 'b', which a naive backtracking matcher would
    // try in a vast number of splits. The bound stated above comes to about 401 pattern steps
    // times 20001 value positions.
    for (int i = 0; i < 200; ++i) filter += "%a";
    filter += "b";
    const std::string value(20000, 'a');
    EXPECT_FALSE(LikeContainsPattern(filter).matches(value));
    EXPECT_TRUE(LikeContainsPattern(filter).matches(value + "b"));
}

}  // namespace
