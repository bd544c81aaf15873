/*
 * Checks how agents are put into day groups from their CUIT. DayGroupForCuit is tested on bare
 * numbers, and PCAMBIADIA is tested on MAESTRO rows, which are then read back through the IMAESTRO
 * index. The tests cover the rewrite itself, running it twice, an empty table, and a write lock
 * held by a second connection.
 */
#include "CalendarTestSupport.h"
#include "calendar/DayGroups.h"
#include "db/Recordset.h"

#include <gtest/gtest.h>

namespace tarvi::test {
namespace {

using namespace calendar;

// Seeks the agent's row by key and returns its MaeDia group. A missing agent is reported as a
// failure, but the group is still read.
int groupOf(TestDatabase& t, const std::string& agent) {
    db::Recordset rs(t.db(), "MAESTRO", "IMAESTRO");
    EXPECT_TRUE(rs.seek("=", {db::Value{agent}})) << agent;
    return static_cast<int>(rs.integer("MaeDia"));
}

TEST(DayGroupForCuit, CheckDigitPicksTheGroup) {
    // Only the last digit counts. In these cases 0, 3, 4 and 5 give group 8, and 6, 7 and 9 give
    // group 9, even for one-digit numbers.
    const std::pair<long long, int> cases[] = {
        {20123456780, 8}, {20123456783, 8}, {20123456784, 8}, {20123456785, 8},
        {20123456786, 9}, {20123456787, 9}, {20123456789, 9}, {5, 8}, {6, 9}};
    for (auto [cuit, group] : cases)
        EXPECT_EQ(DayGroupForCuit(Money::fromUnits(cuit)), group) << cuit;
}

TEST(PCAMBIADIA, RewritesGroupsOfAgentsWithCuit) {
    TestDatabase t;
    AddAgent(t, "S-1", 20123456786, 8);   // ends in 6 -> 9
    AddAgent(t, "S-2", 20123456785, 9);   // 5 -> 8 (was 9 from the agent writer's rule)
    AddAgent(t, "S-3", 20123456780, 8);   // 0 -> 8, unchanged
    AddAgent(t, "S-4", 20123456789, 10);  // 9 -> 9 (group 10 lasts only until now)
    AddAgent(t, "S-5", 0, 10);            // no CUIT: keeps its group
    AddAgent(t, "S-6", 0, 0);             // no CUIT, no group: stays 0

    // An agent with a CUIT gets the group of its check digit whatever group it had before. An
    // agent without one keeps its group, including 10 and 0.
    EXPECT_TRUE(PCAMBIADIA(t.ctx()));
    EXPECT_EQ(groupOf(t, "S-1"), 9);
    EXPECT_EQ(groupOf(t, "S-2"), 8);
    EXPECT_EQ(groupOf(t, "S-3"), 8);
    EXPECT_EQ(groupOf(t, "S-4"), 9);
    EXPECT_EQ(groupOf(t, "S-5"), 10);
    EXPECT_EQ(groupOf(t, "S-6"), 0);
    EXPECT_TRUE(t.dialogs().texts().empty());

    // A second pass gives the same result.
    EXPECT_TRUE(PCAMBIADIA(t.ctx()));
    EXPECT_EQ(groupOf(t, "S-1"), 9);
    EXPECT_EQ(groupOf(t, "S-4"), 9);
    // No transaction is left open after the pass.
    EXPECT_EQ(t.db().transactionDepth(), 0);
}

TEST(PCAMBIADIA, EmptyTableIsQuiet) {
    TestDatabase t;
    EXPECT_TRUE(PCAMBIADIA(t.ctx()));
    EXPECT_TRUE(t.dialogs().texts().empty());
}

// While the other connection's transaction holds the lock, the pass fails within the 50 ms wait
// and changes no row at all, not even the first one.
TEST(PCAMBIADIA, BusyFileLeavesEveryRowAsItWas) {
    TestDatabase t;
    AddAgent(t, "S-1", 20123456786, 8);
    AddAgent(t, "S-2", 20123456785, 9);
    auto other = t.openSecond();
    ASSERT_TRUE(other->begin());  // another workstation holds the write lock
    t.db().setBusyTimeout(50);
    EXPECT_FALSE(PCAMBIADIA(t.ctx()));
    other->rollback();
    EXPECT_EQ(groupOf(t, "S-1"), 8);
    EXPECT_EQ(groupOf(t, "S-2"), 9);
}

}  // namespace
}  // namespace tarvi::test
