/*
 * Checks PTRAEVENC and PTRAEMES. PTRAEVENC finds an agent's group and then the due date stored for
 * that group, year and month. PTRAEMES turns a month number into a month name and two digits. Each
 * table case gets a fresh database with three agents and four due-date rows. Every miss must
 * return EmptyDate, set failed to 1 and show a single information box.
 */
#include "CalendarTestSupport.h"
#include "calendar/PeriodDueDate.h"

#include <gtest/gtest.h>

namespace tarvi::test {
namespace {

using namespace calendar;

struct PeriodCase {
    const char* name;
    const char* agent;
    int year;
    int month;
    Date expectedDue;
    int expectedFailed;
    const char* expectedMessage;  // "" for none
};

// Test names and failure reports show the case by its name.
void PrintTo(const PeriodCase& c, std::ostream* os) { *os << c.name; }

// Parameterised so that each PeriodCase runs as its own named test against its own database.
class PTRAEVENCTable : public ::testing::TestWithParam<PeriodCase> {};

TEST_P(PTRAEVENCTable, FindsTheDueDateOfTheAgentsGroup) {
    const auto& c = GetParam();
    TestDatabase t;
    // S-100 and S-110 share the second value but sit in groups 8 and 10, so the due date is chosen
    // by group, not by that value. S-200 has group 0.
    AddAgent(t, "S-100", 20123456786, 8);
    AddAgent(t, "S-110", 20123456786, 10);
    AddAgent(t, "S-200", 0, 0);
    AddDueDate(t, 2024, 3, 8, Date(2024, 4, 11), "MARZO 2024");
    AddDueDate(t, 2024, 4, 9, Date(2024, 5, 13), "ABRIL 2024");
    // The May row exists but has no date, so the lookup must treat it as missing.
    AddDueDate(t, 2024, 5, 8, EmptyDate, "MAYO 2024");
    AddDueDate(t, 2024, 3, 10, Date(2024, 4, 15), "MARZO 2024");

    // due and failed start at odd values so each case shows that PTRAEVENC writes both outputs,
    // even on success.
    Date due = Date(2000, 1, 1);
    int failed = 7;
    PTRAEVENC(t.ctx(), c.agent, c.year, c.month, due, failed);
    EXPECT_EQ(Iso(due), Iso(c.expectedDue));
    EXPECT_EQ(failed, c.expectedFailed);
    const auto texts = t.dialogs().texts();
    // An empty expectedMessage has a NUL first character, so this branch runs only when a message
    // is expected.
    if (*c.expectedMessage) {
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0], c.expectedMessage);
        EXPECT_EQ(t.dialogs().shown()[0].icon, BoxIcon::Information);
    } else {
        EXPECT_TRUE(texts.empty());
    }
}

// The agent code ignores trailing blanks but not letter case. An unknown agent or one without a
// group gives the agent message. If the group has no dated row for the period, the other message
// appears.
INSTANTIATE_TEST_SUITE_P(
    Cases, PTRAEVENCTable,
    ::testing::Values(
        PeriodCase{"Found", "S-100", 2024, 3, Date(2024, 4, 11), 0, ""},
        PeriodCase{"Trailing_blanks_found", "S-100   ", 2024, 3, Date(2024, 4, 11), 0, ""},
        PeriodCase{"Group_10", "S-110", 2024, 3, Date(2024, 4, 15), 0, ""},
        PeriodCase{"Other_case_not_found", "s-100", 2024, 3, EmptyDate, 1, "Agente sin Fecha Vencimiento!"},
        PeriodCase{"Unknown_agent", "S-999", 2024, 3, EmptyDate, 1, "Agente sin Fecha Vencimiento!"},
        PeriodCase{"Agent_without_group", "S-200", 2024, 3, EmptyDate, 1, "Agente sin Fecha Vencimiento!"},
        PeriodCase{"Only_other_group_has_row", "S-100", 2024, 4, EmptyDate, 1, "No encuentra Fecha Vencimiento!"},
        PeriodCase{"Row_without_date", "S-100", 2024, 5, EmptyDate, 1, "No encuentra Fecha Vencimiento!"},
        PeriodCase{"No_row", "S-100", 2025, 1, EmptyDate, 1, "No encuentra Fecha Vencimiento!"}),
    [](const auto& param) { return std::string(param.param.name); });

// For months 0 and 13 the name is left as passed in, but the digits are still written, padded to
// two places.
TEST(PTRAEMES, NamesAndTwoDigits) {
    struct Case {
        int month;
        const char* name;
        const char* digits;
    };
    const Case cases[] = {{1, "ENERO", "01"},       {3, "MARZO", "03"},     {9, "SEPTIEMBRE", "09"},
                          {12, "DICIEMBRE", "12"},  {0, "SIN CAMBIO", "00"}, {13, "SIN CAMBIO", "13"}};
    for (const auto& c : cases) {
        std::string name = "SIN CAMBIO";
        std::string digits = "xx";
        PTRAEMES(c.month, name, digits);
        EXPECT_EQ(name, c.name) << c.month;
        EXPECT_EQ(digits, c.digits) << c.month;
    }
}

}  // namespace
}  // namespace tarvi::test
