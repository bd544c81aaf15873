/*
 * Exercises the period procedures on a fresh test database. PVALIDAPERIODO says whether a
 * statement row exists for a key. PBUSCAPERIODO says whether a period has statements and proposes
 * a sequence. PGRABANUEVADDJJ writes a new statement row. Rows are put and read back through the
 * record maps of Rows.h. Unreadable data is made either by damaging a page of DECLARA or by
 * refusing reads of that table.
 */
#include "statements/Periods.h"

#include "Rows.h"
#include "support/DamagedPage.h"
#include "support/TestDatabase.h"
#include "support/UnreadableTables.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tarvi::statements {
namespace {

using db::RecordOutcome;

TEST(Periods, ChecksAndSequences) {
    test::TestDatabase t;
    for (int sec : {0, 1})
        test::Put(t.db(), db::DeclaraMap(), test::Statement({"7  ", 2024, 3, sec}));
    // Agent "71" in April must not count as agent "7": April stays NotFound for "7", and its
    // search finds nothing.
    test::Put(t.db(), db::DeclaraMap(), test::Statement({"71", 2024, 4, 0}));

    struct Validate {
        StatementKey key;
        RecordOutcome expected;
    };
    for (const Validate& c : {Validate{{"7", 2024, 3, 0}, RecordOutcome::Done},
                              Validate{{"7 ", 2024, 3, 1}, RecordOutcome::Done},
                              Validate{{"7", 2024, 3, 2}, RecordOutcome::NotFound},
                              Validate{{"7", 2024, 4, 0}, RecordOutcome::NotFound},
                              Validate{{"7", 2023, 3, 0}, RecordOutcome::NotFound}})
        EXPECT_EQ(PVALIDAPERIODO(t.ctx(), c.key), c.expected) << c.key.month << "/" << c.key.sequence;

    struct Search {
        int month, sequenceIn;
        bool found;
        int sequence;
    };
    // Month 3 holds sequences 0 and 1, so the proposal is 2 whether 0 or 5 is given. A month
    // without statements proposes the given sequence plus one: 0 gives 1 and 3 gives 4.
    for (const Search& c : {Search{3, 0, true, 2}, Search{3, 5, true, 2}, Search{4, 0, false, 1},
                            Search{5, 3, false, 4}}) {
        const NextSequence n = PBUSCAPERIODO(t.ctx(), "7", 2024, c.month, c.sequenceIn);
        EXPECT_EQ(n.outcome, RecordOutcome::Done);
        EXPECT_EQ(n.found, c.found) << c.month;
        EXPECT_EQ(n.sequence, c.sequence) << c.month;
    }
}

// Statements that could not be read: the check answers neither "exists" nor "not found", and the
// search proposes no sequence (1 would be the next of a period without statements).
TEST(Periods, StatementsThatCannotBeReadAreNeitherThereNorMissing) {
    for (const bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "damaged page" : "refused read");
        test::TestDatabase t;
        test::Put(t.db(), db::DeclaraMap(), test::Statement({"7", 2024, 3, 0}));
        std::optional<test::UnreadableTables> unreadable;
        if (damaged)
            test::DamageTablePageUnder(t.db(), "DECLARA");
        else
            unreadable.emplace(t.db(), std::set<std::string>{"DECLARA"});
        // A damaged page of the table leaves its index: a period the index does not hold is missing.
        for (const int month : damaged ? std::vector<int>{3} : std::vector<int>{3, 4}) {
            // A row that could not be read gives Failed, never Done or NotFound.
            EXPECT_EQ(PVALIDAPERIODO(t.ctx(), {"7", 2024, month, 0}), RecordOutcome::Failed) << month;
            const NextSequence n = PBUSCAPERIODO(t.ctx(), "7", 2024, month, 0);
            EXPECT_EQ(n.outcome, RecordOutcome::Failed) << month;
            EXPECT_FALSE(n.found) << month;
            EXPECT_EQ(n.sequence, 0) << month;
        }
        // Both ways of spoiling the read leave the database's read-failure flag set.
        EXPECT_TRUE(t.db().readFailed());
    }
}

TEST(Periods, NewStatementWritesKeyPeriodAndDueDateOnly) {
    test::TestDatabase t;
    t.exec("INSERT INTO MAESTRO (MaeAgente) VALUES ('7')");
    struct Case {
        StatementKey key;
        RecordOutcome expected;
        const char* text;
        int number;
    };
    // The period number is year*1000 + month*10 + sequence digit, so 2024/03 sequence 0 gives
    // 2024000 + 30 + 0 = 2024030, and December gives 2024120. Sequence 10 keeps one digit:
    // "2024/03-1" and 2024031.
    const Case cases[] = {
        {{"7", 2024, 3, 0}, RecordOutcome::Done, "2024/03-0", 2024030},
        {{"7", 2024, 12, 0}, RecordOutcome::Done, "2024/12-0", 2024120},
        {{"7", 2024, 3, 10}, RecordOutcome::Done, "2024/03-1", 2024031},  // one digit of the sequence
        {{"7 ", 2024, 3, 0}, RecordOutcome::Duplicate, "2024/03-0", 2024030},
        {{"", 2024, 5, 0}, RecordOutcome::NoAction, "", 0},
    };
    for (const Case& c : cases) {
        // The "7 " case meets the row the first case wrote, so blank-insensitive matching gives
        // Duplicate. The empty agent gives NoAction.
        EXPECT_EQ(PGRABANUEVADDJJ(t.ctx(), c.key, Date(2024, 4, 15)), c.expected) << c.text;
        // The text and number of non-Done cases are only labels for the messages.
        if (c.expected != RecordOutcome::Done)
            continue;
        const auto d = *test::Get(t.db(), db::DeclaraMap(), test::Statement(c.key));
        EXPECT_EQ(d.decPeriodo, c.text);
        EXPECT_EQ(d.decPeriNro, c.number);
        EXPECT_EQ(d.decFecVenc, Date(2024, 4, 15));
        EXPECT_EQ(d.decPresentada, 0);
        EXPECT_EQ(d.decCantEsc, 0);
    }
    // Only the three Done cases added rows.
    EXPECT_EQ(test::Count(t.db(), "DECLARA"), 3);
}

TEST(Periods, StatementAnotherWorkstationCreatedIsLeftAsItIs) {
    test::TestDatabase t;
    t.exec("INSERT INTO MAESTRO (MaeAgente) VALUES ('7')");
    // No row exists yet, so the clash below comes from a row the second connection writes after
    // this check.
    ASSERT_EQ(PVALIDAPERIODO(t.ctx(), {"7", 2024, 3, 0}), RecordOutcome::NotFound);
    auto other = t.openSecond();
    auto theirs = test::Statement({"7", 2024, 3, 0});
    theirs.decFecVenc = Date(2024, 4, 10);
    test::Put(*other, db::DeclaraMap(), theirs);
    // The other station's row stands: Duplicate, and its due date of 10 April is not replaced by
    // 15 April.
    EXPECT_EQ(PGRABANUEVADDJJ(t.ctx(), {"7", 2024, 3, 0}, Date(2024, 4, 15)), RecordOutcome::Duplicate);
    EXPECT_EQ(test::Get(t.db(), db::DeclaraMap(), theirs)->decFecVenc, Date(2024, 4, 10));
}

}  // namespace
}  // namespace tarvi::statements
